/*
 * Checks the turning of the six pieces around a centre, the search for a hint and the filling of
 * the board. A RotationMove collects the ring of its centre, finds the run of occupied slots and
 * cycles it; CheckMove tries such a move on a board and restores the cells, and FindHint runs that
 * test over centres and steps and keeps its last result. FillRandomNoGroups relies on the same
 * idea, since a filled board must offer at least one move. Random boards are seeded, and scripted
 * numbers fix the order of draws where it matters.
 */
#include "BoardSuite.h"

#include "base/FormattedException.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class FieldHint : public BoardSuite
{
};
class FieldRefill : public BoardSuite
{
};
} // namespace

namespace
{
// Compares code and kind of each cell. The size comes from a, so b must not be smaller: GetElem
// throws outside the grid.
bool SameCells(const Field& a, const Field& b)
{
    for (int x = 0; x < a.GetWidth(); ++x)
        for (int y = 0; y < a.GetHeight(); ++y)
            if (!(a.GetElem(Pointi(x, y)) == b.GetElem(Pointi(x, y))))
                return false;
    return true;
}

// Codes start at 1 because 0 is the code of an empty cell.
std::vector<int> Colours(int n)
{
    std::vector<int> colours;
    for (int code = 1; code <= n; ++code)
        colours.push_back(code);
    return colours;
}

// Stricter than having no groups, as a single pair already fails. IsValidCell has to be asked
// about c + d before GetElem, because a neighbour of a border cell can lie outside the grid, where
// GetElem throws.
bool NoNeighboursAlike(const Field& f)
{
    for (int x = 0; x < f.GetWidth(); ++x)
        for (int y = 0; y < f.GetHeight(); ++y)
            for (const Pointi& d : NEIGHBOURS)
            {
                const Pointi c(x, y);
                if (f.IsValidCell(c) && f.IsValidCell(c + d) && f.GetElem(c).GetCode() == f.GetElem(c + d).GetCode())
                    return false;
            }
    return true;
}
} // namespace

// The search goes to the first empty slot and takes the next run after it, around the end if need
// be. In "110110" slot 2 is empty, so the run is 3 and 4, and the pieces in 0 and 1 stay out of
// the turn. In "100001" slot 1 is empty, and the run starts at 5 and wraps to 0. A full ring has
// no such slot and counts from 0.
TEST(RotationRing, RunStartsAfterTheFirstEmptySlot)
{
    struct Case
    {
        const char* slots;
        int start, count;
    } cases[] = {
        {"111000", 0, 3}, {"110110", 3, 2}, {"111111", 0, 6}, {"000000", 0, 0},
        {"100001", 5, 2}, {"011111", 1, 5}, {"000100", 3, 1}, {"101010", 2, 1},
    };
    for (const Case& c : cases)
    {
        bool occupied[6];
        for (int d = 0; d < 6; ++d)
            occupied[d] = c.slots[d] == '1';
        // Start values that no case expects for both results, so an output that is never written
        // is noticed.
        HexDir start(4);
        int count = -1;
        FindRingRun(occupied, start, count);
        EXPECT_EQ(start.Get(), c.start) << c.slots;
        EXPECT_EQ(count, c.count) << c.slots;
    }
}

TEST(RotationRing, CollectsOccupiedBoardCellsOnly)
{
    int mask[9] = {1, 1, 1, 1, 1, 1, 1, 1, 0}; // (2, 2) is off the board
    Field f(3, 3, mask);
    FillBase(f);
    f.SetElem(Pointi(2, 1), FieldElem(ELEM_EMPTY, EXTRA_NONE)); // slot 0 of (1, 1)
    f.SetElem(Pointi(1, 0), FieldElem(ELEM_HELD, EXTRA_NONE));  // slot 4 still counts
    FieldElem ring[6];
    HexDir start;
    int count = 0;
    CollectRotationRing(f, Pointi(1, 1), ring, start, count);
    // Slots: 0 empty, 1 (1,2), 2 (0,2), 3 (0,1), 4 (1,0) held, 5 (2,0).
    EXPECT_EQ(start.Get(), 1);
    EXPECT_EQ(count, 5);
    // The ring is stored from the start of the run, not by slot number: with start 1, slot 4 is at
    // index 3 and slot 5 at index 4.
    EXPECT_EQ(ring[3].GetCode(), ELEM_HELD);
    EXPECT_EQ(ring[4], f.GetElem(Pointi(2, 0)));
    // At the corner only slots 0 and 1, the cells (1, 0) and (0, 1), lie on the grid. Slots
    // outside count as empty, and the search must not read them.
    CollectRotationRing(f, Pointi(0, 0), ring, start, count);
    EXPECT_EQ(start.Get(), 0);
    EXPECT_EQ(count, 2);
}

