/*
 * Keeps the tuning keys in a single macro list and turns that list into the public fields of the
 * table, so that a key's name, type and conversion are written down once. The same list is
 * expanded again in the constructor's reading pass, where each entry becomes a read from the
 * configuration file and each consistency entry a test. Data flows one way: raw text is converted
 * to game units, stored in the fields, checked, and then used by the game through a const
 * reference. The list's order matters, as some entries use values read by earlier ones.
 */
#pragma once

#include "framework/Config.h"
#include "framework/Polygon.h"
#include "framework/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

// Every tuning key of "config.cfg", in reading order, as X(kind, name). The kind picks the
// field's type and how the raw value is converted; C(condition, line) is a consistency check
// made as soon as its second key has been read.
//   Float, Int, Bool, Vec, Str: as written
//   Cells: a length in cells, stored in design pixels (times "FieldCellSize")
//   Degrees: an angle in degrees, stored in radians
//   SortedInts: an integer list, stored sorted ascending
//   Colors: an ARGB list in hexadecimal, indexed by colour code minus 1 (index 7 is white)
//   Bounds: (x, y) pairs of a closed polygon
#define GAME_LOGIC_CONFIG_KEYS(X, C)                                                                                   \
    X(Float, FieldCellSize)                                                                                            \
    X(Float, FishkaScale)                                                                                              \
    X(Bool, ExplodeOnlyWhenAllStanding)                                                                                \
    X(Cells, FallAcceleration)                                                                                         \
    X(Cells, FallInitSpeed)                                                                                            \
    X(Cells, FallMaxSpeed)                                                                                             \
    X(Cells, FastFallAcceleration)                                                                                     \
    X(Cells, FastFallInitSpeed)                                                                                        \
    X(Cells, FastFallMaxSpeed)                                                                                         \
    X(Float, BlowTime)                                                                                                 \
    X(Float, EmergeTime)                                                                                               \
    X(Float, BlowUpTime)                                                                                               \
    X(Float, BlowUpScale)                                                                                              \
    X(Float, AddScoreTime)                                                                                             \
    X(Float, RotationSpeed)                                                                                            \
    X(Float, StandTimeBeforeDetach)                                                                                    \
    X(Float, DeltaMouseToStartRotate)                                                                                  \
    X(Int, NumDibsToBlow)                                                                                              \
    X(Int, FieldDebugMode)                                                                                             \
    X(Vec, FieldOffset)                                                                                                \
    X(Float, FishkaShakeSpeed)                                                                                         \
    X(Int, FishkaNumShakes)                                                                                            \
    X(Int, FishkaNumShakesForNoMoves)                                                                                  \
    X(Float, FishkaBlockedShowTime)                                                                                    \
    X(Float, FishkaBlockedShowMaxScale)                                                                                \
    X(Degrees, FishkaBlockedRotAngle)                                                                                  \
    X(Float, FishkaBlockedPauseTime)                                                                                   \
    X(Float, FishkaBlockedRotSpeedCoeff)                                                                               \
    X(Float, FishkaWhiteningTime)                                                                                      \
    X(Float, FishkaUnwhiteningTime)                                                                                    \
    X(Float, ExtraWhiteWhiteningTime)                                                                                  \
    X(Float, ExtraWhiteWhiteTime)                                                                                      \
    X(Float, ExtraWhiteUnwhiteningTime)                                                                                \
    X(Float, ExtraWhiteNoWhiteTime)                                                                                    \
    X(Float, ExtraPairAppearScale)                                                                                     \
    X(Float, ExtraPairAppearTime)                                                                                      \
    X(Float, ExtraPairDisappearScale)                                                                                  \
    X(Float, ExtraPairDisappearTime)                                                                                   \
    X(Int, NumBlownFishkasForOneColored)                                                                               \
    X(Int, NumTotalComboForGolden)                                                                                     \
    X(Int, NumBlownFishkasForBomb)                                                                                     \
    X(Int, ScoreForBlowingBomb)                                                                                        \
    X(Int, MaxBombsPerTurn)                                                                                            \
    X(Int, ScoreForBlowingOneColored)                                                                                  \
    X(Float, PiggieRadius)                                                                                             \
    X(Vec, FlyingFishkaTargetPos)                                                                                      \
    X(Vec, PigLightPos)                                                                                                \
    X(Int, NumFishkaForBingo)                                                                                          \
    X(Float, Gravity)                                                                                                  \
    X(Float, GroupScoreBannerEmergeTime)                                                                               \
    X(Float, GroupScoreBannerLifeTime)                                                                                 \
    X(Float, GroupScoreBannerDeathTime)                                                                                \
    X(Float, GroupScoreBannerVelocity)                                                                                 \
    X(Float, GroupScoreBannerMaxAlpha)                                                                                 \
    X(Float, ComboNumBannerEmergeTime)                                                                                 \
    X(Float, ComboNumBannerLifeTime)                                                                                   \
    X(Float, ComboNumBannerDeathTime)                                                                                  \
    X(Float, ComboNumBannerVelocity)                                                                                   \
    X(Float, ComboNumBannerMaxAlpha)                                                                                   \
    X(Float, MaxComboBannerLifeTime)                                                                                   \
    X(Float, MaxComboBannerMaxScale)                                                                                   \
    X(Vec, BigScoreBannerPos)                                                                                          \
    X(Float, BigScoreBannerInitScale)                                                                                  \
    X(Float, BigScoreBannerLifeTime)                                                                                   \
    X(Float, BigScoreBannerAppearTime)                                                                                 \
    X(Float, BigScoreBannerDisappearTime)                                                                              \
    X(Float, BigScoreBannerDisappearScale)                                                                             \
    X(Int, ScoreCoeffForGroup)                                                                                         \
    X(Int, ScoreCoeffForCombo)                                                                                         \
    X(Float, IntervalBetweenFly)                                                                                       \
    X(Int, ComboForGood)                                                                                               \
    X(Int, ComboForVerygood)                                                                                           \
    X(Int, ComboForBrilliant)                                                                                          \
    X(Int, ComboForInnovative)                                                                                         \
    X(Int, HintPenaltyScore)                                                                                           \
    X(Int, HintPenaltyNumBlownFishkas)                                                                                 \
    X(Int, HintPenaltyNumCombo)                                                                                        \
    X(Float, DefaultButtonRadius)                                                                                      \
    X(Float, TutorialLifeTime)                                                                                         \
    X(Float, TutorialFadeInTime)                                                                                       \
    X(Float, TutorialFadeOutTime)                                                                                      \
    X(Float, RotatorScale)                                                                                             \
    X(Float, HintScale)                                                                                                \
    X(Float, PigLightScale)                                                                                            \
    X(Float, FishkaTouchedScale)                                                                                       \
    X(Float, BombDieScale)                                                                                             \
    X(Float, OneColoredBornScale)                                                                                      \
    X(Float, OneColoredShowScale)                                                                                      \
    X(Float, OneColoredDieScale)                                                                                       \
    X(Float, TimeoutBetweenFishkaBlesk)                                                                                \
    X(Float, TimeoutForBleskWave)                                                                                      \
    X(Float, BleskWaveSpeed)                                                                                           \
    X(Float, TimeoutBeforeFishkaFallAfterLevelComplete)                                                                \
    X(SortedInts, BigScores)                                                                                           \
    X(Colors, PigLightColors)                                                                                          \
    X(Colors, FishkaGroupColors)                                                                                       \
    X(Colors, OneColoredAnimColors)                                                                                    \
    X(Float, MinigamePieceSwapTime)                                                                                    \
    X(Float, MinigamePieceFlyToCompleteTime)                                                                           \
    X(Float, MinigamePieceDist)                                                                                        \
    X(Bool, IdeaInfoInMinigame)                                                                                        \
    X(Int, Trophy500kScore)                                                                                            \
    X(Int, Trophy1000kScore)                                                                                           \
    C(Trophy500kScore < Trophy1000kScore, 159)                                                                         \
    X(Int, TrophyGroup6GroupSize)                                                                                      \
    X(Int, TrophyGroup7GroupSize)                                                                                      \
    C(TrophyGroup6GroupSize < TrophyGroup7GroupSize, 163)                                                              \
    X(Int, Trophy3GroupsNumGroups)                                                                                     \
    X(Int, Trophy4GroupsNumGroups)                                                                                     \
    C(Trophy3GroupsNumGroups < Trophy4GroupsNumGroups, 167)                                                            \
    X(Int, TrophyBigComboNumCombo)                                                                                     \
    X(Str, CursorPath)                                                                                                 \
    X(Str, MiddlefonPath)                                                                                              \
    X(Str, Wnd1024x1024Path)                                                                                           \
    X(Str, Wnd1024x512Path)                                                                                            \
    X(Str, Wnd512x256Path)                                                                                             \
    X(Str, BtnOkPath)                                                                                                  \
    X(Str, BtnYesPath)                                                                                                 \
    X(Str, BtnNoPath)                                                                                                  \
    X(Str, BtnMenuPath)                                                                                                \
    X(Str, IdeaQualityTrivialPath)                                                                                     \
    X(Str, IdeaQualityGoodPath)                                                                                        \
    X(Str, IdeaQualityVerygoodPath)                                                                                    \
    X(Str, IdeaQualityBrilliantPath)                                                                                   \
    X(Str, IdeaQualityInnovativePath)                                                                                  \
    X(Str, TrophyImgPattern)                                                                                           \
    X(Float, BonusGame1FishkaRadius)                                                                                   \
    X(Float, BonusGame1FishkaMinDist)                                                                                  \
    X(Int, BonusGame1NumFishkasForAddCombo)                                                                            \
    X(Bounds, BonusGame1FieldBounds)

