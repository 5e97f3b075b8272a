/*
 * Runs whole boards in small time steps and checks when they change state, when they blow and
 * which sounds and ring changes follow. A test builds a BoardWorld, sets cells and places pieces
 * to match, then moves time on in one of two ways: through the world, where the pieces move too,
 * or through Field::Update alone, which leaves the pieces as they are. Cells have to be set before
 * the pieces are placed, because a placed piece takes its element from the cell. The test of many
 * turns compares cells and pieces after every round, so a mismatch shows up in the round that
 * caused it.
 */
#include "BoardSuite.h"

#include <gtest/gtest.h>

namespace
{
class FieldUpdate : public BoardSuite
{
};

// 1/64 s: exact in binary, so a 0.1 s timer runs out in frame 7 and a 0.5 s one in frame 33.
constexpr float STEP = 1.0f / 64.0f;

// Every board cell holds one standing piece that carries the cell's element; no group stands.
void ExpectAtRest(BoardWorld& world)
{
    Field& f = *world.field;
    int cells = 0;
    for (int x = 0; x < f.GetWidth(); ++x)
    {
        // A count above 0 would mean the column still waits for a blown piece to leave its cell.
        EXPECT_EQ(f.GetBlownInColumn(x), 0);
        for (int y = 0; y < f.GetHeight(); ++y)
        {
            const Pointi cell(x, y);
            // Cells outside the mask hold no piece, so they must stay out of the count that is
            // compared with the number of pieces.
            if (!f.IsValidCell(cell))
                continue;
            ++cells;
            const FieldElem e = f.GetElem(cell);
            EXPECT_TRUE(e.GetCode() >= 1 && e.GetCode() <= ELEM_GOLDEN) << x << "," << y << " holds " << e.GetCode();
            const Fishka* p = world.PieceAt(cell);
            // A failed ASSERT leaves only this helper, not the test that called it, so a caller
            // that loops has to look at HasFailure itself.
            ASSERT_NE(p, nullptr) << x << "," << y;
            EXPECT_EQ(p->GetElem(), e) << x << "," << y;
        }
    }
    // Each cell has already been matched to a piece, so a higher number here means a stray piece,
    // either off the board or doubled on a cell.
    EXPECT_EQ(world.NumPieces(), cells);
    EXPECT_FALSE(f.HasGroups());
}
} // namespace

TEST_F(FieldUpdate, RefillLandsThenAddsStartingBombsHalfASecondApart)
{
    BoardWorld world(5, 5);
    Field& f = *world.field;
    world.Level().NumBombsAtBeginning = 2;
    f.FillRandomNoGroups();
    f.CreateFishkas();
    world.Cursor().Show();
    // Takes one flight number so that the counter has moved on; the check for 0 at the end then
    // shows that the board reset it.
    world.NextFlightNumber();
    // The frames below count from the one in which the last piece lands.
    int landed = 0;
    // The limit of 1000 frames ends the loop if a piece never lands; the timeline checks then fail
    // instead of the test hanging.
    while (!world.AllStanding() && landed < 1000)
    {
        world.Frame(STEP);
        ++landed;
    }
    // The cascade ends when the 0.1 s timer runs out in frame 7, and seven frames later, in 14,
    // the first bomb comes. Each 0.5 s wait takes 33 frames, so the second bomb comes in 14 + 33 =
    // 47 and the board goes idle in 47 + 33 = 80. The rows come in pairs, the last frame before a
    // change and the frame of the change.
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
    // Starts at 1 because the last step of the landing loop already was the first frame of the
    // count.
    int frame = 1;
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
    EXPECT_EQ(world.NextFlightNumber(), 0) << "the flights count from 0 again";
    EXPECT_TRUE(world.Cursor().IsShown()) << "nothing blew, so the ring stays";
}

