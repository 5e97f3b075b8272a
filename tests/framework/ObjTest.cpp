/*
 * Checks scene objects by their values and by the pixels they draw: defaults, sprite size and
 * scaling, visibility, hit testing and release of sprites. Drawing tests render between BeginFrame
 * and EndFrame and then read single pixels of the result. Positions are centres, so the expected
 * edges are worked out from half the size. The sprite tests also rely on the application's shared
 * sprite server, where ids are used again.
 */
#include "framework/Obj.h"

#include <functional>
#include <string>

#include "base/FormattedException.h"
#include "framework/ObjContainer.h"
#include "framework/SpritesServer.h"
#include "tests/support/SceneFixture.h"

namespace
{
// The unequal sides make a mix-up of width and height visible.
const char* const RED_PICTURE = "pic/red32x16.png"; // 32 x 16 pixels

class CountingControl : public Control
{
public:
    CountingControl(const Vector2& centre) : Control(RED_PICTURE, centre, 20.0f) {}
    // Only counts the calls, so a test can see when the control reports the end of a hover.
    void OnMouseLeave() override { ++leaves; }
    int leaves = 0;
};

class ObjTest : public SceneFixture
{
protected:
    static void Draw(Obj& obj)
    {
        BeginFrame();
        obj.Render();
        EndFrame();
    }
    static bool IsRed(int x, int y) { return Pixel(x, y) == Rgb(RED); }
    // The red picture covers exactly the pixels from (left, top) to (right, bottom).
    static void ExpectRedRect(int left, int top, int right, int bottom)
    {
        // Samples two corners and one pixel beyond each side instead of the whole area. The left
        // and top checks are skipped at 0, where the pixel beyond would have a negative
        // coordinate.
        const int midX = (left + right) / 2, midY = (top + bottom) / 2;
        EXPECT_TRUE(IsRed(left, top));
        EXPECT_TRUE(IsRed(right, bottom));
        EXPECT_FALSE(IsRed(right + 1, midY));
        EXPECT_FALSE(IsRed(midX, bottom + 1));
        if (left > 0)
        {
            EXPECT_FALSE(IsRed(left - 1, midY));
        }
        if (top > 0)
        {
            EXPECT_FALSE(IsRed(midX, top - 1));
        }
    }
};
} // namespace

TEST(ObjDefaults, NewObjectIsAliveAtTheOriginOutsideAnyContainer)
{
    Obj obj;
    EXPECT_EQ(obj.GetId(), INVALID_ID);
    EXPECT_EQ(obj.GetContainer(), nullptr);
    EXPECT_EQ(obj.GetName(), "");
    EXPECT_EQ(obj.GetDebugInfo(), "");
    EXPECT_EQ(obj.GetAlpha(), 1.0f);
    EXPECT_EQ(obj.GetPos(), ZERO_VECTOR);
    EXPECT_EQ(obj.GetAngle(), 0.0f);
    EXPECT_EQ(obj.GetScale(), 1.0f);
    EXPECT_EQ(obj.GetZ(), 0.0f);
    EXPECT_TRUE(obj.IsAlive());
    EXPECT_FALSE(obj.IsKilled());
}

TEST_F(ObjTest, SpriteAtACentreTakesItsPixelSize)
{
    StaticSpriteObj obj(RED_PICTURE, Vector2(32, 32));
    EXPECT_EQ(obj.GetSize(), Vector2(32, 16));
    EXPECT_EQ(obj.GetSpriteScale(), Vector2(1, 1));
    Draw(obj);
    // 32 pixels around x = 32 run from 16 to 47, and 16 around y = 32 from 24 to 39; the last
    // pixel is one less than the far edge.
    ExpectRedRect(16, 24, 47, 39);
}

TEST_F(ObjTest, SpriteInARectangleIsStretchedAndCentred)
{
    // Here the first vector is the top left corner, not the centre: (4, 8) plus half of (16, 8)
    // gives (12, 12). The scale is 16 / 32 and 8 / 16.
    StaticSpriteObj obj(RED_PICTURE, Vector2(4, 8), Vector2(16, 8));
    EXPECT_EQ(obj.GetPos(), Vector2(12, 12));
    EXPECT_EQ(obj.GetSize(), Vector2(16, 8));
    EXPECT_EQ(obj.GetSpriteScale(), Vector2(0.5f, 0.5f));

    Draw(obj);
    ExpectRedRect(4, 8, 19, 15);

    // At object scale 2 the sprite is drawn at its own pixel size about the same centre.
    obj.SetScale(2.0f);
    Draw(obj);
    // Object scale 2 times sprite scale 0.5 gives 32 x 16 around (12, 12). That is x from -4 to
    // 27, cut off at 0, and y from 4 to 19.
    ExpectRedRect(0, 4, 27, 19);
}

