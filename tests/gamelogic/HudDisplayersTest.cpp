/*
 * Checks the score text and the stripe that fills as pieces are blown. The stripe divides its
 * value by its maximum, and that fraction sets both the right edge of its quad and the part of the
 * texture shown. Reaching the maximum also puts a separate star object into the world's container,
 * which the stripe tracks by id and gives up when the value drops. Position and maximum are set
 * before a value, and the quad is read after drawing.
 */
#include "InGameFxWorld.h"

#include "framework/FontServer.h"
#include "framework/RenderEntity.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/ScoreDisplayer.h"
#include "gamelogic/TextDisplayer.h"

namespace
{
class HudDisplayersTest : public InGameFxWorld
{
protected:
    static constexpr const char* STRIPE = "gfx/hud/star_stripe.png";
    inline static const Vector2 BAR_SIZE = Vector2(200.0f, 40.0f);
    inline static const Vector2 STAR_POS = Vector2(330.0f, 60.0f);
    inline static const Vector2 BAR_POS = Vector2(100.0f, 50.0f);

    NumBlownFishkasDisplayer* AddStripe(int max)
    {
        auto* stripe = Add(new NumBlownFishkasDisplayer(Hge(), STRIPE, BAR_SIZE, STAR_POS));
        stripe->SetPos(BAR_POS);
        stripe->SetMax(max);
        return stripe;
    }

    // Draws the stripe in a frame of its own.
    void Draw(NumBlownFishkasDisplayer* stripe)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on to read the quad.
        ASSERT_TRUE(Hge()->Gfx_BeginScene());
        stripe->Render();
        Hge()->Gfx_EndScene();
    }
};

TEST_F(HudDisplayersTest, ScoreTextIsTheDecimalValueWithItsSign)
{
    struct Case
    {
        int score;
        const char* text;
    } cases[] = {{0, "0"}, {9999999, "9999999"}, {-5, "-5"}, {2147483647, "2147483647"}};
    // One object takes all the scores in turn, so the short -5 must fully replace the seven digits
    // before it.
    ScoreDisplayer display;
    for (const Case& c : cases)
    {
        display.SetScore(c.score);
        EXPECT_STREQ(display.GetText(), c.text);
        EXPECT_EQ(display.GetScore(), c.score);
    }
}

// The text ends at the position, so its centre lies half its width to the left and half
// the font's height below.
TEST_F(HudDisplayersTest, TextCentreLiesLeftOfTheRightAlignedPosition)
{
    ScoreDisplayer display;
    display.SetPos(Vector2(500.0f, 20.0f));
    for (int score : {7, 123456})
    {
        display.SetScore(score);
        const Vector2 size = g_app->GetFontServer()->GetTextSize(FONT_SCORE, display.GetText());
        // Without a real width the centre would equal the position and the check would prove
        // nothing. With a width of 40, for example, the centre would be at x = 480.
        ASSERT_GT(size.x, 0.0f);
        const Vector2 centre = display.GetTextCentre();
        EXPECT_FLOAT_EQ(centre.x, 500.0f - size.x / 2.0f);
        EXPECT_FLOAT_EQ(centre.y, 20.0f + size.y / 2.0f);
    }
}