TEST_F(FieldUpdate, BlowWaitsForPiecesToStand)
{
    // A falling piece holds up the blow only when the tuning flag asks for it, while a rotating
    // piece holds it up with either setting.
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
        BoardWorld world(4, 4);
        Tune().ExplodeOnlyWhenAllStanding = c.onlyWhenAllStanding;
        // The board is attached again after the flag is set, and the reference is taken only then,
        // so that f is the board made with this flag.
        world.AttachField();
        Field& f = *world.field;
        FillBase(f);
        // The base codes are 10 to 12 with no two neighbours alike, so these three fives are the
        // only group on the board.
        for (int y = 0; y < 3; ++y)
            f.SetElem(Pointi(0, y), FieldElem(5, EXTRA_NONE));
        world.PlacePieces();
        // The corner piece is not in the group, so its state alone decides between the cases.
        Fishka* other = world.PieceAt(Pointi(3, 3));
        if (c.otherState == FieldPiece::FALLING)
            other->FallTo(other->GetPos() + Vector2(0.0f, 60.0f), false);
        else if (c.otherState == FieldPiece::ROTATING)
            other->AttachToRotator(world.Cursor().GetId());
        world.Cursor().Show();
        // Only the board is updated, so the falling piece never lands during the loop. Ten frames
        // are about 0.16 s, enough for the 0.1 s timer to run out in frame 7.
        for (int frame = 0; frame < 10; ++frame)
            f.Update(STEP);
        EXPECT_EQ(f.GetState(), c.blows ? Field::STATE_CASCADE : Field::STATE_IDLE)
            << c.onlyWhenAllStanding << c.otherState;
        EXPECT_EQ(f.GetElem(Pointi(0, 0)).GetCode(), c.blows ? ELEM_BLOWN : 5);
        EXPECT_EQ(world.Cursor().IsShown(), !c.blows) << "a blow lets go of the ring";
    }
}

TEST_F(FieldUpdate, TurnThatMakesNoGroupEndsIdleWithoutAPostTurnPhase)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    FillBase(f);
    world.PlacePieces();
    // Reports a landing for a piece that has not moved, which ends a turn while the cells still
    // hold no group.
    f.OnFishkaLanded(world.PieceAt(Pointi(1, 1)));
    for (int frame = 0; frame < 8; ++frame)
    {
        // Set again before each update, so the -1 read afterwards comes from this very frame and
        // not from an earlier one. Eight frames cover the wait as well as frame 7, in which the
        // timer runs out.
        world.SetComboIndex(0);
        f.Update(STEP);
        EXPECT_EQ(f.GetState(), Field::STATE_IDLE);
        EXPECT_EQ(world.Stats().GetComboIndex(), -1) << "frame " << frame;
    }
}

TEST_F(FieldUpdate, HintTurnsBlowAndTheBoardStaysWholeThroughManyTurns)
{
    const std::string text = ReadFileBytes(GAME_SOURCE_DIR "/data/field.cfg");
    ASSERT_FALSE(text.empty());
    FieldConfig game(text, "field.cfg");
    BoardWorld world(game.GetSize().x, game.GetSize().y, game.GetFieldMask());
    Tune().NumBlownFishkasForBomb = 4;
    Tune().NumBlownFishkasForOneColored = 5;
    world.AttachField();
    Field& f = *world.field;
    world.Level().NumBombsAtBeginning = 1;
    world.Level().NumOnecoloredAtBeginning = 1;
    world.Level().ExtraBlockedMinTurns = 2;
    world.Level().ExtraBlockedMaxTurns = 4;
    world.Level().ExtraWhiteMinTurns = 3;
    world.Level().ExtraWhiteMaxTurns = 6;
    // Six colours: with fewer, new pieces join groups so often that one turn can cascade for minutes.
    world.Level().FishkaColors = {1, 2, 3, 4, 5, 6};
    // A fixed seed makes the 150 rounds draw the same pieces on every run, so a failing round can
    // be repeated.
    SeedRandom(3);
    int turns = 0;
    int refills = 0;
    for (int round = 0; round < 150; ++round)
    {
        if (round % 7 == 0)
            world.MakeGoldenDue();
        RotationMove hint = f.FindHint();
        // The first round has no pieces yet, and an empty hint means that no move is left; both
        // start from a fresh fill.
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
            // Checked before a frame runs, as the groups are gone once the board has settled.
            ASSERT_TRUE(f.HasGroups()) << "the hint's turn makes a group";
            ++turns;
        }
        ASSERT_TRUE(world.RunUntilIdle()) << "round " << round;
        ExpectAtRest(world);
        // Stops at the first bad round, because the later ones would only repeat its damage.
        if (HasFailure())
            break;
    }
    // Each round is either a turn or a refill, so over 100 turns in 150 rounds also means fewer
    // than 50 refills.
    EXPECT_GT(turns, 100);
    EXPECT_GT(f.GetExtraCount(EXTRA_BOMB) + f.GetExtraCount(EXTRA_ONECOLORED) + f.GetExtraCount(EXTRA_BLOCKED), 0);
    EXPECT_GE(refills, 1);
}