TEST_F(ObjTest, ResizingKeepsTheCentre)
{
    StaticSpriteObj obj(RED_PICTURE, Vector2(32, 32));
    obj.SetSize(Vector2(64, 64));
    EXPECT_EQ(obj.GetPos(), Vector2(32, 32));
    EXPECT_EQ(obj.GetSpriteScale(), Vector2(2, 4));
}

TEST_F(ObjTest, KilledSpriteAndHiddenControlDrawNothing)
{
    ObjContainer container;
    StaticSpriteObj* sprite = new StaticSpriteObj(RED_PICTURE, Vector2(16, 16));
    Control* control = new Control(RED_PICTURE, Vector2(48, 48), 1.0f);
    container.AddObj(sprite);
    container.AddObj(control);
    sprite->Kill();
    control->Hide();

    BeginFrame();
    container.Render();
    EndFrame();
    EXPECT_FALSE(IsRed(16, 16));
    EXPECT_FALSE(IsRed(48, 48));
    // Rendering skips the killed sprite but doesn't remove it, so both objects are still counted.
    EXPECT_EQ(container.GetObjCount(), 2);

    control->Show();
    Draw(*control);
    EXPECT_TRUE(IsRed(48, 48));
}

TEST_F(ObjTest, SpriteIsGivenBackWithItsObject)
{
    SpritesServer* sprites = g_app->GetSpritesServer();
    int spriteId = 0;
    {
        StaticSpriteObj obj(RED_PICTURE, Vector2(0, 0));
        spriteId = obj.GetSpriteId();
        EXPECT_NE(sprites->GetSprite(spriteId), nullptr);
    }
    // Once the object is gone its id leads to no sprite, and the next sprite made gets the same
    // id. An id kept beyond its object's life could therefore come to mean another sprite.
    EXPECT_EQ(sprites->GetSprite(spriteId), nullptr);
    StaticSpriteObj next(RED_PICTURE, Vector2(0, 0));
    EXPECT_EQ(next.GetSpriteId(), spriteId);
}

TEST_F(ObjTest, MissingPictureFailsTheConstruction)
{
    try
    {
        StaticSpriteObj obj("pic/missing.png", Vector2(0, 0));
        FAIL() << "no exception";
    }
    catch (const FormattedExceptionWithFileLineInfo& e)
    {
        // Only the ending is compared, because the exception puts more text before the message.
        EXPECT_TRUE(std::string(e.what()).ends_with("Invalid path for texture: pic/missing.png")) << e.what();
    }
}

TEST_F(ObjTest, ControlIsHitOnItsRectangleBordersIncluded)
{
    // 32 x 16 around (32, 32): x from 16 to 48, y from 24 to 40.
    struct Case
    {
        const char* what;
        Vector2 point;
        bool hidden;
        bool enabled;
        bool hit;
    };
    // The border point (48, 40) is a hit although the last drawn pixel is (47, 39). Hiding takes a
    // control out of hit testing; disabling doesn't.
    const Case cases[] = {
        {"centre", {32, 32}, false, true, true},
        {"top left corner", {16, 24}, false, true, true},
        {"bottom right corner", {48, 40}, false, true, true},
        {"one unit right", {49, 32}, false, true, false},
        {"one unit above", {32, 23}, false, true, false},
        {"hidden", {32, 32}, true, true, false},
        {"disabled but visible", {32, 32}, false, false, true},
    };
    for (const Case& c : cases)
    {
        // A new control for each case, so hiding or disabling doesn't carry over.
        CountingControl control(Vector2(32, 32));
        // Scale and angle are not part of the hit rectangle.
        control.SetScale(3.0f);
        control.SetAngle(1.0f);
        if (c.hidden)
            control.Hide();
        control.SetEnabled(c.enabled);
        EXPECT_EQ(control.HitTest(c.point), c.hit) << c.what;
    }
}

TEST_F(ObjTest, HidingAControlEndsItsHoverFirst)
{
    CountingControl control(Vector2(32, 32));
    EXPECT_TRUE(control.IsVisible());
    EXPECT_TRUE(control.IsEnabled());
    EXPECT_EQ(control.GetZ(), 20.0f);
    control.Hide();
    // Hide reports the leave even though no mouse was moved over the control in this test, so a
    // handler has to cope with a leave that had no enter. Show adds no further call.
    EXPECT_EQ(control.leaves, 1);
    EXPECT_FALSE(control.IsVisible());
    control.Show();
    EXPECT_TRUE(control.IsVisible());
    EXPECT_EQ(control.leaves, 1);
}
