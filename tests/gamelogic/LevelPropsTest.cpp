/*
 * Writes a levels.cfg into a temporary data folder, loads it through LevelPropsCollection and
 * checks the values read or the text of the refusal. WriteLevels puts the text on disk, Load
 * starts the file server over that folder and builds the collection, and ThrownMessage turns a
 * refusal into a string to compare. The files have to be written before Load, because the server
 * lists the folder when it starts. The bad-value suite spoils one key of a good two-level file per
 * case, while the last test loads the game's own files.
 */
#include "gamelogic/LevelProps.h"

#include "LogicFilesFixture.h"
#include "gamelogic/GameLogicConfig.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::HasSubstr;

namespace
{
// The raw string opens with a line break, which ends the "[LevelN]" header put in front of it.
// Keys keep the form "Key = value" because EditDataKey finds a line by the key followed by " =".
// FishkaColors is unsorted, repeats 3 and mixes separators, yet has to load as 1, 2, 3.
const char* const LEVEL_TEXT = R"(
NumSublevels = 3
MaxNumBlownFishkas = 100
FishkaColors = 3, 1, 3 2
LevelBg = gfx/levels/bg01.png
LevelInfoTextPicture = gfx/levels/info01.png
MaxNumBombs = 1
NumBombsAtBeginning = 0
NumOnecoloredAtBeginning = 0
ExtraBlockedMinTurns = 5
ExtraBlockedMaxTurns = 5
MaxNumBlocked = 1
ExtraWhiteMinTurns = 0
ExtraWhiteMaxTurns = 0
AllowSameFallingColorsOnVertical = 0
AllowSameFallingColorsInNeighbourhood = 0
MinigameNumPieces = 8
MinigamePicture = gfx/minigame/picture01.png
MinigameSelectPicture = gfx/minigame/select01.png
MinigamePieceVerticalDispersion = 40
BonusGame1NumFishkas = 10
BonusGame1DoubleProbability = 0.2
BonusGame1BadProbability = 0.1
BonusGame1FishkaLifeTime = 4 3
BonusGame1Angles = 0.2 0.3
BonusGame1SpeedLimits = 200 260
BonusGame1SinCoeffLimits = 0.004 0.008
BonusGame1SinAmplitudeLimits = 10 30
BonusGame1AllowedDirections = 0, 3
)";

class LevelPropsTest : public LogicFilesFixture
{
protected:
    // A file of numLevels copies of the level above and then a broken section.
    void WriteLevels(int numLevels)
    {
        std::string text = "NumLevels = " + std::to_string(numLevels) + "\n";
        for (int n = 1; n <= numLevels; ++n)
            text += "[Level" + std::to_string(n) + "]" + LEVEL_TEXT;
        // This section is numbered one past NumLevels, so a good load also shows that sections
        // beyond the count are not read as levels.
        text += "[Level" + std::to_string(numLevels + 1) + "]\nNumSublevels = broken\n";
        // Replaces the copy of the game's levels.cfg that SetUp put there.
        WriteFile(DataDir() + "/levels.cfg", text);
    }

    LevelPropsCollection Load()
    {
        // Restarting on each call lets one test rewrite levels.cfg and load it again.
        StartFileServer();
        return LevelPropsCollection();
    }
};

