/*
 * Checks the arithmetic of rectangles and of sprite bounding boxes, hot spots and flips. The
 * sprites have texture 0 and nothing is drawn, so the tests compare numbers only.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/hgerect.h"
#include "platform/hgesprite.h"

TEST(HgeRect, PointsEdgesAndGrowth)
{
    const hgeRect r(0, 0, 10, 5);
    struct Case
    {
        float x, y;
        bool inside;
    };
    // Both edges belong to the rectangle, so the far corner (10, 5) is inside.
    const Case cases[] = {{0, 0, true}, {10, 5, true}, {5, 2, true}, {10.01f, 2, false}, {5, -0.01f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << "," << c.y;

    hgeRect grown;
    EXPECT_TRUE(grown.IsClean());
    grown.Encapsulate(3, 4); // a clean rectangle becomes the point itself
    EXPECT_FALSE(grown.IsClean());
    EXPECT_EQ(grown.x1, 3.0f);
    EXPECT_EQ(grown.y2, 4.0f);
    // Each side moves only outwards: x1 drops from 3 to -1, y2 grows from 4 to 9, and x2 stays 3.
    grown.Encapsulate(-1, 9);
    EXPECT_EQ(grown.x1, -1.0f);
    EXPECT_EQ(grown.x2, 3.0f);
    EXPECT_EQ(grown.y2, 9.0f);

    EXPECT_TRUE(r.Intersect(&grown));
    const hgeRect far(20, 20, 30, 30);
    EXPECT_FALSE(r.Intersect(&far));
    hgeRect square;
    square.SetRadius(5, 5, 2);
    EXPECT_EQ(square.x1, 3.0f);
    EXPECT_EQ(square.y2, 7.0f);
}

TEST(HgeSprite, BoundingBoxesFollowHotSpotTurnAndScale)
{
    hgeSprite s(0, 0, 0, 8, 4);
    s.SetHotSpot(2, 1);
    hgeRect box;
    // The hot spot lands on the given point: 10 - 2 = 8 and 10 - 1 = 9, then the 8x4 size is
    // added.
    s.GetBoundingBox(10, 10, &box);
    EXPECT_EQ(box.x1, 8.0f);
    EXPECT_EQ(box.y1, 9.0f);
    EXPECT_EQ(box.x2, 16.0f);
    EXPECT_EQ(box.y2, 13.0f);

    // From the hot spot, x runs -2 to 6, doubled to -4 to 12, and y runs -1 to 3.
    s.GetBoundingBoxEx(0, 0, float(M_PI / 2), 2, 1, &box); // a quarter turn: x' = -y, y' = x
    EXPECT_NEAR(box.x1, -3.0f, 1e-4);
    EXPECT_NEAR(box.x2, 1.0f, 1e-4);
    EXPECT_NEAR(box.y1, -4.0f, 1e-4);
    EXPECT_NEAR(box.y2, 12.0f, 1e-4);
}

TEST(HgeSprite, FlipMirrorsTextureAndOptionallyTheHotSpot)
{
    hgeSprite s(0, 0, 0, 8, 4);
    s.SetHotSpot(2, 1);
    // The third argument mirrors the hot spot too: 8 - 2 = 6.
    s.SetFlip(true, false, true);
    float hx, hy;
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 6.0f);
    EXPECT_EQ(hy, 1.0f);
    bool fx, fy;
    s.GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    s.SetFlip(false, false); // unflipping puts the hot spot back
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 2.0f);
}
