/*
 * Checks how a Field refills itself after pieces are blown and how it adds extra pieces between
 * turns. The tests build a small BoardWorld, set its cells, place pieces on them and then call one
 * stage directly or run frames. DropColumn fills a ColumnFallInfo that SpawnColumn reads, so the
 * two are called in that order unless a test fills the record by hand. Random choices are fixed by
 * a ScriptedRandom that has to exist before the code that draws. Tutorial events go into one list
 * shared by all the tests.
 */
#include "BoardSuite.h"

#include <gtest/gtest.h>

namespace
{
class FieldDrop : public BoardSuite
{
};
class FieldExtras : public BoardSuite
{
};
class FieldSpawn : public BoardSuite
{
};
} // namespace

namespace
{
// Outlives a single test, so a test that checks it clears it just before registering
// RecordTutorial.
std::vector<std::pair<int, bool>> g_tutorials;
bool RecordTutorial(int type, bool appeared)
{
    g_tutorials.push_back({type, appeared});
    return true;
}

// A column of one row each: codes from the top; a piece on every cell, blowing (and
// not yet gone) where the cell holds a blow mark.
void SetColumn(BoardWorld& world, const std::vector<int>& codes)
{
    // A marked cell first gets the ordinary code 9, so that PlacePieces has a normal piece to put
    // there. The mark replaces it in the second pass.
    for (int y = 0; y < (int)codes.size(); ++y)
        world.field->SetElem(Pointi(0, y), FieldElem(codes[y] < 0 ? 9 : codes[y], EXTRA_NONE));
    world.PlacePieces();
    // Runs after PlacePieces because Blow needs an existing piece. The second argument of Blow is
    // true just for ELEM_EXPLODED, so both sorts of mark go through here.
    for (int y = 0; y < (int)codes.size(); ++y)
        if (codes[y] < 0)
        {
            world.PieceOn(Pointi(0, y))->Blow(100.0f, codes[y] == ELEM_EXPLODED, nullptr);
            world.field->SetElem(Pointi(0, y), FieldElem(codes[y], EXTRA_NONE));
        }
}
} // namespace

// Rows 3 and 4 are freed, so the codes 1, 2 and 3 from rows 0 to 2 move down by two and the 4 in
// row 5 has nothing to do.
TEST_F(FieldDrop, PiecesAboveTheFreedCellsFallInOrder)
{
    BoardWorld world(1, 6);
    Field& f = *world.field;
    SetColumn(world, {1, 2, 3, ELEM_BLOWN, ELEM_EXPLODED, 4});
    ColumnFallInfo info;
    f.DropColumn(0, info);
    EXPECT_EQ(info.count, 2);
    // After the fall rows 0 and 1 are empty. The record names the lower of them, since filling
    // goes from the bottom up, and the first new piece starts one row above the board.
    EXPECT_EQ(info.firstFreeCell, Pointi(0, 1));
    EXPECT_EQ(info.spawnPos, f.GetCellPos(Pointi(0, -1)));
    // The two codes are those directly under the gap once the column has settled, topmost first.
    // The colour rules compare new pieces with them.
    EXPECT_EQ(info.belowCode, 1);
    EXPECT_EQ(info.belowCode2, 2);
    // Each old piece falls two rows; the bottom one stays.
    const std::pair<int, int> falls[] = {{0, 2}, {1, 3}, {2, 4}};
    // No frame has run since the drop, so the pieces are still found over their old rows, while
    // state and target have already changed. The target cells stay empty until the pieces land.
    for (auto [from, to] : falls)
    {
        Fishka* p = world.PieceOn(Pointi(0, from));
        EXPECT_EQ(p->GetMoveState(), FieldPiece::FALLING);
        EXPECT_EQ(p->GetFallTarget(), f.GetCellPos(Pointi(0, to)));
        EXPECT_EQ(f.GetElem(Pointi(0, to)), FieldElem());
    }
    EXPECT_EQ(world.PieceAt(Pointi(0, 5))->GetMoveState(), FieldPiece::STANDING);

    world.Level().FishkaColors = {7, 8};
    f.ApplyLevelProps();
    // Each pair is a drawn index and the number of choices. Index 0 of 2 takes colour 7 for row 1,
    // then index 1 of 2 takes colour 8 for row 0.
    ScriptedRandom random({{0, 2}, {1, 2}});
    f.SpawnColumn(0, info, false);
    EXPECT_EQ(world.LastCreated()->GetElem().GetCode(), 8);
    // The second new piece starts one row higher than the first, at row -2, so it falls two rows
    // to row 0, just like the old pieces.
    EXPECT_EQ(world.LastCreated()->GetPos(), f.GetCellPos(Pointi(0, -2)));
    EXPECT_EQ(world.LastCreated()->GetFallTarget(), f.GetCellPos(Pointi(0, 0)));
    ASSERT_TRUE(world.RunUntilLanded());
    // Codes return to the cells on landing: the new 8 and 7 on top, then the old pieces in their
    // former order.
    const int expected[] = {8, 7, 1, 2, 3, 4};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(f.GetElem(Pointi(0, y)).GetCode(), expected[y]) << y;
}