TEST_F(HudDisplayersTest, StarShowsExactlyWhileTheStripeIsFull)
{
    NumBlownFishkasDisplayer* stripe = AddStripe(40);
    // Close enough to count as full: the value is set to exactly 40. The gap of 0.00005 is wider
    // than EXPECT_FLOAT_EQ tolerates at this size, so an unrounded value would fail.
    stripe->SetValue(39.99995f);
    EXPECT_FLOAT_EQ(stripe->GetValue(), 40.0f);
    ASSERT_NE(stripe->GetStarId(), INVALID_ID);
    Obj* star = container.GetEntityByObjId(stripe->GetStarId());
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->GetZ(), 13.0f);
    EXPECT_FLOAT_EQ(star->GetPos().x, STAR_POS.x);
    EXPECT_FLOAT_EQ(star->GetPos().y, STAR_POS.y);

    // Staying full or going over must not add a second star, and 55 is cut to the maximum of 40.
    stripe->SetValue(40.0f);
    stripe->SetValue(55.0f);
    EXPECT_FLOAT_EQ(stripe->GetValue(), 40.0f);
    EXPECT_EQ(CountAlive<SimpleAnimatedObj>(), 1);

    stripe->SetValue(12.0f);
    EXPECT_EQ(stripe->GetStarId(), INVALID_ID);
    // The id is cleared at once, but the star object itself is gone only after a frame has run.
    Frame();
    EXPECT_EQ(CountAlive<SimpleAnimatedObj>(), 0);
    Draw(stripe);
    // Corner 1 is the top right: 12 / 40 = 0.3, so x = 100 + 200 * 0.3 = 160.
    EXPECT_FLOAT_EQ(stripe->GetQuad().v[1].x, BAR_POS.x + BAR_SIZE.x * 0.3f);

    stripe->SetValue(38.5f);
    stripe->Increment();
    EXPECT_FLOAT_EQ(stripe->GetValue(), 39.5f);
    EXPECT_EQ(stripe->GetStarId(), INVALID_ID);
    // 39.5 + 1 would be 40.5, so the step is cut to 40 and the star appears.
    stripe->Increment();
    EXPECT_FLOAT_EQ(stripe->GetValue(), 40.0f);
    EXPECT_NE(stripe->GetStarId(), INVALID_ID);
}

// The filled part shows the same part of the texture: nothing is squeezed.
TEST_F(HudDisplayersTest, QuadRevealsTheBarFromTheLeft)
{
    struct Case
    {
        int max;
        float value;
        float fraction;
    } cases[] = {{50, 25.0f, 0.5f}, {40, 12.0f, 0.3f}, {40, 0.0f, 0.0f}, {10, 10.0f, 1.0f}};
    for (const Case& c : cases)
    {
        NumBlownFishkasDisplayer* stripe = AddStripe(c.max);
        stripe->SetValue(c.value);
        Draw(stripe);
        const hgeQuad& q = stripe->GetQuad();
        const float right = BAR_POS.x + BAR_SIZE.x * c.fraction;
        const float bottom = BAR_POS.y + BAR_SIZE.y;
        // Corners run clockwise from the top left, each as x, y, tx, ty. For 25 of 50 the right
        // edge is 100 + 200 * 0.5 = 200 with tx 0.5; a value of 0 puts both edges at 100.
        const float expected[4][4] = {{BAR_POS.x, BAR_POS.y, 0.0f, 0.0f},
                                      {right, BAR_POS.y, c.fraction, 0.0f},
                                      {right, bottom, c.fraction, 1.0f},
                                      {BAR_POS.x, bottom, 0.0f, 1.0f}};
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(testing::Message() << "max " << c.max << " value " << c.value << " corner " << i);
            EXPECT_FLOAT_EQ(q.v[i].x, expected[i][0]);
            EXPECT_FLOAT_EQ(q.v[i].y, expected[i][1]);
            EXPECT_FLOAT_EQ(q.v[i].tx, expected[i][2]);
            EXPECT_FLOAT_EQ(q.v[i].ty, expected[i][3]);
            EXPECT_EQ(q.v[i].col, 0xFFFFFFFFu);
        }
        EXPECT_NE(q.tex, 0u);
        EXPECT_EQ(q.blend, BLEND_DEFAULT);
    }
}

// Before a sublevel sets its goal the ratio would divide by 0: the stripe draws nothing.
TEST_F(HudDisplayersTest, StripeWithoutMaximumDrawsNothing)
{
    NumBlownFishkasDisplayer* stripe = AddStripe(0);
    Draw(stripe);
    for (const hgeVertex& v : stripe->GetQuad().v)
    {
        // Even the left corners stay at 0 instead of the bar's x of 100, so the quad was not
        // filled in, unlike a stripe with a goal and a value of 0.
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.tx, 0.0f);
    }
}
} // namespace