TEST(RotationMove, ApplyToCyclesTheArcAndLeavesGapsAlone)
{
    Field f(3, 3, nullptr);
    FillBase(f);
    // Around (1, 1): slots 0, 1, 2 hold 1, 2, 3; the others are empty.
    const Pointi centre(1, 1);
    for (int d = 0; d < 6; ++d)
        f.SetElem(centre + NEIGHBOURS[d], FieldElem(d < 3 ? d + 1 : 0, EXTRA_NONE));
    // One step moves each piece to the next slot, and the last of the arc goes round to its start:
    // 1, 2, 3 becomes 3, 1, 2. The cycle has the length of the run, not six, so the gap stays
    // where it is.
    RotationMove move(centre, 1);
    ASSERT_TRUE(move.ApplyTo(f));
    const int expected[6] = {3, 1, 2, 0, 0, 0};
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(f.GetElem(centre + NEIGHBOURS[d]).GetCode(), expected[d]) << d;
    EXPECT_EQ(move.GetCount(), 3);
}

TEST(RotationMove, EquivalentStepsGiveTheSameBoardAndBlockedRingsNeverTurn)
{
    Field a(4, 4, nullptr);
    // Sixteen different codes, so a piece in the wrong place cannot be hidden by an equal one.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            a.SetElem(Pointi(x, y), FieldElem(1 + x * 4 + y, EXTRA_NONE));
    Field b(a);
    // On a full ring steps count modulo six, and 4 - 6 = -2.
    RotationMove four(Pointi(1, 1), 4), minusTwo(Pointi(1, 1), -2);
    ASSERT_TRUE(four.ApplyTo(a));
    ASSERT_TRUE(minusTwo.ApplyTo(b));
    EXPECT_TRUE(SameCells(a, b));
    a.SetElem(Pointi(1, 2), FieldElem(7, EXTRA_BLOCKED));
    Field before(a);
    // Even 0 steps are refused: one blocked piece in the ring, here in slot 1, rules out the move
    // as a whole, and the board must not be half changed.
    for (int steps : {-3, -1, 0, 1, 2})
        EXPECT_FALSE(RotationMove(Pointi(1, 1), steps).ApplyTo(a));
    EXPECT_TRUE(SameCells(a, before));
    EXPECT_FALSE(RotationMove(Pointi(4, 1), 1).ApplyTo(a));
}

TEST(RotationMove, EvaluateNormalisesStepsAndNamesThePieceBroughtIn)
{
    Field f(5, 5, nullptr);
    FillBase(f);
    // A pair of 5 below (2, 3); the 5 in slot 3 of (2, 2) completes it when it moves to slot 1.
    f.SetElem(Pointi(2, 4), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(1, 4), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(1, 2), FieldElem(5, EXTRA_NONE));
    Field before(f);
    // Slot 3 plus 4 is 7, which is slot 1 again, the same as 3 - 2. Both spellings must therefore
    // come out as -2, and the piece direction is the slot it leaves, not the one it reaches.
    for (int steps : {4, -2})
    {
        RotationMove move(Pointi(2, 2), steps);
        ASSERT_TRUE(f.CheckMove(move)) << steps;
        EXPECT_EQ(move.GetSteps(), -2);
        EXPECT_EQ(move.GetPieceDir(), 3);
        EXPECT_TRUE(SameCells(f, before)) << "the test leaves the board as it was";
    }
    RotationMove none(Pointi(2, 2), 1);
    EXPECT_FALSE(f.CheckMove(none));
    RotationMove still(Pointi(2, 2), 0);
    EXPECT_FALSE(f.CheckMove(still)) << "steps 0 passes only on a board that already has a group";
}

