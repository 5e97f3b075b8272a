// Sublevel statistics: group and combo scores through a cascade, the split over the
// pieces, banners, big-score milestones, the shown values, the hint penalty, golden
// counting, trophies and the goal test.

#include "tests/gamelogic/PieceWorld.h"

#include "gamelogic/Player.h"

#include <cmath>

namespace
{
// SetUp empties the list before each test, and tests with several parts empty it again in between.
std::vector<int> g_trophies;

void RecordTrophy(int trophyType)
{
    g_trophies.push_back(trophyType);
}

// Fixes the score weights so that results can be worked out by hand: a group of n pieces is worth
// 10 * n * n, and combo steps count in fifties.
class FieldStatsTest : public PieceWorld
{
protected:
    void SetUp() override
    {
        PieceWorld::SetUp();
        Tune().ScoreCoeffForGroup = 10;
        Tune().ScoreCoeffForCombo = 50;
        Tune().NumDibsToBlow = 3;
        g_trophies.clear();
        stats->SetTrophyCallback(RecordTrophy);
    }

    // A group of pieces in a row starting at the position.
    std::vector<FieldPiece*> Group(int size, const Vector2& start)
    {
        // The pieces stand CELL apart and are created with new, then added to the container. The
        // returned pointers are just for looking at them, and nothing here deletes them.
        std::vector<FieldPiece*> group;
        for (int i = 0; i < size; ++i)
        {
            auto* fishka = new Fishka(1, nullptr);
            fishka->SetPos(start + Vector2(i * CELL, 0.0f));
            container.AddObj(fishka);
            group.push_back(fishka);
        }
        return group;
    }

