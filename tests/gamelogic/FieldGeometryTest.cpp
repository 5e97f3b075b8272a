/*
 * Pins down the arithmetic under the board logic: directions modulo six, distances on the
 * hexagonal grid, the way between cells and world positions, checked access to cells and the
 * reading of the board file. The tests share no state; each builds what it needs, a bare Field or
 * one inside a BoardWorld, and compares it with values worked out by hand. The fixture tests at
 * the end read configuration by name through a file server instead of from a text in memory.
 */
#include "BoardSuite.h"
#include "LogicFilesFixture.h"

#include "base/FormattedException.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/LevelProps.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class FieldCells : public BoardSuite
{
};
class FieldGeometry : public BoardSuite
{
};
} // namespace

// In C++ the remainder of -7 by 6 is -1, so negative values need a correction: -1 becomes 5.
// Incrementing wraps too, from 5 to 0.
TEST(HexDir, KeepsDirectionsModuloSixAndNonNegative)
{
    struct Case
    {
        int v, expected;
    } cases[] = {{-1, 5}, {6, 0}, {-7, 5}, {7, 1}, {3, 3}, {-12, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HexDir(c.v).Get(), c.expected) << c.v;
    HexDir d(5);
    ++d;
    EXPECT_EQ(d.Get(), 0);
}

// Each column sits half a row lower than the one before, so steps of opposite sign in x and y
// combine: (0, 0) to (2, -1) takes max(2, 1) = 2. With equal signs nothing combines, and (1, 1)
// costs 1 + 1 = 2.
TEST(HexDistance, CountsStepsOnTheShiftedColumns)
{
    struct Case
    {
        Pointi a, b;
        int expected;
    } cases[] = {
        {{0, 0}, {2, -1}, 2}, {{0, 0}, {1, 1}, 2}, {{0, 0}, {-1, 1}, 1}, {{3, 3}, {3, 3}, 0},
        {{2, 2}, {5, 0}, 3},  {{2, 2}, {0, 5}, 3}, {{1, 4}, {1, 0}, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HexDistance(c.a, c.b), c.expected) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        EXPECT_EQ(HexDistance(c.b, c.a), c.expected);
    }
    // NEIGHBOURS and NeighbourDir must stay inverse to each other: going out by slot d has to give
    // d back for all six slots.
    for (int d = 0; d < 6; ++d)
    {
        EXPECT_EQ(HexDistance(Pointi(2, 2), Pointi(2, 2) + NEIGHBOURS[d]), 1);
        EXPECT_EQ(NeighbourDir(Pointi(2, 2), Pointi(2, 2) + NEIGHBOURS[d]), d);
    }
}

TEST(FishkaFeatureToTutorialType, MapsEachKind)
{
    const int expected[] = {9, 9, 9, 2, 3, 4, 9, 6, 7, 9};
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(FishkaFeatureToTutorialType(kind), expected[kind]) << kind;
}

TEST_F(FieldGeometry, CellPositionsRoundTripOnlyNearCentres)
{
    BoardWorld world(5, 5);
    Field& f = *world.field;
    f.SetPos(Vector2(100.0f, 50.0f));
    // A row adds 60 to y and a column adds 30, so (2, 3) lies 3 * 60 + 2 * 30 = 240 below the
    // board's own position.
    const Vector2 p = f.GetCellPos(Pointi(2, 3));
    EXPECT_NEAR(p.x, 100.0f + 2 * 51.961525f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 50.0f + 3 * 60.0f + 2 * 30.0f);
    EXPECT_EQ(f.GetCellAt(p, 0.1f), Pointi(2, 3));
    // Off by 0.05 on both axes is about 0.071 away and still within 0.1; the next offset, 0.1
    // along x alone, is refused.
    EXPECT_EQ(f.GetCellAt(p + Vector2(0.05f, 0.05f), 0.1f), Pointi(2, 3));
    EXPECT_EQ(f.GetCellAt(p + Vector2(0.1f, 0.0f), 0.1f), INVALID_POINT);
    EXPECT_EQ(f.GetCellAt(p + Vector2(10.0f, 0.0f), 0.1f), INVALID_POINT);
    // Left of the board is still a cell; IsInside is the caller's test.
    const Pointi left = f.GetCellAt(f.GetCellPos(Pointi(-1, 2)), 0.1f);
    EXPECT_EQ(left, Pointi(-1, 2));
    EXPECT_FALSE(f.IsInside(left));
    // GetColumnAt ignores the height, so 17 units down still gives column 2. Sideways it is
    // stricter than GetCellAt: 0.02 off already gives -1 with the same 0.1.
    EXPECT_EQ(f.GetColumnAt(p + Vector2(0.0f, 17.0f), 0.1f), 2);
    EXPECT_EQ(f.GetColumnAt(p + Vector2(0.02f, 0.0f), 0.1f), -1);
}

TEST_F(FieldGeometry, LogicOnlyBoardUsesUnitStepsAndDefaults)
{
    Field f(3, 3, nullptr);
    // Without a world both the row step and the shift per column are 1, so y is 1 + 2 = 3.
    EXPECT_EQ(f.GetCellPos(Pointi(2, 1)), Vector2(2.0f, 3.0f));
    EXPECT_EQ(f.GetElem(Pointi(1, 1)), FieldElem(1, 0));
    EXPECT_TRUE(f.IsIdle());
    f.ApplyLevelProps();
    EXPECT_EQ(f.GetColors().size(), 30u);
    EXPECT_EQ(f.GetFishkaAt(Pointi(0, 0)), nullptr);
    EXPECT_EQ(f.CountFishkasOfKind(EXTRA_NONE), 0);
}

TEST_F(FieldCells, OutsideTheGridThrowsWithTheAccessorsName)
{
    Field f(3, 2, nullptr);
    struct Case
    {
        Pointi cell;
        bool inside;
    } cases[] = {{{0, 0}, true}, {{2, 1}, true}, {{3, 0}, false}, {{0, 2}, false}, {{-1, 0}, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(f.IsInside(c.cell), c.inside);
        if (c.inside)
            continue;
        // ADD_FAILURE is reached only when nothing was thrown; it records the failure and lets the
        // remaining cases run.
        try
        {
            f.GetElem(c.cell);
            ADD_FAILURE();
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ(e.what(), "Field::GetElem(): index out of range");
        }
        try
        {
            f.SetElem(c.cell, FieldElem());
            ADD_FAILURE();
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ(e.what(), "Field::SetElem(): index out of range");
        }
        EXPECT_THROW(f.SetElemColor(c.cell, 2), std::out_of_range);
    }
}

TEST_F(FieldCells, RandomCellDrawsTheRowFirstAndSkipsHoles)
{
    const int mask[] = {0, 1, 1, 1, 1, 0}; // 2 columns of 3
    Field f(2, 3, mask);
    // Each pair is the number to return and the range that must be asked for. Ranges 3 then 2
    // prove that the row is drawn before the column, since the board has 3 rows and 2 columns.
    ScriptedRandom random({{0, 3}, {0, 2}, {1, 3}, {1, 2}});
    // (0, 0) is a hole; the second draw (row 1, column 1) is not.
    EXPECT_EQ(f.GetRandomCell(), Pointi(1, 1));
    EXPECT_EQ(random.used, 4);
}

TEST_F(FieldCells, EmptyColourListFailsToDraw)
{
    BoardWorld world;
    world.Level().FishkaColors.clear();
    world.field->ApplyLevelProps();
    EXPECT_THROW(world.field->GetRandomColor(), std::out_of_range);
}

TEST(FieldConfig, ReadsSizeAndMaskColumnByColumn)
{
    // The first two numbers are width and height, then the mask runs down each column: cell (x, y)
    // is entry x * height + y. So (1, 0) is entry 2, the only 0.
    FieldConfig config("3 2\n1 1\n0 1\t1  1\n", "field.cfg");
    EXPECT_EQ(config.GetSize(), Pointi(3, 2));
    const int expected[] = {1, 1, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(config.GetFieldMask()[i], expected[i]);
    Field f(config, nullptr, nullptr);
    EXPECT_FALSE(f.IsValidCell(Pointi(1, 0)));
    EXPECT_TRUE(f.IsValidCell(Pointi(1, 1)));
}

TEST(FieldConfig, BrokenFilesAreClearErrorsNamingTheFile)
{
    // Each text breaks one rule. In the third, the blank before "\r" makes the carriage return an
    // entry of its own, one too many. "-1 -1 1" has a product of 1 and one mask value, so only the
    // size check can catch it. A width of 26 is one above the largest board.
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"2 2 1 1 1", "wrong number of numbers"},
        {"2 2 1 1 1 x", "could not read fieldMask[3]"},
        {"2 2\r\n1 1 \r\n1 1\r\n", "wrong number of numbers"},
        {"", "width and height"},
        {"0 0", "width and height"},
        {"-1 -1 1", "width and height"},
        {"26 1 "
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
         "width and height"},
        {"1 3 1 0 1", "column 0 of the mask has a gap"},
        {"2 2 0 0 0 0", "no cell"},
    };
    for (const Case& c : cases)
    {
        try
        {
            FieldConfig config(c.text, "field.cfg");
            ADD_FAILURE() << c.text;
        }
        catch (const FormattedException& e)
        {
            EXPECT_NE(std::string(e.what()).find("'field.cfg'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(FieldConfig, CarriageReturnStaysPartOfTheNumber)
{
    // "1\r" still reads as 1, so Windows line ends pass when no blank precedes them.
    FieldConfig config("2 2\r\n1 1\r\n1 1\r\n", "field.cfg");
    EXPECT_EQ(config.GetFieldMask()[3], 1);
}

TEST(FieldConfig, GameBoardIsAPleasingUnbrokenShape)
{
    const std::string text = ReadFileBytes(GAME_SOURCE_DIR "/data/field.cfg");
    ASSERT_FALSE(text.empty());
    FieldConfig config(text, "field.cfg");
    const Pointi size = config.GetSize();
    int cells = 0;
    for (int i = 0; i < size.x * size.y; ++i)
    {
        EXPECT_TRUE(config.GetFieldMask()[i] == 0 || config.GetFieldMask()[i] == 1);
        cells += config.GetFieldMask()[i];
    }
    EXPECT_GE(cells, 60);
    EXPECT_LE(cells, 80);
}

class FieldFilesTest : public LogicFilesFixture
{
};

TEST_F(FieldFilesTest, GameFilesGiveTheBoardWhatItNeeds)
{
    WriteFile(DataDir() + "/field.cfg", ReadFile(GAME_SOURCE_DIR "/data/field.cfg"));
    StartFileServer();
    FieldConfig config("field.cfg");
    EXPECT_EQ(config.GetSize(), Pointi(9, 9));
    const FieldTuning tuning{GameLogicConfig("config.cfg")};
    // Off, a blow could find a group cell whose piece is still falling.
    EXPECT_TRUE(tuning.ExplodeOnlyWhenAllStanding);
    // A group that reaches the one-coloured limit earns that piece and no bomb, so the bomb limit
    // has to lie below it.
    EXPECT_LT(tuning.NumBlownFishkasForBomb, tuning.NumBlownFishkasForOneColored) << "or no bomb is ever earned";
    const LevelPropsCollection levels;
    for (int n = 1; n <= levels.GetNumLevels(); ++n)
    {
        const FieldLevelProps level(levels.GetLevelProps(n));
        EXPECT_GE(level.FishkaColors.size(), 4u) << "level " << n << " cannot be filled without groups";
        EXPECT_LE(level.FishkaColors.back(), MAX_COLOR_CODE) << "level " << n;
    }
}

TEST_F(FieldFilesTest, MissingFileIsAnErrorNamingIt)
{
    // No field.cfg is written beforehand, so the constructor has to report the failed read itself.
    StartFileServer();
    try
    {
        FieldConfig config("field.cfg");
        ADD_FAILURE();
    }
    catch (const FormattedException& e)
    {
        EXPECT_NE(std::string(e.what()).find("'field.cfg': the file could not be read"), std::string::npos) << e.what();
    }
}