// With the gap already at the top no piece has to fall, yet the record has the same shape as after
// a real fall: two cells, filling from row 1, with codes 3 and 4 beneath.
TEST_F(FieldDrop, FreedTopCellsAreFilledFromAboveTheBoard)
{
    BoardWorld world(1, 6);
    Field& f = *world.field;
    SetColumn(world, {ELEM_BLOWN, ELEM_BLOWN, 3, 4, 5, 6});
    ColumnFallInfo info;
    f.DropColumn(0, info);
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.firstFreeCell, Pointi(0, 1));
    EXPECT_EQ(info.spawnPos, f.GetCellPos(Pointi(0, -1)));
    EXPECT_EQ(info.belowCode, 3);
    EXPECT_EQ(info.belowCode2, 4);
    for (int y = 2; y < 6; ++y)
        EXPECT_EQ(world.PieceAt(Pointi(0, y))->GetMoveState(), FieldPiece::STANDING);
}

TEST_F(FieldDrop, ColumnWithNothingFreedStays)
{
    BoardWorld world(1, 3);
    SetColumn(world, {1, 2, 3});
    ColumnFallInfo info;
    world.field->DropColumn(0, info);
    EXPECT_EQ(info.count, 0);
    // A count of 0 comes with an invalid cell, so the record points to no place to fill.
    EXPECT_EQ(info.firstFreeCell, INVALID_POINT);
}

// The inner lists are columns, so the three fives form the middle column. Once its last blown
// piece is gone, the refill follows without a direct call to DropColumn or SpawnColumn.
TEST_F(FieldDrop, LastReportRefillsTheColumnsWithOneGoldenPiece)
{
    BoardWorld world(3, 3);
    Field& f = *world.field;
    world.Level().FishkaColors = {1, 2, 3, 4};
    f.ApplyLevelProps();
    world.SetCodes({{1, 2, 3}, {5, 5, 5}, {2, 3, 1}});
    world.PlacePieces();
    world.MakeGoldenDue();
    g_tutorials.clear();
    f.SetTutorialCallback(RecordTutorial);
    ASSERT_TRUE(f.BlowGroups());
    f.LaunchBlownFishkas();
    // The frame limit turns a blow that does not finish into a failed assertion below instead of
    // an endless loop.
    for (int frame = 0; frame < 100 && f.GetBlownInColumn(1) > 0; ++frame)
        world.Frame();
    ASSERT_EQ(f.GetBlownInColumn(1), 0);
    // Six old pieces and three new ones make nine, even though the new ones are still falling. One
    // of the three takes the golden code because a golden piece was due.
    const std::vector<Fishka*> pieces = world.Pieces();
    int golden = 0;
    for (const Fishka* p : pieces)
        golden += p->GetElem().GetCode() == ELEM_GOLDEN;
    EXPECT_EQ(golden, 1);
    EXPECT_EQ((int)pieces.size(), 9);
    EXPECT_EQ(g_tutorials, (std::vector<std::pair<int, bool>>{{7, true}}));
    EXPECT_EQ(f.GetExtraCount(EXTRA_GOLDEN), 1);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(f.GetElem(Pointi(1, y)), FieldElem()) << "waits for its falling piece";
}