    // The cast holds because Group creates nothing but Fishka objects.
    static int Share(FieldPiece* piece) { return static_cast<Fishka*>(piece)->GetScoreShare(); }
};

// One blow and the state expected after it. The combo values and the turn score build up over the
// waves, while the shares and banners belong to this blow alone.
struct WaveCase
{
    std::vector<int> sizes;
    int firstShare;
    int otherShare;
    int comboIndex;
    int combo;
    int turnScore;
    std::vector<std::pair<int, int>> banners; // (value, kind) in the order shown
};

TEST_F(FieldStatsTest, ACascadeScoresEachGroupByItsSizeAndItsStep)
{
    // Group score 10 * n^2; combo score (step - 1) * 50 from step 2; the gain split evenly,
    // the rest to the very first piece.
    const WaveCase waves[] = {
        {{3}, 30, 30, 0, 0, 90, {{90, 0}}},
        {{4}, 40, 40, 1, 1, 250, {{160, 0}, {1, 1}}},
        {{5, 3}, 63, 61, 3, 3, 740, {{250, 0}, {50, 0}, {2, 1}, {90, 0}, {100, 0}, {3, 1}}},
    };
    float y = 100.0f;
    for (const WaveCase& wave : waves)
    {
        SCOPED_TRACE(wave.turnScore);
        FieldStats::PieceGroups groups;
        for (int size : wave.sizes)
        {
            groups.push_back(Group(size, Vector2(100.0f, y)));
            y += 100.0f;
        }
        // Just the banners are cleared between waves. The statistics are not reset, because the
        // next wave has to continue the same cascade.
        scene->banners.clear();
        stats->OnGroupsBlown(groups);
        EXPECT_EQ(Share(groups[0][0]), wave.firstShare);
        for (const auto& group : groups)
            for (FieldPiece* piece : group)
                if (piece != groups[0][0])
                {
                    EXPECT_EQ(Share(piece), wave.otherShare);
                }
        EXPECT_EQ(stats->GetComboIndex(), wave.comboIndex);
        EXPECT_EQ(stats->GetCombo(), wave.combo);
        EXPECT_EQ(stats->GetTurnScore(), wave.turnScore);
        std::vector<std::pair<int, int>> shown;
        for (const BannerRecord& b : scene->banners)
            shown.push_back({b.value, b.kind});
        EXPECT_EQ(shown, wave.banners);
    }
    // The four groups took steps 0 to 3, and the first one does not count.
    EXPECT_EQ(stats->GetTotalCombo(), 3);
    EXPECT_EQ(scene->maxCombos.back(), 3);

    // The cascade ends: the next group starts at step 0 again, the sublevel's combo stays.
    stats->ResetComboState();
    FieldStats::PieceGroups next = {Group(3, Vector2(100.0f, 600.0f))};
    stats->OnGroupsBlown(next);
    EXPECT_EQ(stats->GetComboIndex(), 0);
    EXPECT_EQ(stats->GetCombo(), 3);
    EXPECT_EQ(stats->GetTurnScore(), 90);
}

// The second group is at step 1, which has no combo score yet, so there are two score banners and
// one combo number instead of four banners.
TEST_F(FieldStatsTest, TwoGroupsInOneBlowPutTheComboNumberHalfwayBetweenThem)
{
    FieldStats::PieceGroups groups = {Group(3, Vector2(100.0f, 100.0f)), Group(3, Vector2(100.0f, 300.0f))};
    stats->OnGroupsBlown(groups);
    // Centres (158, 100) and (158, 300), banners 5 right and 30 up of them.
    ASSERT_EQ(scene->banners.size(), 3u);
    EXPECT_EQ(scene->banners[0].pos, Vector2(163.0f, 70.0f));
    EXPECT_EQ(scene->banners[1].pos, Vector2(163.0f, 270.0f));
    EXPECT_EQ(scene->banners[2].kind, 1);
    EXPECT_EQ(scene->banners[2].value, 1);
    // Halfway between the heights 70 and 270 is 170, and the number stands another 40 above that.
    EXPECT_EQ(scene->banners[2].pos, Vector2(163.0f, 170.0f - 40.0f));
}

TEST_F(FieldStatsTest, OnlyTheHighestNewMilestoneShowsAndTheLastOneNever)
{
    Tune().BigScores = {1000, 5000, 20000};
    // The second value of a record grows by one semitone per milestone index: 1.0 for the first
    // milestone and about 1.059 for the second.
    const float semitone = std::pow(2.0f, 1.0f / 12.0f);
    stats->AddGroupScore(25, ZERO_VECTOR); // 6250: past 1000 and 5000
    ASSERT_EQ(scene->bigScores.size(), 1u);
    EXPECT_EQ(scene->bigScores[0].first, 5000);
    EXPECT_NEAR(scene->bigScores[0].second, semitone, 1e-5f);
    // Adds 16000 to the 6250. The index moves past the last milestone to 3, but no record is shown
    // for it.
    stats->AddGroupScore(40, ZERO_VECTOR); // 22250: past the last milestone
    EXPECT_EQ(scene->bigScores.size(), 1u);
    EXPECT_EQ(stats->GetBigScoreIndex(), 3);

    stats->ResetComboState();
    // Resetting the combo state also starts the milestones again, so 1000 can be shown a second
    // time.
    stats->AddGroupScore(11, ZERO_VECTOR); // 1210 in a new cascade
    ASSERT_EQ(scene->bigScores.size(), 2u);
    EXPECT_EQ(scene->bigScores[1].first, 1000);
    EXPECT_NEAR(scene->bigScores[1].second, 1.0f, 1e-6f);
}

TEST_F(FieldStatsTest, ShownValuesSnapWhenCloseAndCatchUpWithinTheAddScoreTime)
{
    const float addTime = g_gameLogic->GetConfig().AddScoreTime;
    stats->Reset(5000);
    stats->AddBlownFishka(1000);
    // The number of whole frames that cover the add-score time, rounded up.
    const int limit = static_cast<int>(std::ceil(addTime / STEP));
    int frames = 0;
    float last = 0.0f;
    // Allows one frame more than the limit, so a value that is too slow ends the loop with limit +
    // 1 and fails the check below instead of looping for ever.
    while (stats->GetShownScore() != 1000 && frames <= limit)
    {
        stats->Update(STEP);
        ++frames;
        EXPECT_GE(stats->GetShownScore(), last);
        EXPECT_LE(stats->GetShownScore(), 1000);
        last = static_cast<float>(stats->GetShownScore());
    }
    EXPECT_LE(frames, limit);
    EXPECT_EQ(stats->GetShownBlown(), 1.0f);
    // The scene gets the starting 5000 plus the shown 1000, while GetShownScore leaves the
    // starting score out.
    EXPECT_EQ(scene->shownScore, 6000);
    EXPECT_EQ(scene->shownBlown, 1.0f);
}

struct PenaltyCase
{
    int score, blown, combo;
    int scoreAfter, blownAfter, comboAfter;
};

TEST_F(FieldStatsTest, TheHintPenaltyNeverDrivesAnythingBelowZero)
{
    Tune().HintPenaltyScore = 200;
    Tune().HintPenaltyNumBlownFishkas = 5;
    Tune().HintPenaltyNumCombo = 1;
    // The first case subtracts everything in full, the second would go below zero and stops there,
    // and the third lands exactly on zero.
    const PenaltyCase cases[] = {{1000, 20, 3, 800, 15, 2}, {150, 3, 0, 0, 0, 0}, {200, 5, 1, 0, 0, 0}};
    for (const PenaltyCase& c : cases)
    {
        SCOPED_TRACE(c.score);
        stats->Reset(0);
        // One call per piece builds up the count, and the first call carries the whole score so
        // that the rest do not change it.
        for (int i = 0; i < c.blown; ++i)
            stats->AddBlownFishka(i == 0 ? c.score : 0);
        stats->SetCombo(c.combo);
        // Lets the shown values settle first, so that the later check sees them really run down
        // from the old score.
        for (int i = 0; i < 200; ++i)
            stats->Update(STEP);
        stats->ApplyHintPenalty();
        EXPECT_EQ(stats->GetTargetScore(), c.scoreAfter);
        EXPECT_EQ(stats->GetTargetBlown(), c.blownAfter);
        EXPECT_EQ(stats->GetCombo(), c.comboAfter);
        // The shown score runs down to the new target.
        for (int i = 0; i < 200; ++i)
            stats->Update(STEP);
        EXPECT_EQ(stats->GetShownScore(), c.scoreAfter);
    }
}

// The first group of a cascade is not counted, so a total of 3 takes four groups.
TEST_F(FieldStatsTest, AGoldenPieceIsDueAfterEnoughComboStepsCountedFromTheSecondGroup)
{
    Tune().NumTotalComboForGolden = 3;
    for (int group = 0; group < 3; ++group)
        stats->AddGroupScore(3, ZERO_VECTOR); // steps 0, 1, 2: two counted
    EXPECT_FALSE(stats->IsGoldenDue());
    stats->AddGroupScore(3, ZERO_VECTOR);
    EXPECT_TRUE(stats->IsGoldenDue());
    // Asking uses up the due piece: a second call with no new group in between gives false. A
    // caller has to keep the first answer.
    EXPECT_FALSE(stats->IsGoldenDue());
}

struct TrophyCase
{
    const char* name;
    std::vector<int> groupSizes; // one blow
    std::vector<int> trophies;
};

TEST_F(FieldStatsTest, GroupsOfOneBlowRaiseTheirTrophies)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    // The group sizes below are written for these settings, so other values stop the test here
    // instead of giving misleading failures.
    ASSERT_EQ(cfg.TrophyGroup6GroupSize, 6);
    ASSERT_EQ(cfg.TrophyGroup7GroupSize, 7);
    ASSERT_EQ(cfg.Trophy3GroupsNumGroups, 3);
    ASSERT_EQ(cfg.Trophy4GroupsNumGroups, 4);
    // The larger trophy replaces the smaller one: seven pieces do not also bring the trophy for
    // six, and four groups do not also bring the one for three.
    const TrophyCase cases[] = {
        {"a group of five", {5}, {}},
        {"exactly six", {6}, {TROPHY_GROUP_6}},
        {"seven", {7}, {TROPHY_GROUP_7}},
        {"more than seven", {9}, {TROPHY_GROUP_7}},
        {"three groups at once", {3, 3, 3}, {TROPHY_3_GROUPS}},
        {"four groups at once", {3, 4, 3, 3}, {TROPHY_4_GROUPS}},
    };
    for (const TrophyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The statistics are shared by the cases, so without this the combo of one blow would run
        // on into the next.
        stats->Reset(0);
        g_trophies.clear();
        FieldStats::PieceGroups groups;
        for (int size : c.groupSizes)
            groups.push_back(Group(size, Vector2(100.0f, 100.0f)));
        stats->OnGroupsBlown(groups);
        EXPECT_EQ(g_trophies, c.trophies);
    }
}