TEST_F(FieldUpdate, ShowGroupsOutlinesThePiecesAndSoundsOnce)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    FillBase(f);
    for (int y = 0; y < 3; ++y)
        f.SetElem(Pointi(0, y), FieldElem(5, EXTRA_NONE));
    world.PlacePieces();
    // Silence beforehand proves that the sound found later was started by ShowGroups.
    EXPECT_EQ(BoardWorld::Channel("balls_group.ogg"), 0u);
    f.ShowGroups();
    EXPECT_TRUE(world.PieceAt(Pointi(0, 1))->IsShaking());
    EXPECT_FALSE(world.PieceAt(Pointi(1, 1))->IsShaking());
    EXPECT_NE(BoardWorld::Channel("balls_group.ogg"), 0u);
}

TEST_F(FieldUpdate, BombTickingFollowsTheBombsOnTheBoard)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    const auto begin = [](Field& board) { board.BeginBombSound(); };
    const auto end = [](Field& board) { board.EndBombSound(); };
    const auto pause = [](Field& board) { board.PauseBombSound(); };
    const auto resume = [](Field& board) { board.ResumeBombSound(); };
    const auto reset = [](Field& board) { board.ResetBombSound(); };
    // Traced by the number of bombs: two begins make 2, one end leaves 1 and the ticking goes on.
    // Pausing silences it and resuming brings it back, as one bomb is left. The next end makes 0,
    // so resuming stays silent. A reset also drops the bomb begun after that, and the last resume
    // has nothing to play.
    struct Step
    {
        void (*call)(Field&);
        bool ticking;
    } steps[] = {
        {pause, false}, {begin, true},   {begin, true}, {end, true},    {pause, false},  {resume, true},
        {end, false},   {resume, false}, {begin, true}, {reset, false}, {resume, false},
    };
    HCHANNEL second = 0;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        steps[i].call(f);
        const HCHANNEL ticking = BoardWorld::Channel("bomb.ogg");
        EXPECT_EQ(ticking != 0, steps[i].ticking) << "step " << i;
        // Step 1 is the first begin; its channel is kept to compare with that of the second begin.
        if (i == 1)
            second = ticking;
        if (i == 2)
        {
            EXPECT_EQ(ticking, second) << "a second bomb does not restart the ticking";
        }
    }
}

TEST_F(FieldUpdate, WhiteModeChangesOnlyOnAChange)
{
    BoardWorld world(3, 3);
    Field& f = *world.field;
    world.PlacePieces();
    // The board starts unwhitened, so switching white off changes nothing, returns false and makes
    // no sound.
    EXPECT_FALSE(f.SetWhiteMode(false));
    EXPECT_EQ(BoardWorld::Channel("white_die.ogg"), 0u);
    EXPECT_TRUE(f.SetWhiteMode(true));
    EXPECT_TRUE(world.PieceAt(Pointi(2, 2))->IsWhite());
    const HCHANNEL first = BoardWorld::Channel("white_die.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(f.SetWhiteMode(false));
    EXPECT_FALSE(world.PieceAt(Pointi(2, 2))->IsWhite());
    EXPECT_NE(BoardWorld::Channel("white_die.ogg"), first) << "each change sounds anew";
}
