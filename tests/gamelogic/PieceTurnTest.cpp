// A whole turn with real pieces, rotator, statistics and board: the ring turns a step,
// the group blows, the pieces fly, the score and blown count reach their targets, the
// columns refill; then a turn that makes nothing goes back.

#include "tests/gamelogic/PieceWorld.h"

#include "framework/Helpers.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/RotationMove.h"

#include <cmath>
#include <functional>

namespace
{
class PieceTurnTest : public PieceWorld
{
protected:
    // The first ring (in scan order) whose one-step turn makes no group.
    bool FindFruitlessTurn(Pointi& centre)
    {
        for (int x = 1; x < field->GetWidth() - 1; ++x)
            for (int y = 1; y < field->GetHeight() - 1; ++y)
            {
                RotationMove move(Pointi(x, y), 1);
                if (!move.Evaluate(*field))
                {
                    centre = Pointi(x, y);
                    return true;
                }
            }
        return false;
    }

    // Grabs the ring and drags it step by step (the sign gives the way), each sector to its end.
    void Drag(PlayerRotator* rotator, const Pointi& centre, int steps)
    {
        rotator->SetPos(field->GetCellPos(centre));
        ASSERT_TRUE(rotator->Attach(ZERO_VECTOR));
        const float delta = g_gameLogic->GetConfig().DeltaMouseToStartRotate + 1.0f;
        for (int i = 0; i < std::abs(steps); ++i)
        {
            rotator->OnMouseMove(Vector2(static_cast<float>(Sign(static_cast<float>(steps))) * delta, 0.0f));
            ASSERT_EQ(rotator->GetState(), PlayerRotator::STATE_TURNING);
            ASSERT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_READY; }, 100));
        }
    }

    // Every cell holds a standing piece whose element it carries.
    void ExpectBoardFull()
    {
        for (int x = 0; x < field->GetWidth(); ++x)
            for (int y = 0; y < field->GetHeight(); ++y)
            {
                const Pointi cell(x, y);
                Fishka* fishka = PieceOn(cell);
                ASSERT_NE(fishka, nullptr) << x << ", " << y;
                EXPECT_EQ(fishka->GetMoveState(), Fishka::STANDING);
                EXPECT_EQ(field->GetElem(cell), fishka->GetElem()) << x << ", " << y;
            }
        EXPECT_EQ(CountPieces(), field->GetWidth() * field->GetHeight());
    }
    // The script: the hint's turn blows, flies, scores and refills; then a turn that makes
    // no group goes back and leaves the board as it was. watch runs after every frame; with
    // inGameEffects the game's own flights and banners run.
    void PlayScript(const std::function<void()>& watch, bool inGameEffects = false)
    {
        SeedRandom(11);
        MakeBoard(7, 7, BOARD_POS, inGameEffects);
        field->FillRandomNoGroups();
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                Place(Pointi(x, y), field->GetElem(Pointi(x, y)).GetCode());
        PlayerRotator* rotator = CursorRotator();
        // The board's own hint says where to turn, and how far.
        const RotationMove hint = field->FindHint();
        ASSERT_FALSE(hint.IsEmpty());
        ASSERT_NE(hint.GetSteps(), 0);

        Drag(rotator, hint.GetCentre(), hint.GetSteps());
        ASSERT_TRUE(rotator->TryRelease());
        EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
        ASSERT_TRUE(StepUntil([&] { return !field->IsIdle(); }, 100)) << "nothing blew";
        ASSERT_TRUE(StepUntil(
            [&] {
                watch();
                return IsSettled();
            },
            5000));
        EXPECT_GE(stats->GetTargetBlown(), 3);
        EXPECT_GE(stats->GetTargetScore(), FieldStats::ScoreForGroup(3));
        // The shown values catch up within the add-score time of the last credit.
        for (int i = 0; i * STEP <= g_gameLogic->GetConfig().AddScoreTime + STEP; ++i)
            Step();
        EXPECT_EQ(stats->GetShownScore(), stats->GetTargetScore());
        EXPECT_EQ(stats->GetShownBlown(), static_cast<float>(stats->GetTargetBlown()));
        ExpectBoardFull();

        Pointi centre;
        ASSERT_TRUE(FindFruitlessTurn(centre));
        FieldElem before[7][7];
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                before[x][y] = field->GetElem(Pointi(x, y));
        const int score = stats->GetTargetScore();
        Drag(rotator, centre, 1);
        ASSERT_FALSE(rotator->TryRelease());
        rotator->RotateBack();
        ASSERT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_DETACHED; }, 100));
        ASSERT_TRUE(RunUntilSettled());
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                EXPECT_EQ(field->GetElem(Pointi(x, y)), before[x][y]) << x << ", " << y;
        ExpectBoardFull();
        EXPECT_EQ(stats->GetTargetScore(), score);
    }
};

TEST_F(PieceTurnTest, AScriptedTurnBlowsRefillsAndAFruitlessTurnGoesBack)
{
    PlayScript([] {});
    EXPECT_GT(scene->outlines, 0) << "the group was shown after the step";
    EXPECT_GT(scene->flights, 0);
    EXPECT_EQ(scene->pigTold, scene->flights);
    EXPECT_FALSE(scene->banners.empty());
    EXPECT_EQ(scene->shownScore, stats->GetTargetScore());
}

// The same with the game's own flights, effects and banners.
TEST_F(PieceTurnTest, TheInGameEffectsFlyThePiecesToThePig)
{
    bool flew = false;
    bool banner = false;
    PlayScript(
        [&] {
            for (Obj* obj : container)
            {
                flew = flew || dynamic_cast<ParabolicMover*>(obj);
                banner = banner || dynamic_cast<GroupScoreObj*>(obj);
            }
        },
        true);
    EXPECT_TRUE(flew);
    EXPECT_TRUE(banner);
}
} // namespace