TEST_F(FieldStatsTest, ScoreAndComboTrophiesComeAtTheirThresholds)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    // Starts one point short, so the first update raises nothing. The single point added later
    // reaches the threshold exactly once the shown score has caught up.
    stats->Reset(cfg.Trophy500kScore - 1);
    stats->Update(STEP);
    EXPECT_TRUE(g_trophies.empty());
    stats->AddBlownFishka(1);
    for (int i = 0; i < 100; ++i)
        stats->Update(STEP);
    EXPECT_EQ(g_trophies.back(), TROPHY_SCORE_500K);
    // A starting score already on the threshold is enough, and the trophy comes with the first
    // update.
    stats->Reset(cfg.Trophy1000kScore);
    stats->Update(STEP);
    EXPECT_EQ(g_trophies.back(), TROPHY_SCORE_1000K);

    g_trophies.clear();
    stats->SetCombo(cfg.TrophyBigComboNumCombo - 1);
    EXPECT_TRUE(g_trophies.empty());
    // The combo trophy comes straight from the change of the combo, with no update in between.
    stats->IncCombo();
    EXPECT_EQ(g_trophies, std::vector<int>{TROPHY_BIG_COMBO});
}

TEST_F(FieldStatsTest, TheGoalIsReachedWhenTheShownCountGetsThere)
{
    const int goal = g_gameLogic->GetPlayer().GetCurLevelProps().MaxNumBlownFishkas;
    // With a goal of 1 the loop below would add no pieces and the first check would prove nothing.
    ASSERT_GT(goal, 1);
    for (int i = 0; i < goal - 1; ++i)
        stats->AddBlownFishka(0);
    for (int i = 0; i < 200; ++i)
        stats->Update(STEP);
    EXPECT_FALSE(stats->IsLevelGoalReached());
    stats->AddBlownFishka(0);
    // The last piece is already counted, but the goal stays open while the shown count is still
    // climbing. It is met when the display arrives.
    while (stats->GetShownBlown() < static_cast<float>(goal))
    {
        EXPECT_FALSE(stats->IsLevelGoalReached()) << stats->GetShownBlown();
        stats->Update(STEP);
    }
    EXPECT_TRUE(stats->IsLevelGoalReached());
}
} // namespace