// The rotator set in the field turns by the same steps as the tested move. At (4, 4) two steps
// back bring the 5 from (3, 4) to (4, 5), beside the pair in row 6. At (2, 2) it is only two steps
// away from (1, 1), so their rings share cells and it stays still.
TEST(RotationMove, SecondRotatorTurnsWithTheFirstWhenFarEnough)
{
    Field f(7, 7, nullptr);
    FillBase(f);
    // A move around (4, 4) makes the group; the tested centre (1, 1) does not.
    f.SetElem(Pointi(4, 6), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(3, 6), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(3, 4), FieldElem(5, EXTRA_NONE));
    Field before(f);
    RotationMove move(Pointi(1, 1), -2);
    EXPECT_FALSE(f.CheckMove(move));
    f.SetRotatorCell(Pointi(4, 4));
    RotationMove both(Pointi(1, 1), -2);
    EXPECT_TRUE(f.CheckMove(both));
    EXPECT_TRUE(SameCells(f, before));
    f.SetRotatorCell(Pointi(2, 2)); // too near: it does not turn
    RotationMove near(Pointi(1, 1), -2);
    EXPECT_FALSE(f.CheckMove(near));
}

TEST_F(FieldHint, EverySuccessfulMoveMakesAGroupWithNormalisedSteps)
{
    // Random boards: a passing move, turned as the player's rotator turns it, makes a group.
    SeedRandom(7);
    for (int board = 0; board < 20; ++board)
    {
        BoardWorld world(6, 6);
        Field& f = *world.field;
        world.Level().FishkaColors = {1, 2, 3, 4};
        f.FillRandomNoGroups();
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y)
                for (int steps : {-3, -2, -1, 1, 2})
                {
                    RotationMove move(Pointi(x, y), steps);
                    if (!f.CheckMove(move))
                        continue;
                    if (move.GetCount() < 6)
                    {
                        // The place of the brought piece within the run; adding 6 keeps it from
                        // going negative, so start 5 and slot 0 give 1. Adding the steps must stay
                        // inside the run, so the piece never jumps the gap. In a run of 3 the last
                        // piece, at place 2, gets -2 and not the equivalent 1.
                        const int k = (move.GetPieceDir() - move.GetStart().Get() + 6) % 6;
                        EXPECT_GE(k + move.GetSteps(), 0);
                        EXPECT_LT(k + move.GetSteps(), move.GetCount());
                    }
                    else
                    {
                        EXPECT_GE(move.GetSteps(), -3);
                        EXPECT_LE(move.GetSteps(), 2);
                    }
                    // The turn is made on a copy, since f has to keep the board for the remaining
                    // centres and steps.
                    Field turned(f);
                    RotationMove normalised(move.GetCentre(), move.GetSteps());
                    ASSERT_TRUE(normalised.ApplyTo(turned));
                    EXPECT_TRUE(turned.HasGroups());
                    // Read from f, which has not been turned: the direction names where the piece
                    // stands before the move.
                    const Pointi brought = move.GetCentre() + NEIGHBOURS[move.GetPieceDir()];
                    EXPECT_TRUE(IsColorElem(f.GetElem(brought).GetCode()));
                }
    }
}

TEST_F(FieldHint, ProbesFirstThenScansColumnByColumn)
{
    Field f(5, 5, nullptr);
    FillBase(f);
    f.SetElem(Pointi(2, 4), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(1, 4), FieldElem(5, EXTRA_NONE));
    f.SetElem(Pointi(1, 2), FieldElem(5, EXTRA_NONE));
    {
        // The probes draw the row before the column; the first lands on (2, 2).
        ScriptedRandom random({{2, 5}, {2, 5}});
        // A reference to the hint the field itself keeps, which the second call below checks again
        // and returns.
        RotationMove& hint = f.FindHint();
        ASSERT_FALSE(hint.IsEmpty());
        // Steps -1 already brings the 5 of slot 3 next to the pair.
        EXPECT_EQ(hint.GetCentre(), Pointi(2, 2));
        // Small turns are tried first. Going from slot 3 to slot 2, the cell (1, 3), the piece
        // already touches (1, 4), so -2 is not reached although it would work too.
        EXPECT_EQ(hint.GetSteps(), -1);
        EXPECT_EQ(hint.GetPieceDir(), 3);
        EXPECT_EQ(random.used, 2);
    }
    // Cached and still good: no new draws.
    ScriptedRandom random;
    EXPECT_EQ(f.FindHint().GetCentre(), Pointi(2, 2));
    EXPECT_EQ(random.used, 0);
}