// A drawn colour that breaks a rule is drawn again, up to ten draws, and the tenth is kept
// whatever it is. An allowance lifts a rule once the combo has gone far enough: with a vertical
// allowance of 2, combo index 1 accepts a 5 on a 5 and index 0 does not. Two equal codes below are
// refused even then.
TEST_F(FieldSpawn, ColourRulesWithScriptedDraws)
{
    struct Case
    {
        const char* name;
        int colours;
        int below, below2;
        int vertical, neighbourhood, comboIndex;
        std::vector<int> neighbours; // (direction, code) pairs around cell (1, 1)
        std::vector<int> draws;      // colour codes drawn in turn
        int expected;
    } cases[] = {
        {"two equal below: rejected", 5, 5, 5, 0, 0, -1, {}, {5, 5, 2}, 2},
        {"all ten rejected: the tenth is used", 5, 5, 5, 0, 0, -1, {}, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3}, 5},
        {"one equal below: rejected", 5, 5, 1, 0, 0, -1, {}, {5, 3}, 3},
        {"vertical allowance reached", 5, 5, 1, 2, 0, 1, {}, {5, 3}, 5},
        {"vertical allowance not yet reached", 5, 5, 1, 2, 0, 0, {}, {5, 3}, 3},
        {"never on two equal", 5, 5, 5, 1, 0, 5, {}, {5, 3}, 3},
        {"five colours skip the neighbourhood", 5, 0, 0, 0, 0, -1, {0, 4}, {4}, 4},
        {"six colours avoid a lower-right neighbour", 6, 0, 0, 0, 0, -1, {0, 4}, {4, 2}, 2},
        {"six colours avoid an upper-right neighbour", 6, 0, 0, 0, 0, -1, {5, 4}, {4, 2}, 2},
        {"the cell above does not count", 6, 0, 0, 0, 0, -1, {4, 4}, {4, 2}, 4},
        {"neighbourhood allowance reached", 6, 0, 0, 0, 1, 0, {0, 4}, {4, 2}, 4},
    };
    for (const Case& c : cases)
    {
        // A new world for each case keeps the level settings and the combo index from carrying
        // over.
        BoardWorld world(3, 3);
        Field& f = *world.field;
        world.Level().FishkaColors.clear();
        for (int code = 1; code <= c.colours; ++code)
            world.Level().FishkaColors.push_back(code);
        world.Level().AllowSameFallingColorsOnVertical = c.vertical;
        world.Level().AllowSameFallingColorsInNeighbourhood = c.neighbourhood;
        world.SetComboIndex(c.comboIndex);
        f.ApplyLevelProps();
        // Code 9 lies outside the palettes of 1 to 5 and 1 to 6, so just the neighbours set below
        // can clash with a draw.
        f.FillWith(9);
        // Reads the list two at a time. For example {0, 4} puts code 4 on the cell in direction 0
        // from (1, 1), and an empty list changes nothing.
        for (size_t i = 0; i + 1 < c.neighbours.size(); i += 2)
            f.SetElem(Pointi(1, 1) + NEIGHBOURS[c.neighbours[i]], FieldElem(c.neighbours[i + 1], EXTRA_NONE));
        // The palette holds the codes from 1 up in order, so code 5 is drawn as index 4.
        std::vector<std::pair<int, int>> draws;
        for (int code : c.draws)
            draws.push_back({code - 1, c.colours});
        ScriptedRandom random(draws);
        // Stands in for DropColumn with one freed cell. The codes below come from the case and not
        // from the board, which lets them vary independently of the nines.
        ColumnFallInfo info;
        info.count = 1;
        info.firstFreeCell = Pointi(1, 1);
        info.spawnPos = f.GetCellPos(Pointi(1, 0));
        info.belowCode = c.below;
        info.belowCode2 = c.below2;
        f.SpawnColumn(1, info, false);
        EXPECT_EQ(world.LastCreated()->GetElem().GetCode(), c.expected) << c.name;
    }
}

