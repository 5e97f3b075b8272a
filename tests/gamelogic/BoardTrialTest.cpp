// Settings under which no refill can find a board with a move are named at loading, with
// every file and key that take part, instead of failing at the first Play and blaming the
// colours whatever the cause.
#include "gamelogic/BoardTrial.h"

#include <gmock/gmock.h>

#include "LogicFilesFixture.h"
#include "framework/Helpers.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/LevelProps.h"

using ::testing::HasSubstr;

namespace
{
const char* const GAME_BOARD = "9 9\n"
                               "0 0 0 0 1 1 1 1 1\n0 0 0 1 1 1 1 1 1\n0 0 1 1 1 1 1 1 1\n"
                               "0 1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1 0\n"
                               "1 1 1 1 1 1 1 0 0\n1 1 1 1 1 1 0 0 0\n1 1 1 1 1 0 0 0 0\n";

class BoardTrialTest : public LogicFilesFixture
{
protected:
    // What the trial throws on the data folder with this board; empty when every level plays.
    std::string Trial(const std::string& board = GAME_BOARD)
    {
        StartFileServer();
        const GameLogicConfig tuning("config.cfg");
        const LevelPropsCollection levels;
        return ThrownMessage([&] { CheckBoardsCanMove(FieldConfig(board, "field.cfg"), levels, tuning); });
    }
};

TEST_F(BoardTrialTest, TheGamesOwnSettingsPlayOnEveryLevel)
{
    EXPECT_EQ(Trial(), "");
}

TEST_F(BoardTrialTest, SettingsThatMakeNoPlayableBoardAreNamed)
{
    const struct
    {
        const char* key;
        const char* value;
        const char* section;
        std::string board;
        std::vector<std::string> named;
    } cases[] = {
        // No piece has a neighbour to turn with.
        {"NumDibsToBlow",
         "3",
         "",
         "1 1\n1\n",
         {"No board with a move for levels.cfg [Level1]", "on the 1x1 board of field.cfg (1 cells)",
          "config.cfg NumDibsToBlow = 3"}},
        // One turn never makes a group this big from a board without groups.
        {"NumDibsToBlow",
         "7",
         "",
         GAME_BOARD,
         {"No board with a move for levels.cfg [Level1]", "9x9 board of field.cfg (61 cells)",
          "config.cfg NumDibsToBlow = 7"}},
        // Every cell must differ from three neighbours filled before it.
        {"FishkaColors",
         "1 2 3",
         "Level2",
         GAME_BOARD,
         {"levels.cfg [Level2]: FishkaColors must hold at least 4 colours to fill the board without groups, not 3"}},
        {"FishkaColors",
         "4",
         "Level1",
         GAME_BOARD,
         {"levels.cfg [Level1]: FishkaColors must hold at least 4 colours to fill the board without groups, not 1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        const std::string file = *c.section ? "levels.cfg" : "config.cfg";
        const std::string original = ReadFile(DataDir() + "/" + file);
        EditDataKey(file, c.key, c.value, c.section);
        const std::string message = Trial(c.board);
        for (const std::string& part : c.named)
            EXPECT_THAT(message, HasSubstr(part));
        WriteFile(DataDir() + "/" + file, original);
    }
}

// The trial draws from a stream of its own: a seeded game plays the same with or without it.
TEST_F(BoardTrialTest, TheGamesRandomDrawsGoOnAsTheyWere)
{
    SeedRandom(77);
    const int first = Random15();
    const int second = Random15();
    SeedRandom(77);
    EXPECT_EQ(first, Random15());
    EXPECT_EQ(Trial(), "");
    EXPECT_EQ(second, Random15());
}
} // namespace