TEST_F(FieldHint, StaleCachedHintIsNotHandedOut)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    f.FillRandomNoGroups();
    ASSERT_FALSE(f.FindHint().IsEmpty());
    // Blocked pieces land everywhere afterwards: no ring can turn any more.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            f.SetElem(Pointi(x, y), FieldElem(f.GetElem(Pointi(x, y)).GetCode(), EXTRA_BLOCKED));
    // The kept hint was good when it was found. FindHint has to test it again on the present board
    // and then, finding no other move, return an empty one.
    EXPECT_TRUE(f.FindHint().IsEmpty());
}

TEST_F(FieldRefill, FillsWithoutNeighboursAlikeAndWithAMove)
{
    const std::string text = ReadFileBytes(GAME_SOURCE_DIR "/data/field.cfg");
    ASSERT_FALSE(text.empty());
    // Has to outlive the table below, which holds a bare pointer to its mask.
    FieldConfig game(text, "field.cfg");
    struct Case
    {
        const char* name;
        int w, h;
        const int* mask;
        int colours;
    } cases[] = {
        {"4 by 4", 4, 4, nullptr, 4},
        {"game board", game.GetSize().x, game.GetSize().y, game.GetFieldMask(), 5},
        {"largest", 25, 25, nullptr, 6},
    };
    // Seeded once outside the loops, so the runs differ from each other but repeat from one
    // execution to the next.
    SeedRandom(11);
    for (const Case& c : cases)
        for (int run = 0; run < 5; ++run)
        {
            BoardWorld world(c.w, c.h, c.mask);
            Field& f = *world.field;
            // The colours are changed before the fill, which takes them from the level when it
            // starts.
            world.Level().FishkaColors.clear();
            for (int code = 1; code <= c.colours; ++code)
                world.Level().FishkaColors.push_back(code);
            f.FillRandomNoGroups();
            EXPECT_TRUE(NoNeighboursAlike(f)) << c.name;
            EXPECT_FALSE(f.HasGroups()) << c.name;
            EXPECT_FALSE(f.FindHint().IsEmpty()) << c.name;
            for (int x = 0; x < c.w; ++x)
                for (int y = 0; y < c.h; ++y)
                {
                    const int code = f.GetElem(Pointi(x, y)).GetCode();
                    if (f.IsValidCell(Pointi(x, y)))
                        EXPECT_TRUE(code >= 1 && code <= c.colours) << c.name;
                    else
                        EXPECT_EQ(code, 0) << c.name;
                }
        }
}

TEST_F(FieldRefill, UncheckedFillTakesTheLevelsColoursOnBoardCellsOnly)
{
    // Three entries per column put the holes at (0, 2) and (2, 0).
    const int mask[] = {1, 1, 0, 1, 1, 1, 0, 1, 1};
    BoardWorld world(3, 3, mask);
    Field& f = *world.field;
    world.Level().FishkaColors = {4, 7};
    f.FillRandomUnchecked();
    EXPECT_EQ(f.GetColors(), (std::vector<int>{4, 7}));
    std::set<int> seen;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            const FieldElem e = f.GetElem(Pointi(x, y));
            EXPECT_EQ(e.GetKind(), EXTRA_NONE);
            if (f.IsValidCell(Pointi(x, y)))
                seen.insert(e.GetCode());
            else
                EXPECT_EQ(e.GetCode(), ELEM_EMPTY);
        }
    // Equality checks both ways: no foreign colour was used and neither of the two was left out.
    EXPECT_EQ(seen, (std::set<int>{4, 7}));
}