TEST_F(LevelPropsTest, ReadsEveryKeyOfALevel)
{
    WriteLevels(2);
    const LevelPropsCollection levels = Load();
    ASSERT_EQ(levels.GetNumLevels(), 2);
    // Levels count from 1, so 2 is the last valid number here.
    const LevelProps& level = levels.GetLevelProps(2);
    EXPECT_EQ(level.NumSublevels, 3);
    EXPECT_EQ(level.FishkaColors, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(level.GetMaxColor(), 3);
    EXPECT_EQ(level.MinigamePicture, "gfx/minigame/picture01.png");
    EXPECT_FLOAT_EQ(level.MinigamePieceVerticalDispersion, 40.0f);
    EXPECT_FLOAT_EQ(level.BonusGame1FishkaLifeTime.y, 3.0f);
    EXPECT_FLOAT_EQ(level.BonusGame1SpeedLimits.y, 260.0f);
    EXPECT_EQ(level.BonusGame1AllowedDirections, (std::vector<int32_t>{0, 3}));
}

TEST_F(LevelPropsTest, LevelNumbersOutsideTheFileAreRefused)
{
    WriteLevels(1);
    const LevelPropsCollection levels = Load();
    EXPECT_EQ(levels.GetNumLevels(), 1);
    // 0 and 2 lie just outside the single level, and 2 even has a section in the file. The cast
    // gives 4294967295, which would slip under an upper bound if compared as a signed -1.
    for (uint32_t n : {0u, 2u, static_cast<uint32_t>(-1)})
        EXPECT_EQ(ThrownMessage([&] { levels.GetLevelProps(n); }),
                  "LevelPropsCollection::GetLevelProps(): levelNum invalid");
}

TEST_F(LevelPropsTest, MissingBrokenOrEmptyFileIsRefusedNamingIt)
{
    WriteFile(DataDir() + "/levels.cfg", "NumLevels = 1\nnot a key line\n");
    EXPECT_EQ(ThrownMessage([this] { Load(); }),
              "Cannot load levels configuration: 'levels.cfg', line 2: not a key, a section or blank");
    // NumLevels promises two sections but only Level1 follows, so the load fails on the missing
    // one.
    WriteFile(DataDir() + "/levels.cfg", "NumLevels = 2\n[Level1]" + std::string(LEVEL_TEXT));
    EXPECT_THAT(ThrownMessage([this] { Load(); }),
                HasSubstr("levels.cfg: Config::GetSection(): sectionName 'Level2' invalid"));
    // No level at all would open on an empty screen.
    WriteLevels(0);
    EXPECT_EQ(ThrownMessage([this] { Load(); }), "levels.cfg: NumLevels must be from 1 to 1000, not 0");
}

class LevelPropsBadValueTest : public LevelPropsTest, public ::testing::WithParamInterface<BadKeyCase>
{
};

TEST_P(LevelPropsBadValueTest, IsRefusedAtLoadNamingLevelAndKey)
{
    const BadKeyCase& c = GetParam();
    WriteLevels(2);
    // Only Level2 is spoiled and Level1 stays good, so the message has to name the section really
    // at fault.
    EditDataKey("levels.cfg", c.key, c.value, "Level2");
    const std::string message = ThrownMessage([this] { Load(); });
    EXPECT_THAT(message, HasSubstr("levels.cfg [Level2]: "));
    EXPECT_THAT(message, HasSubstr(c.message));
}

// Each value is bad against the rest of LEVEL_TEXT: ExtraBlockedMaxTurns 4 fails because
// ExtraBlockedMinTurns is 5. The "LevelProps:57:" style messages carry a source line, so moving
// those assertions means updating the rows here.
const BadKeyCase BAD_LEVELS[] = {
    {"MaxNumBlownFishkas", std::nullopt, "ConfigSection::_GetRawStr(): invalid param MaxNumBlownFishkas"},
    {"FishkaColors", ", ;", "LevelProps:57: Debug assertion failed: !FishkaColors.empty()"},
    {"FishkaColors", "1 2 31", "FishkaColors must hold colour codes from 1 to 30"},
    {"ExtraBlockedMaxTurns", "4",
     "LevelProps:27: Debug assertion failed: ExtraBlockedMaxTurns >= ExtraBlockedMinTurns"},
    {"ExtraWhiteMaxTurns", "-1", "LevelProps:31: Debug assertion failed: ExtraWhiteMaxTurns >= ExtraWhiteMinTurns"},
    {"NumSublevels", "0", "NumSublevels must be from 1 to 99, not 0"},
    // A sublevel caption is looked for with every number up to it.
    {"NumSublevels", "2147483647", "NumSublevels must be from 1 to 99, not 2147483647"},
    {"MaxNumBlownFishkas", "0", "MaxNumBlownFishkas must be from 1 to 100000, not 0"},
    {"MaxNumBombs", "-1", "MaxNumBombs must be from 0 to 625, not -1"},
    {"ExtraWhiteMaxTurns", "2147483647", "ExtraWhiteMaxTurns must be from 0 to 10000"},
    {"AllowSameFallingColorsOnVertical", "-2", "AllowSameFallingColorsOnVertical must be from 0 to 1000"},
    {"MinigameNumPieces", "0", "MinigameNumPieces must be 2, 4, 8, 16, 32 or 64"},
    {"MinigameNumPieces", "12", "MinigameNumPieces must be 2, 4, 8, 16, 32 or 64"},
    {"MinigamePieceVerticalDispersion", "300", "MinigamePieceVerticalDispersion must be from 0 to 128"},
    // A strip and its highlight may then lie outside the row's band and find no slot.
    {"MinigamePieceVerticalDispersion", "129", "MinigamePieceVerticalDispersion must be from 0 to 128"},
    {"MinigamePieceVerticalDispersion", "-1", "MinigamePieceVerticalDispersion must be from 0 to 128"},
    // The bonus block is needed by every level, so a gap shows now and not mid-game.
    {"BonusGame1SpeedLimits", std::nullopt, "ConfigSection::_GetRawStr(): invalid param BonusGame1SpeedLimits"},
    {"BonusGame1NumFishkas", std::nullopt, "invalid param BonusGame1NumFishkas"},
    {"BonusGame1Angles", "0.2", "param value is not Vector2 for BonusGame1Angles"},
    {"BonusGame1AllowedDirections", "", "LevelProps:71: Debug assertion failed: !BonusGame1AllowedDirections.empty()"},
    {"BonusGame1AllowedDirections", "0 4", "BonusGame1AllowedDirections must hold sides from 0 to 3"},
    {"BonusGame1SinAmplitudeLimits", "30 10", "BonusGame1SinAmplitudeLimits must not have its least value above"},
    {"BonusGame1FishkaLifeTime", "4 0", "BonusGame1FishkaLifeTime must be above 0"},
    {"BonusGame1NumFishkas", "0", "BonusGame1NumFishkas must be from 1 to 1000, not 0"},
    {"BonusGame1BadProbability", "nan", "BonusGame1BadProbability must be from 0 to 1"},
    {"BonusGame1FishkaLifeTime", "4 1e30", "BonusGame1FishkaLifeTime must hold two numbers from 0 to 60"},
    {"BonusGame1SpeedLimits", "200 1e30", "BonusGame1SpeedLimits must hold two numbers from 0 to 10000"},
};
// Makes one test per row, and PrintTo shows the key and value of a failing one.
INSTANTIATE_TEST_SUITE_P(Keys, LevelPropsBadValueTest, ::testing::ValuesIn(BAD_LEVELS));

// The game's own file: enough levels, growing, and every colour covered by config.cfg.
TEST_F(LevelPropsTest, GameFileHoldsAFullGame)
{
    // With no WriteLevels call, the server lists the real files that SetUp copied. It has to run
    // before the config and the levels are loaded.
    StartFileServer();
    const GameLogicConfig config("config.cfg");
    const LevelPropsCollection levels;
    ASSERT_GE(levels.GetNumLevels(), 10);
    size_t lastNumColors = 0;
    for (int32_t n = 1; n <= levels.GetNumLevels(); ++n)
    {
        const LevelProps& level = levels.GetLevelProps(static_cast<uint32_t>(n));
        EXPECT_GE(level.NumSublevels, 3) << n;
        EXPECT_LE(level.NumSublevels, 4) << n;
        // Equal counts pass, so 3, 3, 4 colours is fine and 4 then 3 fails.
        EXPECT_GE(level.FishkaColors.size(), lastNumColors) << n;
        lastNumColors = level.FishkaColors.size();
        EXPECT_EQ(std::count(level.FishkaColors.begin(), level.FishkaColors.end(), 8), 0) << "colour 8 looks white";
        // An empty message means that nothing was thrown.
        EXPECT_EQ(ThrownMessage([&] { config.CheckColorsCover(n, level.GetMaxColor()); }), "") << n;
    }
    // After the loop this is the last level's count, which is also the largest when no level
    // shrank.
    EXPECT_GE(lastNumColors, 7u);
}
} // namespace
