// The in-game effects on a real board: blown groups fly to the pig and score on arrival,
// the displays count up, a level reset in the middle of it leaves nothing behind, a
// board without moves empties and fills anew, and a grabbed ring ends the board's rest.

#include "InGameFxWorld.h"
#include "PieceWorld.h"

#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/PairedFishkas.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/ScoreDisplayer.h"

namespace
{
class InGameBoardTest : public PieceWorld
{
protected:
    void SetUp() override
    {
        PieceWorld::SetUp();
        Tune().BlowTime = 0.305f;
        Tune().ScoreCoeffForGroup = 10;
        Tune().NumFishkaForBingo = 3;
        Tune().IntervalBetweenFly = 0.0f;
        MakeBoard(5, 5, BOARD_POS, true);
        g_numBlownFishkasDisplayer->SetMax(3);
        stats->Reset(0);
        ParabolicMover::ResetSequence();
    }

    template <typename T> int CountAlive() const { return CountAliveIn<T>(container); }

    // Three pieces of colour 1 in a row on the bottom line, blown and launched; their ids.
    std::vector<int> BlowRow()
    {
        std::vector<int> ids;
        for (int x = 0; x < 3; ++x)
            ids.push_back(Place(Pointi(x, 4), 1)->GetId());
        EXPECT_TRUE(field->BlowGroups());
        field->LaunchBlownFishkas();
        return ids;
    }
};

TEST_F(InGameBoardTest, BlownGroupFliesToThePigAndScoresOnArrival)
{
    const std::vector<int> blown = BlowRow();
    EXPECT_EQ(CountAlive<GroupScoreObj>(), 1);
    ASSERT_TRUE(StepUntil([&] { return CountAlive<ParabolicMover>() == 3; }, 200));
    EXPECT_EQ(g_piggie->GetState(), Piggie::STATE_BINGO);
    EXPECT_EQ(stats->GetTargetBlown(), 0);
    ASSERT_TRUE(StepUntil([&] { return CountAlive<ParabolicMover>() == 0; }, 200));
    for (int id : blown)
    {
        EXPECT_EQ(container.GetEntityByObjId(id), nullptr);
    }
    EXPECT_EQ(stats->GetTargetBlown(), 3);
    EXPECT_EQ(stats->GetTargetScore(), 90);
    ASSERT_TRUE(StepUntil([&] { return g_scoreDisplayer->GetScore() == 90; }, 300));
    EXPECT_FLOAT_EQ(g_numBlownFishkasDisplayer->GetValue(), 3.0f);
    EXPECT_NE(g_numBlownFishkasDisplayer->GetStarId(), INVALID_ID);
}

// A blown piece takes its pair link with it; its partner stays, unpaired.
TEST_F(InGameBoardTest, PairLinkFadesWithItsBlownPiece)
{
    Fishka* partner = Place(Pointi(2, 3), 2);
    Place(Pointi(0, 4), 1);
    Place(Pointi(1, 4), 1);
    Fishka* paired = Place(Pointi(2, 4), 1);
    const int linkId = InGameScene::AddPair(paired, partner)->GetId();
    EXPECT_EQ(partner->GetPairId(), linkId);
    ASSERT_TRUE(field->BlowGroups());
    field->LaunchBlownFishkas();
    ASSERT_TRUE(StepUntil([&] { return !container.GetEntityByObjId(linkId); }, 300));
    EXPECT_TRUE(partner->IsAlive());
    EXPECT_EQ(partner->GetPairId(), INVALID_ID);
}

// A reset kills the pieces and what the level left: no flight or link outlives its
// pieces, and nothing is credited afterwards.
TEST_F(InGameBoardTest, LevelResetMidFlightLeavesNothingBehind)
{
    InGameScene::AddPair(Place(Pointi(4, 4), 3), Place(Pointi(4, 3), 4));
    BlowRow();
    ASSERT_TRUE(StepUntil([&] { return CountAlive<ParabolicMover>() == 3; }, 200));
    Step();
    for (Obj* obj : container)
        if (dynamic_cast<Fishka*>(obj))
            obj->Kill();
    InGameScene::KillLevelEffects(container);
    for (int i = 0; i < 100; ++i)
        container.Update(STEP), container.ProcessRemovals();
    EXPECT_EQ(CountAlive<Fishka>() + CountAlive<ParabolicMover>() + CountAlive<PairedFishkas>() +
                  CountAlive<GroupScoreObj>(),
              0);
    EXPECT_EQ(stats->GetTargetBlown(), 0);
}

// Two pieces of two colours make no group whatever turns: the world says so once they rest,
// and its refill loses the combo, lets every piece fall out and fills the board anew.
TEST_F(InGameBoardTest, ABoardWithoutMovesEmptiesAndRefillsWithTheComboLost)
{
    Place(Pointi(0, 4), 1);
    Place(Pointi(4, 0), 2);
    stats->SetCombo(4);
    ASSERT_TRUE(StepUntil([&] { return world->IsOutOfMoves(); }, 100));
    world->StartNoMovesRefill();
    EXPECT_EQ(stats->GetCombo(), 0);
    ASSERT_TRUE(StepUntil([&] { return world->NoFishkasLeft(); }, 1000));
    world->RefillField();
    EXPECT_EQ(CountAlive<Fishka>(), 25);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_FALSE(world->IsOutOfMoves());
}

// The ring the mouse takes sets its pieces turning: the board rests no longer, though no
// frame has run since.
TEST_F(InGameBoardTest, AGrabbedRingEndsTheRest)
{
    const Pointi centre(2, 2);
    for (int d = 0; d < 6; ++d)
        Place(centre + NEIGHBOURS[d], 2 + d % 2);
    Fishka* pressed = Place(centre, 4);
    ASSERT_TRUE(StepUntil([&] { return world->AreAllFishkasIdle(); }, 100));
    world->ShowRingOver(pressed);
    ASSERT_TRUE(world->GrabRingAround(*pressed));
    EXPECT_FALSE(world->AreAllFishkasIdle());
}
} // namespace
