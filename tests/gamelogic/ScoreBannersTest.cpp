/*
 * Steps score, combo, max-combo and big-score banners through frames of 0.01 s and checks their
 * text, alpha, scale, position, depth and end. The main fixture replaces the tuning with round
 * numbers so that expected values can be worked out by hand; one test keeps the built tuning
 * instead. A timed test hands its banner to Add, moves it on with Frames and then asks
 * FramesUntilGone about its id. The depth counters are static and outlive a banner, so they are
 * reset before a test relies on them.
 */
#include "InGameFxWorld.h"

#include "base/FormattedException.h"
#include "gamelogic/BigScoreObj.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/MaxComboObj.h"

namespace
{
class ScoreBannersTest : public InGameFxWorld
{
protected:
    void SetUp() override
    {
        InGameFxWorld::SetUp();
        GameLogicConfig& cfg = Tune();
        cfg.GroupScoreBannerEmergeTime = 0.1f;
        cfg.GroupScoreBannerLifeTime = 0.2f;
        cfg.GroupScoreBannerDeathTime = 0.1f;
        cfg.GroupScoreBannerVelocity = -50.0f;
        cfg.GroupScoreBannerMaxAlpha = 0.8f;
        cfg.ComboNumBannerEmergeTime = 0.05f;
        cfg.ComboNumBannerLifeTime = 0.1f;
        cfg.ComboNumBannerDeathTime = 0.05f;
        cfg.ComboNumBannerVelocity = 20.0f;
        cfg.ComboNumBannerMaxAlpha = 1.0f;
        cfg.MaxComboBannerLifeTime = 0.5f;
        cfg.MaxComboBannerMaxScale = 3.0f;
        cfg.BigScoreBannerPos = Vector2(400.0f, 300.0f);
        cfg.BigScoreBannerInitScale = 1.0f;
        // Off the frame grid, so no phase ends on a float tie.
        cfg.BigScoreBannerAppearTime = 0.205f;
        cfg.BigScoreBannerLifeTime = 0.305f;
        cfg.BigScoreBannerDisappearTime = 0.255f;
        cfg.BigScoreBannerDisappearScale = 2.0f;
        GroupScoreObj::SetDepthCounter(0);
        MaxComboObj::SetDepthCounter(0);
        BigScoreObj::SetDepthCounter(0);
    }
};

TEST_F(ScoreBannersTest, GroupScoreFadesInStaysAndFadesOutWhileDrifting)
{
    // With a peak of 0.8, frame 5 is halfway through the fade-in (0.4), frame 35 halfway through
    // the fade-out (0.4 again), and frame 39 has a tenth of the fade-out left (0.08).
    GroupScoreObj* banner = Add(new GroupScoreObj(120, GroupScoreObj::KIND_SCORE));
    banner->SetPos(Vector2(300.0f, 200.0f));
    EXPECT_STREQ(banner->GetText(), "120");
    EXPECT_EQ(banner->GetAlpha(), 0.0f);
    // Alpha after n frames of 0.01 s: in 0.1 s, full 0.2 s, out 0.1 s.
    struct Case
    {
        int frame;
        float alpha;
    } cases[] = {{5, 0.4f}, {10, 0.8f}, {20, 0.8f}, {29, 0.8f}, {35, 0.4f}, {39, 0.08f}};
    int done = 0;
    for (const Case& c : cases)
    {
        // The cases hold frame counts from the start, so only the difference is run; they must
        // stay in rising order.
        Frames(c.frame - done);
        done = c.frame;
        EXPECT_NEAR(banner->GetAlpha(), c.alpha, 1e-4f) << "frame " << c.frame;
        EXPECT_NEAR(banner->GetPos().y, 200.0f - 50.0f * 0.01f * c.frame, 1e-3f) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(banner->GetPos().x, 300.0f);
    }
    // The last case leaves done at 39, so 2 is expected: one frame to reach the full 0.4 s and one
    // more until the banner is gone.
    EXPECT_EQ(FramesUntilGone(banner->GetId()), 1 + (40 - done));
}

// The tuning of the built data.
using ShippedBannersTest = InGameFxWorld;

TEST_F(ShippedBannersTest, ScoreAndComboNumbersRiseUpTheScreen)
{
    for (int kind : {GroupScoreObj::KIND_SCORE, GroupScoreObj::KIND_COMBO_NUMBER})
    {
        GroupScoreObj* banner = Add(new GroupScoreObj(120, kind));
        banner->SetPos(Vector2(300.0f, 400.0f));
        Frames(10);
        // Only the direction is checked, so the built speed can be retuned freely as long as y
        // keeps falling.
        EXPECT_LT(banner->GetPos().y, 400.0f) << "kind " << kind;
    }
}

TEST_F(ScoreBannersTest, ComboNumberReadsWithItsMarkAndTakesItsOwnTimes)
{
    GroupScoreObj* banner = Add(new GroupScoreObj(3, GroupScoreObj::KIND_COMBO_NUMBER));
    EXPECT_STREQ(banner->GetText(), "3q");
    // At 0.1 s the banner is past its 0.05 s fade-in and still within the 0.1 s at full alpha. No
    // position was set, so y runs from 0 to 20 * 0.1 = 2. The score timings would give an alpha of
    // 0.8 here.
    Frames(10);
    EXPECT_FLOAT_EQ(banner->GetAlpha(), 1.0f);
    EXPECT_NEAR(banner->GetPos().y, 2.0f, 1e-4f);
    EXPECT_GT(FramesUntilGone(banner->GetId()), 0);
}

TEST_F(ScoreBannersTest, UnknownBannerKindFails)
{
    EXPECT_THROW(GroupScoreObj(5, 2), FormattedExceptionWithFileLineInfo);
}

// Each class stacks its banners in the order they came, within its own depth range.
TEST_F(ScoreBannersTest, DepthCountersStackAndWrap)
{
    struct Case
    {
        const char* what;
        // Each call builds a temporary banner and so uses up one counter step. The lambdas capture
        // nothing, which lets them convert to plain function pointers.
        float (*make)();
        // Depths at counter 0 and at counter 999. Score and combo numbers share a counter but take
        // separate half-unit ranges, 17.5 and 17.0 upwards; max combo counts down from 18.0 to
        // 17.001.
        float first;
        float atLast;
    } cases[] = {
        {"score", [] { return GroupScoreObj(1, GroupScoreObj::KIND_SCORE).GetZ(); }, 17.5f, 17.5f + 0.5f * 999 / 1000},
        {"combo number", [] { return GroupScoreObj(1, GroupScoreObj::KIND_COMBO_NUMBER).GetZ(); }, 17.0f,
         17.0f + 0.5f * 999 / 1000},
        {"max combo", [] { return MaxComboObj(1, ZERO_VECTOR).GetZ(); }, 18.0f, 18.0f - 0.999f},
        {"big score", [] { return BigScoreObj(1000, 1.0f).GetZ(); }, 22.0f, 22.999f},
    };
    for (const Case& c : cases)
    {
        // A case does not say which class it builds, so all three counters are set.
        GroupScoreObj::SetDepthCounter(0);
        MaxComboObj::SetDepthCounter(0);
        BigScoreObj::SetDepthCounter(0);
        EXPECT_FLOAT_EQ(c.make(), c.first) << c.what;
        GroupScoreObj::SetDepthCounter(999);
        MaxComboObj::SetDepthCounter(999);
        BigScoreObj::SetDepthCounter(999);
        EXPECT_FLOAT_EQ(c.make(), c.atLast) << c.what;
        // No counter may be set before this call: the banner made just above used 999, and this
        // one must find the counter back at 0.
        EXPECT_FLOAT_EQ(c.make(), c.first) << c.what << " after the wrap";
    }
}

TEST_F(ScoreBannersTest, MaxComboSwellsAndFadesOverItsLife)
{
    MaxComboObj* banner = Add(new MaxComboObj(7, Vector2(610.0f, 95.0f)));
    EXPECT_STREQ(banner->GetText(), "7");
    EXPECT_FLOAT_EQ(banner->GetPos().x, 610.0f);
    // Frame 25 is 0.25 s, half of the 0.5 s life: alpha is halfway down to 0 and scale is 2,
    // midway between 1 and the maximum of 3.
    Frames(25);
    EXPECT_NEAR(banner->GetScale(), 2.0f, 1e-4f);
    EXPECT_NEAR(banner->GetAlpha(), 0.5f, 1e-4f);
    const int more = FramesUntilGone(banner->GetId());
    EXPECT_EQ(more, 26);
}

TEST_F(ScoreBannersTest, BigScoreGroupsItsDigitsByThree)
{
    struct Case
    {
        int score;
        const char* text;
    } cases[] = {{0, "0!"},
                 {950, "950!"},
                 {1500, "1'500!"},
                 {123456, "123'456!"},
                 {1234567, "1'234'567!"},
                 {123456789, "123'456'789!"}};
    // The temporary banner lives until the comparison is done, so text that it owns can still be
    // read.
    for (const Case& c : cases)
        EXPECT_STREQ(BigScoreObj(c.score, 1.0f).GetText(), c.text);
}

TEST_F(ScoreBannersTest, BigScoreAppearsStaysAndSwellsAway)
{
    BigScoreObj* banner = Add(new BigScoreObj(25000, 1.2f));
    EXPECT_FLOAT_EQ(banner->GetPos().x, 400.0f);
    EXPECT_FLOAT_EQ(banner->GetPos().y, 300.0f);
    EXPECT_EQ(banner->GetAlpha(), 0.0f);
    // Each phase starts with its full time, and what the last frame overran is dropped. Appearing
    // takes 21 frames (0.205 s), so the show starts at frame 21; its 0.305 s takes 31 more, so the
    // swelling starts at frame 52. Ten frames later 0.155 s of 0.255 s is left: alpha is about
    // 0.608 and scale about 1.392.
    struct Case
    {
        int frame;
        int state;
        float alpha;
        float scale;
    } cases[] = {
        {10, BigScoreObj::STATE_APPEARING, 1.0f - 0.105f / 0.205f, 1.0f},
        {20, BigScoreObj::STATE_APPEARING, 1.0f - 0.005f / 0.205f, 1.0f},
        {21, BigScoreObj::STATE_SHOWN, 1.0f, 1.0f},
        {51, BigScoreObj::STATE_SHOWN, 1.0f, 1.0f},
        {52, BigScoreObj::STATE_DISAPPEARING, 1.0f, 1.0f},
        {62, BigScoreObj::STATE_DISAPPEARING, 0.155f / 0.255f, 2.0f - 0.155f / 0.255f},
    };
    int done = 0;
    for (const Case& c : cases)
    {
        Frames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(banner->GetState(), c.state) << "frame " << c.frame;
        EXPECT_NEAR(banner->GetAlpha(), c.alpha, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(banner->GetScale(), c.scale, 1e-3f) << "frame " << c.frame;
    }
    // 21 + 31 + 26 frames for the three phases, each rounded up to whole frames.
    EXPECT_EQ(done + FramesUntilGone(banner->GetId()), 78);
}
} // namespace