namespace GameLogicConfigKinds
{
using Float = float;
using Cells = float;
using Degrees = float;
using Int = int32_t;
using Bool = bool;
using Vec = Vector2;
using Str = std::string;
using SortedInts = std::vector<int32_t>;
using Colors = std::vector<uint32_t>;
using Bounds = Polygon;
} // namespace GameLogicConfigKinds

// The game logic's tuning table, read once from "config.cfg" and read-only afterwards.
class GameLogicConfig
{
public:
    // Reads every key of the file's root section; throws on a missing file, key or bad value.
    explicit GameLogicConfig(const char* fileName);

    // The picture path of an idea quality (0 Trivial to 4 Innovative); any other gives Trivial's.
    const std::string& GetIdeaQualityImagePath(int32_t quality) const;

    // The picture path of a trophy type (0-based) from "TrophyImgPattern".
    std::string GetTrophyImgPath(int trophyType) const;

    // Throws a configuration error when a colour list lacks colourCode (1-based) of a level.
    void CheckColorsCover(int levelNum, int colourCode) const;

// Turns an entry into a member: X(Degrees, FishkaBlockedRotAngle) becomes a float named
// FishkaBlockedRotAngle. The kind is looked up in GameLogicConfigKinds, so a new kind needs an
// alias there and a matching read lambda in ReadKeys, or the build stops. Float, Cells and Degrees
// all end up as plain float, which means the compiler cannot tell pixels from radians; the
// conversion has already happened when a field is used and must not be applied a second time. The
// braces start numbers at zero and strings and lists empty, which gives the fields a defined value
// before they are read.
#define GAME_LOGIC_CONFIG_DECLARE(kind, name) GameLogicConfigKinds::kind name{};
// The consistency entries sit in the same list as the keys, but an if statement cannot stand in a
// class body, so here they expand to nothing. Their work is done where ReadKeys supplies a real
// test for them. All three use a strict comparison: a Trophy500kScore equal to Trophy1000kScore is
// refused just like a larger one. An entry must stay below both of its keys, because a key not yet
// read still holds 0, and a valid pair such as 500000 and 1000000 would then be compared as 500000
// < 0 and fail.
#define GAME_LOGIC_CONFIG_NO_CHECK(cond, line)
    // Members are declared in the order in which they are read. To add a key, add one X line to
    // the list and put the key in the configuration file, since a missing one stops the start. A
    // new Cells entry must come after FieldCellSize, or its length is multiplied by 0. Renaming an
    // entry renames both the member and the key looked up in the file, because the two come from
    // the same word. The fields are public and not const; what keeps them unchanged during play is
    // that GameLogic hands the table out as a const reference.
    GAME_LOGIC_CONFIG_KEYS(GAME_LOGIC_CONFIG_DECLARE, GAME_LOGIC_CONFIG_NO_CHECK)
#undef GAME_LOGIC_CONFIG_DECLARE
#undef GAME_LOGIC_CONFIG_NO_CHECK