TEST_F(FieldRefill, PiecesAreCountedAndOneOfAColourTurnsOnecolored)
{
    BoardWorld world(3, 3);
    Field& f = *world.field;
    // Colour 1 is at (0, 0), (0, 2), (1, 1) and (2, 0). The first becomes a bomb yet still counts
    // as colour 1.
    world.SetCodes({{1, 2, 1}, {2, 1, 3}, {1, 3, 2}});
    world.PlacePieces();
    world.PieceAt(Pointi(0, 0))->SetKind(EXTRA_BOMB);
    EXPECT_EQ(f.CountFishkas(), 9);
    EXPECT_EQ(f.CountFishkasOfColor(1), 4);
    EXPECT_EQ(f.CountFishkasOfColor(3), 2);
    EXPECT_EQ(f.CountFishkasOfColor(5), 0);

    // The bomb of colour 1 is not plain, so one of the other three takes the kind.
    f.MakeRandomOnecolored(1);
    EXPECT_EQ(f.CountFishkasOfKind(EXTRA_ONECOLORED), 1);
    for (Fishka* p : world.Pieces())
        if (p->GetKind() == EXTRA_ONECOLORED)
        {
            EXPECT_EQ(p->GetCode(), 1);
            // The kind is stored twice, in the piece and in its cell, and both must change
            // together, because the group search reads only cells.
            EXPECT_EQ(f.GetElem(f.GetCellAt(p->GetPos(), Field::CELL_RADIUS)).GetKind(), EXTRA_ONECOLORED);
        }
    // No piece has colour 5, so the request must pass without effect.
    f.MakeRandomOnecolored(5);
    EXPECT_EQ(f.CountFishkasOfKind(EXTRA_ONECOLORED), 1);

    Field bare(3, 3, nullptr);
    EXPECT_EQ(bare.CountFishkas(), 0);
    EXPECT_EQ(bare.GetScore(), 0);
    EXPECT_EQ(f.GetScore(), world.Stats().GetShownScore());
}

// Three pieces give 30, and each further one adds 10 more than the one before: 10, 20, 30, 40, so
// seven give 130. The combo factor grows by 0.5, 1 and 1.5 after the first, from 1 to 4.
TEST(FieldScoring, FlatGroupScoresAndComboFactors)
{
    const Field f(3, 3, nullptr); // groups blow from 3 pieces
    const int scores[][2] = {{2, 0}, {3, 30}, {4, 40}, {5, 60}, {6, 90}, {7, 130}};
    for (const auto& [size, score] : scores)
        EXPECT_EQ(f.GetScoreForGroup(size), score) << size;
    const float factors[][2] = {{0, 0.0f}, {1, 1.0f}, {2, 1.5f}, {3, 2.5f}, {4, 4.0f}};
    for (const auto& [n, factor] : factors)
        EXPECT_FLOAT_EQ(Field::GetComboCoeff(int(n)), factor) << n;
}

// Cells such as (0, 0), (1, 0) and (0, 1) all touch each other, so two colours can never fill a
// board without like neighbours. A single cell has enough colours but no ring to turn, so no board
// with a move exists. Both must end in an error rather than an endless search.
TEST_F(FieldRefill, TooFewColoursOrNoPossibleMoveIsAConfigurationError)
{
    struct Case
    {
        int w, h;
        std::vector<int> colours;
        const char* message;
    } cases[] = {
        {4, 4, {1, 2}, "Too few colours"},
        {4, 4, {3}, "Too few colours"},
        {1, 1, {1, 2, 3, 4}, "No board with a move"},
    };
    for (const Case& c : cases)
    {
        BoardWorld world(c.w, c.h);
        world.Level().FishkaColors = c.colours;
        try
        {
            world.field->FillRandomNoGroups();
            ADD_FAILURE() << c.message;
        }
        catch (const FormattedException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("FishkaColors"), std::string::npos) << e.what();
        }
    }
}

TEST_F(FieldRefill, CreateFishkasDropsEveryPieceFromNineRowsUp)
{
    const int mask[] = {1, 1, 0, 1, 1, 1, 1, 1, 1};
    BoardWorld world(3, 3, mask);
    Field& f = *world.field;
    world.Level().FishkaColors = {1, 2, 3, 4};
    f.FillRandomNoGroups();
    // CreateFishkas empties the cells while their pieces fall, so the layout is kept here to
    // compare with the landed board.
    Field filled(f);
    f.CreateFishkas();
    EXPECT_EQ(world.NumPieces(), 8);
    EXPECT_EQ(f.GetState(), Field::STATE_CASCADE);
    Fishka* p = world.LastCreated();
    // Pieces are made column by column, which makes (2, 2) the last. Its start is nine rows above,
    // at row -7, so GetCellPos must accept rows outside the grid.
    EXPECT_EQ(p->GetPos(), f.GetCellPos(Pointi(2, 2 - 9)));
    EXPECT_EQ(p->GetFallTarget(), f.GetCellPos(Pointi(2, 2)));
    EXPECT_TRUE(p->IsFastFall());
    EXPECT_EQ(f.GetElem(Pointi(2, 2)), FieldElem());
    ASSERT_TRUE(world.RunUntilLanded());
    EXPECT_TRUE(SameCells(f, filled));
}