TEST(TurnCounter, TriggersAfterADrawnNumberOfSteps)
{
    // Takes the counter by reference and writes one character per step, so a string shows the
    // length of every wait.
    auto run = [](TurnCounter& counter, int steps) {
        std::string out;
        for (int i = 0; i < steps; ++i)
        {
            counter.NextTurn();
            out += counter.IsTriggered() ? 'T' : '.';
        }
        return out;
    };
    ScriptedRandom random;
    TurnCounter never(0, 0);
    EXPECT_EQ(run(never, 6), "......");
    TurnCounter always(1, 1);
    EXPECT_EQ(run(always, 4), "TTTT");
    // A draw is added to the minimum of 2, so 1, 0 and 2 out of three choices give waits of 3, 2
    // and 4 steps, which together make the nine characters.
    random.Script({{1, 3}, {0, 3}, {2, 3}});
    TurnCounter between(2, 4);
    EXPECT_EQ(run(between, 9), "..T.T...T");
}

TEST_F(FieldExtras, PostTurnStepsAddOwedPiecesInOrder)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    world.Level().NumBombsAtBeginning = 2;
    world.Level().NumOnecoloredAtBeginning = 1;
    world.Level().ExtraBlockedMinTurns = world.Level().ExtraBlockedMaxTurns = 1;
    world.Level().ExtraWhiteMinTurns = world.Level().ExtraWhiteMaxTurns = 1;
    f.FillRandomNoGroups();
    world.PlacePieces();
    g_tutorials.clear();
    f.SetTutorialCallback(RecordTutorial);
    std::vector<int> kinds;
    // Each pass adds at most one piece, and the counts taken before and after show its kind. Eight
    // is more than the three owed pieces, so a piece too many would show up in the list.
    for (int step = 0; step < 8; ++step)
    {
        const int before[] = {f.GetExtraCount(EXTRA_BOMB), f.GetExtraCount(EXTRA_ONECOLORED),
                              f.GetExtraCount(EXTRA_BLOCKED), f.GetExtraCount(EXTRA_WHITE)};
        // The update cycle advances both counters before each step.
        if (!f.AddNextExtra())
            break;
        const int after[] = {f.GetExtraCount(EXTRA_BOMB), f.GetExtraCount(EXTRA_ONECOLORED),
                             f.GetExtraCount(EXTRA_BLOCKED), f.GetExtraCount(EXTRA_WHITE)};
        const int kindOf[] = {EXTRA_BOMB, EXTRA_ONECOLORED, EXTRA_BLOCKED, EXTRA_WHITE};
        for (int i = 0; i < 4; ++i)
            if (after[i] != before[i])
                kinds.push_back(kindOf[i]);
    }
    // Counters never stepped: blocked and white pieces are not due.
    EXPECT_EQ(kinds, (std::vector<int>{EXTRA_BOMB, EXTRA_BOMB, EXTRA_ONECOLORED}));
    EXPECT_EQ(g_tutorials, (std::vector<std::pair<int, bool>>{{2, true}, {2, true}, {6, true}}));
    EXPECT_EQ(f.CountFishkasOfKind(EXTRA_BOMB), 2);
    EXPECT_NE(BoardWorld::Channel("bomb.ogg"), 0u) << "the bombs tick";
}

