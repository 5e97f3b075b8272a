#include "FieldTestWorld.h"

#include <gtest/gtest.h>

namespace
{
// 1/64 s: exact in binary, so a 0.1 s timer runs out in frame 7 and a 0.5 s one in frame 33.
constexpr float STEP = 1.0f / 64.0f;

// Every board cell holds one standing piece that carries the cell's element; no group stands.
void ExpectAtRest(TestWorld& world)
{
    Field& f = *world.field;
    int cells = 0;
    for (int x = 0; x < f.GetWidth(); ++x)
    {
        EXPECT_EQ(f.GetBlownInColumn(x), 0);
        for (int y = 0; y < f.GetHeight(); ++y)
        {
            const Pointi cell(x, y);
            if (!f.IsValidCell(cell))
                continue;
            ++cells;
            const FieldElem e = f.GetElem(cell);
            EXPECT_TRUE(e.GetCode() >= 1 && e.GetCode() <= ELEM_GOLDEN) << x << "," << y << " holds " << e.GetCode();
            const TestPiece* p = world.PieceAt(cell);
            ASSERT_NE(p, nullptr) << x << "," << y;
            EXPECT_EQ(p->GetElem(), e) << x << "," << y;
        }
    }
    EXPECT_EQ(world.NumPieces(), cells);
    EXPECT_FALSE(f.HasGroups());
}
} // namespace

TEST(FieldUpdate, RefillLandsThenAddsStartingBombsHalfASecondApart)
{
    TestWorld world(5, 5);
    Field& f = *world.field;
    world.level.NumBombsAtBeginning = 2;
    f.FillRandomNoGroups();
    f.CreateFishkas();
    struct Expect
    {
        int frame;
        int state;
        int bombs;
    } timeline[] = {
        {6, Field::STATE_CASCADE, 0},    {7, Field::STATE_POST_TURN, 0},  {13, Field::STATE_POST_TURN, 0},
        {14, Field::STATE_POST_TURN, 1}, {46, Field::STATE_POST_TURN, 1}, {47, Field::STATE_POST_TURN, 2},
        {79, Field::STATE_POST_TURN, 2}, {80, Field::STATE_IDLE, 2},
    };
    int frame = 0;
    for (const Expect& e : timeline)
    {
        while (frame < e.frame)
        {
            world.Frame(STEP);
            ++frame;
        }
        EXPECT_EQ(f.GetState(), e.state) << "frame " << frame;
        EXPECT_EQ(f.CountFishkasOfKind(EXTRA_BOMB), e.bombs) << "frame " << frame;
    }
    EXPECT_EQ(world.flightResets, 1);
    EXPECT_EQ(world.detaches, 0);
}

TEST(FieldUpdate, BlowWaitsForPiecesToStand)
{
    struct Case
    {
        bool onlyWhenAllStanding;
        int otherState;
        bool blows;
    } cases[] = {
        {true, FieldPiece::FALLING, false},   {false, FieldPiece::FALLING, true}, {true, FieldPiece::ROTATING, false},
        {false, FieldPiece::ROTATING, false}, {true, FieldPiece::STANDING, true},
    };
    for (const Case& c : cases)
    {
        TestWorld world(4, 4);
        world.tuning.ExplodeOnlyWhenAllStanding = c.onlyWhenAllStanding;
        world.AttachField();
        Field& f = *world.field;
        FillBase(f);
        for (int y = 0; y < 3; ++y)
            f.SetElem(Pointi(0, y), FieldElem(5, EXTRA_NONE));
        world.PlacePieces();
        TestPiece* other = world.PieceAt(Pointi(3, 3));
        other->SetState(c.otherState);
        for (int frame = 0; frame < 10; ++frame)
            f.Update(STEP);
        EXPECT_EQ(f.GetState(), c.blows ? Field::STATE_CASCADE : Field::STATE_IDLE)
            << c.onlyWhenAllStanding << c.otherState;
        EXPECT_EQ(f.GetElem(Pointi(0, 0)).GetCode(), c.blows ? ELEM_BLOWN : 5);
        EXPECT_EQ(world.detaches, c.blows ? 1 : 0);
    }
}

TEST(FieldUpdate, TurnThatMakesNoGroupEndsIdleWithoutAPostTurnPhase)
{
    TestWorld world(4, 4);
    Field& f = *world.field;
    FillBase(f);
    world.PlacePieces();
    f.OnFishkaLanded(world.PieceAt(Pointi(1, 1)));
    for (int frame = 0; frame < 8; ++frame)
    {
        f.Update(STEP);
        EXPECT_EQ(f.GetState(), Field::STATE_IDLE);
    }
    EXPECT_EQ(world.comboResets, 8);
}