namespace
{
// The hint search written the plain way: every try on a whole copy of the board.
Pointi PlainHintSearch(const Field& f, int& steps)
{
    // Step 0 comes first, so a board that already has a group passes at the first centre whose
    // ring can turn.
    const int order[] = {0, -1, 1, -2, 2, -3};
    auto passes = [&](const Pointi& cell) {
        for (int s : order)
        {
            Field copy(f);
            RotationMove move(cell, s);
            FieldGroups groups;
            if (!move.ApplyTo(copy))
                continue;
            copy.FindGroupsWithOnecolored(groups);
            if (!groups.empty())
            {
                steps = s;
                return true;
            }
        }
        return false;
    };
    for (int probe = 0; probe < 3; ++probe)
    {
        // Two statements keep the row before the column; as arguments of one call their order
        // would be up to the compiler.
        const int y = IntRandom(f.GetHeight());
        const int x = IntRandom(f.GetWidth());
        if (f.IsValidCell(Pointi(x, y)) && passes(Pointi(x, y)))
            return Pointi(x, y);
    }
    for (int x = 0; x < f.GetWidth(); ++x)
        for (int y = 0; y < f.GetHeight(); ++y)
            if (f.IsValidCell(Pointi(x, y)) && passes(Pointi(x, y)))
                return Pointi(x, y);
    return INVALID_POINT;
}
} // namespace

TEST_F(FieldHint, FindsTheSameMoveAsAPlainSearch)
{
    SeedRandom(21);
    for (int board = 0; board < 60; ++board)
    {
        // Widths run from 5 to 8 and colours from 4 to 8. Board 7, for example, is 8 wide with 6
        // colours.
        BoardWorld world(5 + board % 4, 6);
        world.Level().FishkaColors = Colours(4 + board % 5);
        world.field->FillRandomNoGroups();
        // A board of the same cells with nothing cached.
        Field f(world.field->GetWidth(), world.field->GetHeight(), nullptr);
        for (int x = 0; x < f.GetWidth(); ++x)
            for (int y = 0; y < f.GetHeight(); ++y)
                f.SetElem(Pointi(x, y), world.field->GetElem(Pointi(x, y)));
        // Some boards carry blocked and held pieces, some a group already, some no move at all.
        for (int i = 0; i < board % 7; ++i)
        {
            const Pointi cell(IntRandom(f.GetWidth()), IntRandom(f.GetHeight()));
            const FieldElem e = f.GetElem(cell);
            // The index picks the change: 0 sets colour 1, 1 blocks the piece, 2 makes the cell
            // held, 3 makes it a plain piece of its own code, 4 blocks a piece of colour 1 and 5
            // is held again.
            f.SetElem(cell, i % 3 == 2 ? FieldElem(ELEM_HELD, 0)
                                       : FieldElem(i % 2 ? e.GetCode() : 1, i % 3 ? EXTRA_BLOCKED : EXTRA_NONE));
        }
        const unsigned seed = 100 + board;
        // The same seed is set before each search so that both draw the same three probes.
        SeedRandom(seed);
        int plainSteps = 0;
        const Pointi plain = PlainHintSearch(f, plainSteps);
        SeedRandom(seed);
        RotationMove hint = f.FindHint();
        ASSERT_EQ(hint.IsEmpty(), plain == INVALID_POINT) << "board " << board;
        if (hint.IsEmpty())
            continue;
        EXPECT_EQ(hint.GetCentre(), plain) << "board " << board;
        RotationMove expected(plain, plainSteps);
        // CheckMove normalises the steps of the plain result, which may be spelled differently: in
        // a run of 3, 1 and -2 are the same turn. Only then can steps and piece direction be
        // compared.
        ASSERT_TRUE(f.CheckMove(expected));
        EXPECT_EQ(hint.GetSteps(), expected.GetSteps()) << "board " << board;
        EXPECT_EQ(hint.GetPieceDir(), expected.GetPieceDir()) << "board " << board;
    }
}