// The first step reaches the limit of one bomb and leaves two owed. The next adds nothing and
// clears that debt, so the surplus does not return in a later turn.
TEST_F(FieldExtras, BombsBeyondTheLevelsMostAreForgotten)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    world.Level().MaxNumBombs = 1;
    world.Level().NumBombsAtBeginning = 3;
    f.FillRandomNoGroups();
    world.PlacePieces();
    EXPECT_TRUE(f.AddNextExtra());
    EXPECT_EQ(f.GetBombsToAdd(), 2);
    EXPECT_FALSE(f.AddNextExtra());
    EXPECT_EQ(f.GetBombsToAdd(), 0);
}

TEST_F(FieldExtras, AnOwedBombNobodyCanCarryStaysOwed)
{
    BoardWorld world(3, 3);
    Field& f = *world.field;
    world.Level().NumBombsAtBeginning = 1;
    // Well above the single owed bomb, so the limit is not what stops it here.
    world.Level().MaxNumBombs = 10;
    f.FillRandomNoGroups();
    // Gives every cell an extra while keeping its colour, before the pieces are placed, so no
    // plain piece is left to take the bomb.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            f.SetElem(Pointi(x, y), FieldElem(f.GetElem(Pointi(x, y)).GetCode(), EXTRA_BLOCKED));
    world.PlacePieces();
    g_tutorials.clear();
    f.SetTutorialCallback(RecordTutorial);
    EXPECT_FALSE(f.AddNextExtra());
    EXPECT_EQ(f.GetBombsToAdd(), 1);
    EXPECT_EQ(f.GetExtraCount(EXTRA_BOMB), 0);
    EXPECT_TRUE(g_tutorials.empty());
}

// Here the whole update cycle runs and advances the counters. A range of 1 to 1 makes both kinds
// due at every step, yet one phase adds just one of each.
TEST_F(FieldExtras, BlockedAndWhitePiecesComeOncePerPhase)
{
    BoardWorld world(5, 5);
    Field& f = *world.field;
    world.Level().ExtraBlockedMinTurns = world.Level().ExtraBlockedMaxTurns = 1;
    world.Level().ExtraWhiteMinTurns = world.Level().ExtraWhiteMaxTurns = 1;
    f.FillRandomNoGroups();
    f.CreateFishkas(); // the refill's pieces land, then a post-turn phase follows
    ASSERT_TRUE(world.RunUntilIdle());
    EXPECT_EQ(f.GetExtraCount(EXTRA_BLOCKED), 1);
    EXPECT_EQ(f.GetExtraCount(EXTRA_WHITE), 1);
    EXPECT_EQ(f.CountFishkasOfKind(EXTRA_WHITE), 1);
    // A white piece added in this phase whitens the board only in the next one.
    EXPECT_FALSE(f.IsWhiteMode());
}

TEST_F(FieldExtras, FirstStepWithAWhitePieceOnlyWhitensTheBoard)
{
    BoardWorld world(4, 4);
    Field& f = *world.field;
    world.Level().NumBombsAtBeginning = 1;
    f.FillRandomNoGroups();
    f.SetElem(Pointi(1, 1), FieldElem(f.GetElem(Pointi(1, 1)).GetCode(), EXTRA_WHITE));
    world.PlacePieces();
    EXPECT_TRUE(f.AddNextExtra());
    EXPECT_TRUE(f.IsWhiteMode());
    EXPECT_TRUE(world.PieceAt(Pointi(0, 0))->IsWhite());
    // The whitening used up the step, so the bomb is still owed and silent. It comes with the
    // second call.
    EXPECT_EQ(f.GetBombsToAdd(), 1);
    EXPECT_NE(BoardWorld::Channel("white_die.ogg"), 0u);
    EXPECT_EQ(BoardWorld::Channel("bomb.ogg"), 0u);
    EXPECT_TRUE(f.AddNextExtra());
    EXPECT_EQ(f.GetBombsToAdd(), 0);
}