TEST(FieldUpdate, HintTurnsBlowAndTheBoardStaysWholeThroughManyTurns)
{
    std::string text;
    ASSERT_TRUE(ReadWholeFile(GAME_SOURCE_DIR "/data/field.cfg", text));
    FieldConfig game(text, "field.cfg");
    TestWorld world(game.GetSize().x, game.GetSize().y, game.GetFieldMask());
    Field& f = *world.field;
    world.level.NumBombsAtBeginning = 1;
    world.level.NumOnecoloredAtBeginning = 1;
    world.level.ExtraBlockedMinTurns = 2;
    world.level.ExtraBlockedMaxTurns = 4;
    world.level.ExtraWhiteMinTurns = 3;
    world.level.ExtraWhiteMaxTurns = 6;
    // Six colours: with fewer, new pieces join groups so often that one turn can cascade for minutes.
    world.level.FishkaColors = {1, 2, 3, 4, 5, 6};
    world.tuning.NumBlownFishkasForBomb = 4;
    world.tuning.NumBlownFishkasForOneColored = 5;
    SeedRandom(3);
    int turns = 0;
    int refills = 0;
    for (int round = 0; round < 150; ++round)
    {
        if (round % 7 == 0)
            world.goldenDue.push_back(true);
        RotationMove hint = f.FindHint();
        if (round == 0 || hint.IsEmpty())
        {
            world.ClearPieces();
            f.FillRandomNoGroups();
            f.CreateFishkas();
            ++refills;
        }
        else
        {
            world.Turn(hint.GetCentre(), hint.GetSteps());
            ASSERT_TRUE(f.HasGroups()) << "the hint's turn makes a group";
            ++turns;
        }
        ASSERT_TRUE(world.RunUntilIdle()) << "round " << round;
        ExpectAtRest(world);
        if (HasFailure())
            break;
    }
    EXPECT_GT(turns, 100);
    EXPECT_GT(f.GetExtraCount(EXTRA_BOMB) + f.GetExtraCount(EXTRA_ONECOLORED) + f.GetExtraCount(EXTRA_BLOCKED), 0);
    EXPECT_GE(refills, 1);
}

TEST(FieldUpdate, ShowGroupsOutlinesThePiecesAndSoundsOnce)
{
    TestWorld world(4, 4);
    Field& f = *world.field;
    FillBase(f);
    for (int y = 0; y < 3; ++y)
        f.SetElem(Pointi(0, y), FieldElem(5, EXTRA_NONE));
    world.PlacePieces();
    f.ShowGroups();
    EXPECT_EQ(world.PieceAt(Pointi(0, 1))->m_linksShown, 1);
    EXPECT_EQ(world.PieceAt(Pointi(1, 1))->m_linksShown, 0);
    EXPECT_EQ(world.played, std::vector<std::string>{"balls_group.ogg"});
}

TEST(FieldUpdate, BombTickingFollowsTheBombsOnTheBoard)
{
    TestWorld world(4, 4);
    Field& f = *world.field;
    f.PauseBombSound();
    f.BeginBombSound();
    f.BeginBombSound();
    f.EndBombSound();
    f.PauseBombSound();
    f.ResumeBombSound();
    f.EndBombSound();
    f.ResumeBombSound();
    f.BeginBombSound();
    f.ResetBombSound();
    f.ResumeBombSound();
    const std::vector<std::string> expected = {
        "stop bomb.ogg",      "bomb.ogg loop once", "bomb.ogg loop once", "stop bomb.ogg",
        "bomb.ogg loop once", "stop bomb.ogg",      "bomb.ogg loop once", "stop bomb.ogg",
    };
    EXPECT_EQ(world.played, expected);
}

TEST(FieldUpdate, WhiteModeChangesOnlyOnAChange)
{
    TestWorld world(3, 3);
    Field& f = *world.field;
    world.PlacePieces();
    EXPECT_FALSE(f.SetWhiteMode(false));
    EXPECT_TRUE(f.SetWhiteMode(true));
    EXPECT_TRUE(world.PieceAt(Pointi(2, 2))->m_white);
    EXPECT_TRUE(f.SetWhiteMode(false));
    EXPECT_FALSE(world.PieceAt(Pointi(2, 2))->m_white);
    EXPECT_EQ(world.played, (std::vector<std::string>{"white_die.ogg", "white_die.ogg"}));
}
