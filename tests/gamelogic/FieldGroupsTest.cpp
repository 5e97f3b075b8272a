/*
 * Checks how a board finds groups of equal pieces, marks them, launches them and accepts reports
 * that they have gone. Each scenario paints a few cells over a base pattern that has no groups of
 * its own, so whatever blows comes from the painted cells. The search tests compare group lists
 * exactly, while the blow tests call BlowGroups, which rewrites cell codes to markers, and then in
 * some cases LaunchBlownFishkas, which sets the matching pieces in motion. Tutorial callbacks pass
 * what they hear through globals, so a test has to reset those before it launches.
 */
#include "BoardSuite.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace
{
class FieldBlow : public BoardSuite
{
};
} // namespace

namespace
{
struct CellSet
{
    Pointi cell;
    int code;
    // The default lets a plain cell be written as {cell, code}. Lists of expected marks use the
    // same type, and there the kind is never read.
    int kind = EXTRA_NONE;
};

// Repaints the whole board before placing the sets, so anything set earlier is lost and a cell
// listed twice keeps its last entry. Unlisted cells hold 10, 11 or 12 by (x - y) mod 3, for
// example 11 at (2, 1), and some cases count on those codes.
void Apply(Field& f, const std::vector<CellSet>& sets)
{
    FillBase(f);
    for (const CellSet& s : sets)
        f.SetElem(s.cell, FieldElem(s.code, s.kind));
}

// Outlives a single test, so it is cleared before each use of RecordTutorial. It keeps calls in
// order, which lets a test check sequence as well as content.
std::vector<std::pair<int, bool>> g_tutorials;
bool RecordTutorial(int type, bool appeared)
{
    g_tutorials.push_back({type, appeared});
    return true;
}

// The board that the next tutorial call updates, once.
Field* g_boardToUpdate = nullptr;
bool UpdateAnotherBoard(int, bool)
{
    // The pointer is emptied before Update runs, so a further call during that update finds null
    // and cannot recurse. A null pointer afterwards also proves that the callback was reached.
    if (Field* board = std::exchange(g_boardToUpdate, nullptr))
        board->Update(1.0f);
    return true;
}
} // namespace

