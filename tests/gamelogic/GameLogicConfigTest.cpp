/*
 * Checks how GameLogicConfig turns the text of config.cfg into the values the game reads, and
 * which texts it refuses. A test edits keys of the data folder first and then calls Load(), which
 * starts the file server and parses the file, so an edit made after Load() would have no effect on
 * the result. Converted values are compared with hand-worked numbers, while bad ones run through a
 * table of key, value and expected message. The colour check at the end works on a config that has
 * already loaded.
 */
#include "gamelogic/GameLogicConfig.h"

#include "LogicFilesFixture.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace
{
class GameLogicConfigTest : public LogicFilesFixture
{
protected:
    // A refusal by the constructor leaves this method as an exception, which the tests catch by
    // wrapping the call in ThrownMessage().
    GameLogicConfig Load()
    {
        StartFileServer();
        return GameLogicConfig("config.cfg");
    }
};

TEST_F(GameLogicConfigTest, GameFileLoadsWithDerivedValues)
{
    // The cell size feeds other values: half of 60 gives 30, and FallMaxSpeed is written in cells,
    // so 20 becomes 20 * 60 = 1200.
    EditDataKey("config.cfg", "FieldCellSize", "60");
    EditDataKey("config.cfg", "FallMaxSpeed", "20");
    EditDataKey("config.cfg", "FishkaBlockedRotAngle", "180");
    // Brackets, commas and semicolons only separate the numbers. The list comes out sorted, and
    // the repeated 1000 is kept.
    EditDataKey("config.cfg", "BigScores", "(5000, 1000; 3000 1000)");
    EditDataKey("config.cfg", "ExplodeOnlyWhenAllStanding", "2");
    const GameLogicConfig config = Load();

    EXPECT_FLOAT_EQ(config.FieldCellSize, 60.0f);
    EXPECT_FLOAT_EQ(config.FieldCellSizeHalf, 30.0f);
    EXPECT_FLOAT_EQ(config.FallMaxSpeed, 1200.0f);
    // The file gives degrees and the config holds radians, so 180 becomes pi. The tolerance allows
    // for float rounding.
    EXPECT_NEAR(config.FishkaBlockedRotAngle, 3.14159f, 1e-5f);
    EXPECT_EQ(config.BigScores, (std::vector<int32_t>{1000, 1000, 3000, 5000}));
    EXPECT_TRUE(config.ExplodeOnlyWhenAllStanding);
    // The colours and the bounds below are not edited by this test, so these lines also pin what
    // the data file itself says.
    EXPECT_EQ(config.PigLightColors.at(0), 0xFFFF5A5Au);
    EXPECT_EQ(config.FishkaGroupColors.at(7), 0xFFFFFFFFu);
    EXPECT_TRUE(config.BonusGame1FieldBounds.Contains(Vector2(512.0f, 384.0f)));
    EXPECT_FALSE(config.BonusGame1FieldBounds.Contains(Vector2(10.0f, 10.0f)));
    // Trophies count from 0 in code but from 1 in the picture names, so index 6 leads to trophy7.
    EXPECT_EQ(config.GetTrophyImgPath(0), "gfx/trophies/trophy1.png");
    EXPECT_EQ(config.GetTrophyImgPath(6), "gfx/trophies/trophy7.png");
    // Only 0 to 4 have a meaning of their own. The rows for -1 and 5 show that a quality outside
    // that range falls back to the trivial picture instead of failing.
    const struct
    {
        int32_t quality;
        const char* path;
    } qualities[] = {
        {-1, "gfx/ideas/quality_trivial.png"},  {0, "gfx/ideas/quality_trivial.png"},
        {1, "gfx/ideas/quality_good.png"},      {2, "gfx/ideas/quality_verygood.png"},
        {3, "gfx/ideas/quality_brilliant.png"}, {4, "gfx/ideas/quality_innovative.png"},
        {5, "gfx/ideas/quality_trivial.png"},
    };
    for (const auto& q : qualities)
        EXPECT_EQ(config.GetIdeaQualityImagePath(q.quality), q.path) << q.quality;
}

TEST_F(GameLogicConfigTest, GameFileRespectsWhatItsReadersNeed)
{
    // No key is edited here, so the limits below apply to the data file as it stands, and a change
    // of tuning that breaks one fails this test.
    const GameLogicConfig config = Load();
    // Neighbouring thresholds may be equal, but a higher quality may never need a smaller combo
    // than a lower one.
    EXPECT_LE(config.ComboForGood, config.ComboForVerygood);
    EXPECT_LE(config.ComboForVerygood, config.ComboForBrilliant);
    EXPECT_LE(config.ComboForBrilliant, config.ComboForInnovative);
    EXPECT_GE(config.FieldCellSize, 56.0f);
    EXPECT_LE(config.FieldCellSize, 64.0f);
    EXPECT_GT(config.BlowTime, 0.1f);
    EXPECT_GT(config.BlowUpTime, 0.1f);
    EXPECT_TRUE(std::is_sorted(config.BigScores.begin(), config.BigScores.end()));
}

TEST_F(GameLogicConfigTest, TrophyPatternKeepsPercentSigns)
{
    // The pattern follows printf rules: %% yields one percent sign and %d takes the index plus
    // one, so index 2 gives "gfx/100%/t3.png".
    EditDataKey("config.cfg", "TrophyImgPattern", "gfx/100%%/t%d.png");
    EXPECT_EQ(Load().GetTrophyImgPath(2), "gfx/100%/t3.png");
}

class GameLogicConfigBadValueTest : public GameLogicConfigTest, public ::testing::WithParamInterface<BadKeyCase>
{
};

// Each case spoils a single key of an otherwise good file, so the message can be traced to that
// key.
TEST_P(GameLogicConfigBadValueTest, IsRefusedAtLoadNamingTheKey)
{
    const BadKeyCase& c = GetParam();
    EditDataKey("config.cfg", c.key, c.value);
    // ThrownMessage() gives an empty string when nothing is thrown, so a bad value that loads
    // quietly fails both checks below.
    const std::string message = ThrownMessage([this] { Load(); });
    EXPECT_THAT(message, HasSubstr("config.cfg: "));
    EXPECT_THAT(message, HasSubstr(c.message));
}

// The messages are matched as fragments, and some stop just before a computed limit. Those with
// "GameLogicConfig:" and a number contain a source line, so moving that code means updating the
// row. Where two keys are compared the order is strict, so equal values are refused too. Seven
// numbers cannot form points at all, while "0 0 10 10" forms two, one short of a polygon.
const BadKeyCase BAD_VALUES[] = {
    {"BlowTime", std::nullopt, "ConfigSection::_GetRawStr(): invalid param BlowTime"},
    {"NumDibsToBlow", "three", "param value is not int for NumDibsToBlow"},
    {"FieldOffset", "200", "param value is not Vector2 for FieldOffset"},
    {"BonusGame1FieldBounds", "1 2 3 4 5 6 7",
     "GameLogicConfig:198: Debug assertion failed: bonusGame1FieldBoundsVec.size() % 2 == 0"},
    {"BonusGame1FieldBounds", "0 0 10 10", "BonusGame1FieldBounds needs at least 3 points"},
    {"Trophy1000kScore", "500000", "GameLogicConfig:159: Debug assertion failed: Trophy500kScore < Trophy1000kScore"},
    {"TrophyGroup7GroupSize", "5",
     "GameLogicConfig:163: Debug assertion failed: TrophyGroup6GroupSize < TrophyGroup7GroupSize"},
    {"Trophy4GroupsNumGroups", "3",
     "GameLogicConfig:167: Debug assertion failed: Trophy3GroupsNumGroups < Trophy4GroupsNumGroups"},
    {"BlowTime", "0", "config.cfg: BlowTime must be above 0"},
    {"TutorialFadeOutTime", "-1", "config.cfg: TutorialFadeOutTime must be above 0"},
    // A strip flight of no time would never be seen to land.
    {"MinigamePieceSwapTime", "0", "config.cfg: MinigamePieceSwapTime must be above 0"},
    {"MinigamePieceFlyToCompleteTime", "-0.5", "config.cfg: MinigamePieceFlyToCompleteTime must be above 0"},
    {"BonusGame1NumFishkasForAddCombo", "0", "config.cfg: BonusGame1NumFishkasForAddCombo must be from 1 to 10000"},
    // The statistics window would fill the idea meter for ever.
    {"ComboForInnovative", "0", "config.cfg: ComboForInnovative must be from 1 to 1000"},
    // A strip swap that takes ages leaves the minigame unsolvable.
    {"MinigamePieceSwapTime", "1e30", "config.cfg: MinigamePieceSwapTime must be above 0 and at most 60, not 1e+30"},
    {"MinigamePieceDist", "-1", "config.cfg: MinigamePieceDist must be from 0 to"},
    {"IdeaInfoInMinigame", "1e30", "config.cfg: IdeaInfoInMinigame must be 0 or 1, not '1e30'"},
    // Scales the drawing code would overflow on, or draw nothing at.
    {"FishkaScale", "1e30", "config.cfg: FishkaScale must be above 0 and at most 10, not 1e+30"},
    {"RotatorScale", "nan", "config.cfg: RotatorScale must be above 0 and at most 10, not nan"},
    {"HintScale", "0", "config.cfg: HintScale must be above 0"},
    {"FieldOffset", "-5 52", "config.cfg: FieldOffset must lie on the screen"},
    {"GroupScoreBannerLifeTime", "1e30", "config.cfg: GroupScoreBannerLifeTime must be from 0 to 60"},
    {"FishkaBlockedRotAngle", "1e30", "config.cfg: FishkaBlockedRotAngle must be from -360 to 360"},
    // Scores that add up past what an int holds.
    {"ScoreCoeffForGroup", "2147483647", "config.cfg: ScoreCoeffForGroup must be from 0 to 1000"},
    {"BigScores", "1000 -5", "config.cfg: BigScores must hold numbers from 0 to 1000000000"},
    {"NumDibsToBlow", "1", "config.cfg: NumDibsToBlow must be from 2 to 625"},
    {"BonusGame1FieldBounds", "(0, 0) (1e30, 0) (0, 10)", "config.cfg: BonusGame1FieldBounds must hold points on"},
    {"PigLightColors", "FFFFFFFF FFFFFFFF FFFFFFFF",
     "config.cfg: PigLightColors holds 3 colours, too few for colour 8"},
    {"TrophyImgPattern", "gfx/trophy%s.png", "config.cfg: TrophyImgPattern may hold only"},
    {"TrophyImgPattern", "gfx/trophy%d_%d.png", "config.cfg: TrophyImgPattern must hold exactly one"},
    {"TrophyImgPattern", "gfx/trophy.png", "config.cfg: TrophyImgPattern must hold exactly one"},
    {"TrophyImgPattern", "gfx/trophy%", "config.cfg: TrophyImgPattern may hold only"},
};
// GoogleTest numbers the cases by their place in the table, so a row inserted in the middle shifts
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Keys, GameLogicConfigBadValueTest, ::testing::ValuesIn(BAD_VALUES));

TEST_F(GameLogicConfigTest, MissingFileIsRefused)
{
    std::filesystem::remove(DataDir() + "/config.cfg");
    // The whole text is compared here, including the source line number in front.
    EXPECT_EQ(ThrownMessage([this] { Load(); }),
              "GameLogicConfig:16: Cannot load configuration: 'config.cfg' is missing or cannot be read");
}

TEST_F(GameLogicConfigTest, ColourCheckNamesTheLevel)
{
    const GameLogicConfig config = Load();
    // The first argument is the level number as used in the message, the second the highest colour
    // that level needs. With 10 colours in the list, colour 10 still fits and colour 11 is the
    // first to be refused.
    EXPECT_EQ(ThrownMessage([&] { config.CheckColorsCover(2, 10); }), "");
    EXPECT_THAT(ThrownMessage([&] { config.CheckColorsCover(3, 11); }),
                HasSubstr("PigLightColors holds 10 colours, too few for colour 11 of Level3 in levels.cfg"));
}
} // namespace