    // Half of "FieldCellSize", used wherever a cell's centre is found.
    float FieldCellSizeHalf = 0.0f;

private:
    // Fills the fields from m_config, which must have been loaded before the call, and then
    // derives FieldCellSizeHalf from the cell size, so a cell size of 50 gives 25. The half has no
    // key of its own and would go stale if FieldCellSize were changed later. Apart from the
    // consistency entries and the shape of the polygon list, values are stored here without a
    // range test; that is left to CheckValues. The constructor runs it inside ReadNamingFile,
    // passing the file's name along with the call.
    void ReadKeys();
    // Runs once at the end of the constructor, on converted values. It stops at the first bad one,
    // so a file with two mistakes shows them one start at a time. Times and speeds must be above
    // 0, the two counts tested here must be at least 1, the colour lists must reach white, and the
    // trophy pattern must be usable. Being in the list does not give a key a range test: a new
    // field used as a divisor, or as a speed that something waits on, needs its own line here.
    void CheckValues() const;
    // Throws through FailValue unless the value is above zero; zero itself is refused. Key and
    // value are passed separately and nothing ties them together, so a copied line with one of
    // them left unchanged would blame the wrong key. It sees the stored value, not the one in the
    // file: for a speed in cells that is the product with the cell size. This is why FieldCellSize
    // is checked first. A size of -50 and a speed of -2 would multiply to 100 and pass, but the
    // negative size has already been reported by then.
    void CheckPositive(const char* key, float value) const;
    // Asks NumberPatternProblem what is wrong with "TrophyImgPattern" and takes an empty answer as
    // good. Doing this at the start means that a mistake in the pattern shows up at once with its
    // key named, and not when a trophy picture is first asked for, which may be long into play.
    // GetTrophyImgPath relies on it and formats the pattern without testing it again, so the
    // pattern must not be changed after construction.
    void CheckTrophyImgPattern() const;
    // Throws with the file, the key and the problem in one sentence, for example "config.cfg:
    // BlowTime must be above 0". The problem text therefore has to read on from the key's name,
    // starting with a verb such as "must" or "needs" and without naming the key again. The three
    // parts are passed as arguments to a fixed format, so a percent sign inside one of them is
    // printed as it is. It is marked noreturn: callers may treat the code after the call as
    // reached only with a good value, as the polygon read does.
    [[noreturn]] void FailValue(const char* key, const std::string& problem) const;

    // A copy of the name given to the constructor, so the caller's pointer need not outlive that
    // call. CheckColorsCover is public and can fail after construction, when levels are checked
    // against the colour lists, and its error still has to name the file. It is declared ahead of
    // m_config, in the same order as the constructor's initialisers.
    std::string m_fileName; // named in configuration errors
    Config m_config;
};