TEST(FieldGroups, SearchFindsGroupsInScanAndStackOrder)
{
    struct Case
    {
        const char* name;
        std::vector<CellSet> sets;
        // Order matters at both levels, that of the groups and that of the cells inside one. A
        // cell touches (x, y±1), (x±1, y), (x+1, y-1) and (x-1, y+1), which is why (2, 0) joins
        // (1, 1) in the branch case.
        FieldGroups expected;
    } cases[] = {
        {"two never blow", {{{0, 0}, 5}, {{0, 1}, 5}}, {}},
        {"a line", {{{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}}, {{{0, 0}, {0, 1}, {0, 2}}}},
        {"a branch pops last pushed first",
         {{{1, 1}, 5}, {{2, 1}, 5}, {{1, 2}, 5}, {{2, 0}, 5}},
         {{{1, 1}, {2, 0}, {1, 2}, {2, 1}}}},
        {"a bend across columns",
         {{{0, 1}, 5}, {{0, 2}, 5}, {{1, 2}, 5}, {{2, 1}, 5}, {{2, 2}, 5}},
         {{{0, 1}, {0, 2}, {1, 2}, {2, 1}, {2, 2}}}},
        {"groups in order of their first cells",
         {{{3, 0}, 6}, {{3, 1}, 6}, {{3, 2}, 6}, {{0, 1}, 5}, {{0, 2}, 5}, {{0, 3}, 5}},
         {{{0, 1}, {0, 2}, {0, 3}}, {{3, 0}, {3, 1}, {3, 2}}}},
        {"golden, held and marked cells never join",
         {{{0, 0}, 31},
          {{0, 1}, 31},
          {{0, 2}, 31},
          {{3, 0}, -3},
          {{3, 1}, -3},
          {{3, 2}, -3},
          {{1, 3}, -2},
          {{2, 3}, -2},
          {{3, 3}, -2}},
         {}},
    };
    for (const Case& c : cases)
    {
        Field f(4, 4, nullptr);
        Apply(f, c.sets);
        FieldGroups groups;
        f.FindGroups(groups);
        EXPECT_EQ(groups, c.expected) << c.name;
        // HasGroups has to agree with the full search, including on boards where the list comes
        // out empty.
        EXPECT_EQ(f.HasGroups(), !c.expected.empty()) << c.name;
    }
}

TEST(FieldGroups, OnlyMaskValueOneGroups)
{
    int mask[16];
    std::fill(std::begin(mask), std::end(mask), 1);
    // The index is x * 4 + y, so this is element 6.
    mask[1 * 4 + 2] = 2; // cell (1, 2) takes pieces but never groups
    Field f(4, 4, mask);
    // With (1, 2) out of play the five pieces fall apart into two pairs, (0, 1)-(0, 2) and (2,
    // 1)-(2, 2), each one short of a group.
    Apply(f, {{{0, 1}, 5}, {{0, 2}, 5}, {{1, 2}, 5}, {{2, 1}, 5}, {{2, 2}, 5}});
    EXPECT_FALSE(f.HasGroups());
    // Nor is it caught by a burst.
    f.SetElem(Pointi(0, 3), FieldElem(5, EXTRA_BOMB));
    // Column 0 now holds four 5s in a row with the bomb at (0, 3). Cell (1, 2) touches that bomb,
    // so only its mask value keeps it from being caught.
    f.SetElem(Pointi(0, 0), FieldElem(5, EXTRA_NONE));
    ASSERT_TRUE(f.BlowGroups());
    EXPECT_EQ(f.GetElem(Pointi(1, 2)).GetCode(), 5);
    EXPECT_EQ(f.GetElem(Pointi(0, 3)).GetCode(), ELEM_EXPLODED);
}

TEST(FieldGroups, OnecoloredPieceInAGroupAddsTheSmallGroupsOfItsColour)
{
    Field f(4, 4, nullptr);
    Apply(f, {{{0, 0}, 5}, {{0, 1}, 5, EXTRA_ONECOLORED}, {{0, 2}, 5}, {{3, 3}, 5}, {{2, 0}, 5}, {{3, 0}, 6}});
    FieldGroups groups;
    f.FindGroupsWithOnecolored(groups);
    // The single 5s at (2, 0) and (3, 3) come as groups of their own after the real one, in scan
    // order. The 6 at (3, 0) stays out although it touches (2, 0).
    const FieldGroups expected = {{{0, 0}, {0, 1}, {0, 2}}, {{2, 0}}, {{3, 3}}};
    EXPECT_EQ(groups, expected);
    // The vector still holds three groups here, so a size of 1 shows that the search replaces its
    // contents and that the plain search leaves the single pieces out.
    f.FindGroups(groups);
    EXPECT_EQ(groups.size(), 1u);
}

TEST(FieldGroups, LoneOnecoloredPieceMakesNoGroup)
{
    Field f(4, 4, nullptr);
    // The one-coloured piece is not part of a group of three, so it does not pull in the other 5.
    Apply(f, {{{0, 0}, 5, EXTRA_ONECOLORED}, {{3, 3}, 5}});
    FieldGroups groups;
    f.FindGroupsWithOnecolored(groups);
    EXPECT_TRUE(groups.empty());
}

TEST_F(FieldBlow, MarksFlightsBurstsAndSweeps)
{
    const int F = ELEM_BLOWN, B = ELEM_EXPLODED;
    struct Case
    {
        const char* name;
        std::vector<CellSet> sets;
        std::vector<CellSet> marked; // every other cell keeps its code
    } cases[] = {
        {"plain group flies", {{{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}}, {{{0, 0}, F}, {{0, 1}, F}, {{0, 2}, F}}},
        {"bomb in the group bursts it and its neighbours",
         {{{0, 0}, 5, EXTRA_BOMB}, {{0, 1}, 5}, {{0, 2}, 5}},
         {{{0, 0}, B}, {{0, 1}, B}, {{0, 2}, B}, {{1, 0}, B}}},
        {"bomb beside the group stays",
         {{{1, 0}, 11, EXTRA_BOMB}, {{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}},
         {{{0, 0}, F}, {{0, 1}, F}, {{0, 2}, F}}},
        {"two bombs side by side both burst",
         {{{0, 0}, 5, EXTRA_BOMB}, {{1, 0}, 11, EXTRA_BOMB}, {{0, 1}, 5}, {{0, 2}, 5}},
         {{{0, 0}, B}, {{0, 1}, B}, {{0, 2}, B}, {{1, 0}, B}, {{2, 0}, B}, {{1, 1}, B}}},
        {"one-coloured piece takes its colour everywhere",
         {{{0, 0}, 5}, {{0, 1}, 5, EXTRA_ONECOLORED}, {{0, 2}, 5}, {{3, 3}, 5}, {{2, 0}, 5}},
         {{{0, 0}, F}, {{0, 1}, F}, {{0, 2}, F}, {{3, 3}, F}, {{2, 0}, F}}},
        {"one-coloured piece caught in a burst still sweeps",
         {{{0, 0}, 5, EXTRA_BOMB}, {{0, 1}, 5}, {{0, 2}, 5}, {{1, 0}, 11, EXTRA_ONECOLORED}},
         {{{0, 0}, B}, {{0, 1}, B}, {{0, 2}, B}, {{1, 0}, B}, {{2, 1}, F}, {{3, 2}, F}, {{1, 3}, F}}},
        {"golden and held cells are never caught",
         {{{0, 0}, 5}, {{0, 1}, 5, EXTRA_BOMB}, {{0, 2}, 5}, {{1, 0}, 31, EXTRA_GOLDEN}, {{1, 1}, -3}},
         {{{0, 0}, B}, {{0, 1}, B}, {{0, 2}, B}}},
    };
    for (const Case& c : cases)
    {
        Field f(4, 4, nullptr);
        Apply(f, c.sets);
        // Blowing overwrites codes with markers, so the original codes must be copied first to
        // check the cells that should not change.
        Field before(f);
        ASSERT_TRUE(f.BlowGroups()) << c.name;
        // Flown and burst cells count alike. The case with two bombs side by side gives 3, 2, 1
        // and 0 for the four columns.
        int perColumn[4] = {};
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
            {
                int expected = before.GetElem(Pointi(x, y)).GetCode();
                for (const CellSet& m : c.marked)
                    if (m.cell == Pointi(x, y))
                    {
                        // For the one-coloured piece caught in a burst, the swept colour is 11,
                        // its own code. The marks at (2, 1), (3, 2) and (1, 3) are therefore base
                        // cells that no set painted.
                        expected = m.code;
                        ++perColumn[x];
                    }
                EXPECT_EQ(f.GetElem(Pointi(x, y)).GetCode(), expected) << c.name << " at " << x << "," << y;
            }
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(f.GetBlownInColumn(x), perColumn[x]) << c.name << " column " << x;
    }
}

TEST_F(FieldBlow, NothingToBlowChangesNothing)
{
    Field f(4, 4, nullptr);
    FillBase(f);
    EXPECT_FALSE(f.BlowGroups());
    EXPECT_EQ(f.GetBlownInColumn(0), 0);
}

TEST_F(FieldBlow, BigGroupsEarnOneExtraPieceEach)
{
    struct Case
    {
        std::vector<std::pair<int, int>> columns; // (column, colour), rows 0..size-1
        int size;
        int bombsBefore;
        // Four pieces earn nothing, five earn a bomb, and seven earn a one-coloured piece instead
        // of a bomb. Bombs stop at 2, both for three groups of five and for one such group on top
        // of four starting bombs.
        int bombs, onecolored;
    } cases[] = {
        {{{0, 5}}, 4, 0, 0, 0}, {{{0, 5}}, 5, 0, 1, 0}, {{{0, 5}}, 7, 0, 0, 1}, {{{0, 5}, {3, 6}, {6, 7}}, 5, 0, 2, 0},
        {{{0, 5}}, 5, 4, 2, 0},
    };
    for (const Case& c : cases)
    {
        BoardWorld world(7, 7);
        Field& f = *world.field;
        FillBase(f);
        // The columns used are 0, 3 and 6, which do not touch, so each stays a separate group.
        for (auto [x, colour] : c.columns)
            for (int y = 0; y < c.size; ++y)
                f.SetElem(Pointi(x, y), FieldElem(colour, EXTRA_NONE));
        // Has to be set before ApplyLevelProps, which carries it to the board.
        world.Level().NumBombsAtBeginning = c.bombsBefore;
        f.ApplyLevelProps();
        world.PlacePieces();
        ASSERT_TRUE(f.BlowGroups());
        EXPECT_EQ(f.GetBombsToAdd(), c.bombs) << c.size;
        EXPECT_EQ(f.GetOnecoloredToAdd(), c.onecolored) << c.size;
        // The statistics heard of every group at its size.
        int turnScore = 0;
        // Each group scores for its size and for its place in the combo. Three groups use combo
        // indices 0, 1 and 2, so the index ends at the group count minus one.
        for (int i = 0; i < (int)c.columns.size(); ++i)
            turnScore += FieldStats::ScoreForGroup(c.size) + FieldStats::ScoreForCombo(i);
        EXPECT_EQ(world.Stats().GetTurnScore(), turnScore) << c.size;
        EXPECT_EQ(world.Stats().GetComboIndex(), (int)c.columns.size() - 1) << c.size;
    }
}

TEST_F(FieldBlow, LaunchGoesDownTheScreenAndRaisesTheWave)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    Apply(f, {{{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}, {{3, 0}, 6}, {{3, 1}, 6}, {{3, 2}, 6}, {{1, 1}, 7, EXTRA_BOMB}});
    world.PlacePieces();
    g_tutorials.clear();
    f.SetTutorialCallback(RecordTutorial);
    ASSERT_TRUE(f.BlowGroups());
    f.LaunchBlownFishkas();
    // Screen y: (0,0) 0, (0,1) 60, (3,0) 90, (0,2) 120, (3,1) 150, (3,2) 210.
    const std::pair<Pointi, float> order[] = {{{0, 0}, 0.0f},  {{0, 1}, 0.05f}, {{3, 0}, 0.1f},
                                              {{0, 2}, 0.15f}, {{3, 1}, 0.2f},  {{3, 2}, 0.25f}};
    // Screen y is 60 * y + 30 * x, so (3, 0) at 90 falls between (0, 1) and (0, 2). The delay
    // grows by 0.05 per place in that order, not by distance, and both groups share one sequence.
    for (auto [cell, delay] : order)
    {
        Fishka* p = world.PieceOn(cell);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetMoveState(), FieldPiece::BLOWING);
        EXPECT_NEAR(p->GetBlowDelay(), delay, 1e-5f) << cell.x << "," << cell.y;
        EXPECT_FALSE(p->IsExploding());
        EXPECT_FLOAT_EQ(p->GetPitch(), Fishka::GetPitchTable()[0]);
    }
    EXPECT_NE(BoardWorld::Channel("ball_fly.ogg"), 0u);
    // The bomb at (1, 1) touches a group but belongs to none, so no special piece was launched and
    // nothing is reported.
    EXPECT_TRUE(g_tutorials.empty());
}

TEST_F(FieldBlow, UnclickedGoldenPieceIsLostOnlyInTheFirstWave)
{
    for (int wave = 0; wave < 2; ++wave)
    {
        BoardWorld world(4, 4);
        Field& f = *world.field;
        Apply(f, {{{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}, {{3, 3}, 31, EXTRA_GOLDEN}});
        world.PlacePieces();
        // Only the cell changes; the golden piece itself still stands there. Both waves must leave
        // it standing.
        f.SetElem(Pointi(3, 3), FieldElem(ELEM_HELD, EXTRA_NONE)); // carried by a rotator
        if (wave == 1)
        {
            // A first launch makes the next one the second wave of the cascade.
            f.SetElem(Pointi(3, 0), FieldElem(ELEM_BLOWN, EXTRA_NONE));
            f.LaunchBlownFishkas();
            // Puts back the base code of (3, 0), so the marker from the first launch is not
            // launched again.
            f.SetElem(Pointi(3, 0), FieldElem(10, EXTRA_NONE));
        }
        // A golden piece that fell in after the first wave.
        f.SetElem(Pointi(2, 2), FieldElem(ELEM_GOLDEN, EXTRA_GOLDEN));
        // The base piece has to go before the golden one is added, or two pieces would share the
        // cell and PieceAt could find the wrong one.
        world.PieceAt(Pointi(2, 2))->Kill();
        world.Add(ELEM_GOLDEN, f.GetCellPos(Pointi(2, 2)));
        g_tutorials.clear();
        f.SetTutorialCallback(RecordTutorial);
        ASSERT_TRUE(f.BlowGroups());
        f.LaunchBlownFishkas();
        Fishka* golden = world.PieceAt(Pointi(2, 2));
        Fishka* held = world.PieceAt(Pointi(3, 3));
        ASSERT_NE(held, nullptr);
        if (wave == 0)
        {
            EXPECT_EQ(golden, nullptr);
            EXPECT_EQ(f.GetElem(Pointi(2, 2)).GetCode(), ELEM_EXPLODED);
            EXPECT_EQ(f.GetBlownInColumn(2), 1);
            // Exactly one report is expected, so the held golden piece must not add a second.
            EXPECT_EQ(g_tutorials, (std::vector<std::pair<int, bool>>{{7, false}}));
        }
        else
        {
            ASSERT_NE(golden, nullptr);
            EXPECT_EQ(f.GetElem(Pointi(2, 2)).GetCode(), ELEM_GOLDEN);
            EXPECT_TRUE(g_tutorials.empty());
        }
        EXPECT_EQ(held->GetMoveState(), FieldPiece::STANDING);
    }
}

TEST_F(FieldBlow, SpecialPiecesTellTheTutorialWhenTheyGo)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    Apply(f, {{{0, 0}, 5}, {{0, 1}, 5, EXTRA_ONECOLORED}, {{0, 2}, 5, EXTRA_BOMB}});
    world.PlacePieces();
    g_tutorials.clear();
    f.SetTutorialCallback(RecordTutorial);
    ASSERT_TRUE(f.BlowGroups());
    f.LaunchBlownFishkas();
    EXPECT_EQ(g_tutorials, (std::vector<std::pair<int, bool>>{{6, false}, {2, false}}));
    // PieceAt no longer finds a piece once it has been launched, which is why other tests look up
    // flying pieces with PieceOn.
    EXPECT_TRUE(world.PieceAt(Pointi(0, 0)) == nullptr);
}

TEST_F(FieldBlow, ABoardBlowingInsideAnothersLaunchLeavesBothWhole)
{
    // The first board's launch tells of its blocked piece first, and the callback blows the
    // second board, of the same shape, before the launch has gone on to the rest.
    BoardWorld first(4, 4);
    BoardWorld second(4, 4);
    Apply(*first.field, {{{0, 0}, 5, EXTRA_BLOCKED}, {{0, 1}, 5}, {{0, 2}, 5}});
    Apply(*second.field, {{{3, 0}, 6}, {{3, 1}, 6}, {{3, 2}, 6}});
    first.PlacePieces();
    second.PlacePieces();
    g_boardToUpdate = second.field;
    first.field->SetTutorialCallback(UpdateAnotherBoard);
    first.field->Update(1.0f);
    ASSERT_EQ(g_boardToUpdate, nullptr) << "the second board was updated from the callback";
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const Pointi cell(x, y);
            // Comparing both sides as booleans on all 16 cells catches a stray launch as well as a
            // missing one.
            EXPECT_EQ(first.PieceOn(cell)->GetMoveState() == FieldPiece::BLOWING, x == 0 && y < 3)
                << "first " << x << "," << y;
            EXPECT_EQ(second.PieceOn(cell)->GetMoveState() == FieldPiece::BLOWING, x == 3 && y < 3)
                << "second " << x << "," << y;
        }
}

TEST_F(FieldBlow, ReportsBeyondTheBlownPiecesAreErrors)
{
    Field f(4, 4, nullptr);
    // The 5 at (1, 3) does not touch (0, 2), so just three pieces blow, all in column 0.
    Apply(f, {{{0, 0}, 5}, {{0, 1}, 5}, {{0, 2}, 5}, {{1, 3}, 5}});
    f.ApplyLevelProps();
    ASSERT_TRUE(f.BlowGroups());
    // Column 4 is outside the board. The rejected report must not use up one of the three expected
    // ones, since the next three calls have to succeed.
    EXPECT_THROW(f.FishkaHasBlown(Pointi(4, 0), false), std::out_of_range);
    f.FishkaHasBlown(Pointi(0, 0), false);
    f.FishkaHasBlown(Pointi(0, 1), false);
    f.FishkaHasBlown(Pointi(0, 2), false);
    try
    {
        // Column 0 has had its three reports, so a fourth has nothing left to account for.
        f.FishkaHasBlown(Pointi(0, 2), false);
        ADD_FAILURE();
    }
    catch (const std::logic_error& e)
    {
        // std::out_of_range is a logic_error too and would land in this handler, so the text is
        // what tells the two failures apart.
        EXPECT_STREQ(e.what(), "Field::FishkaHasBlown(): synchronization is corrupt");
    }
}
