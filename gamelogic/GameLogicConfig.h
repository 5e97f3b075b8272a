/*
 * Declares a tuning table in which one macro list of keys drives both the fields and the code that
 * fills them, so a key's name, kind and range are written in one place. The class expands the list
 * into public fields, and ReadKeys expands it again into reads of the file, in the same order.
 * That order matters: a length in cells is scaled by the cell size read before it, and a
 * consistency check compares keys listed above it. The constructor loads, reads and checks, and
 * throws on a bad value, so a constructed table holds a full set of accepted values.
 */
#pragma once

#include "framework/Config.h"
#include "framework/PictureCheck.h"
#include "framework/Polygon.h"
#include "framework/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

// Every tuning key of "config.cfg", in reading order, as X(kind, name, range...). The kind
// picks the field's type, how the raw value is converted and what values it may hold; the
// range, where a kind takes one, gives the least and greatest. C(condition, line) is a
// consistency check made as soon as its second key has been read.
//   Float, Int: a number from least to greatest
//   Time: seconds, 0 to 60; Fade: seconds, above 0 and at most 60 (the game divides by it)
//   Scale: a drawing scale, above 0 and at most 10
//   Length: a length on the screen, 1 to its longer side; Distance: 0 to its longer side
//   Pos: a point of the design screen
//   Cells: a length in cells (least to greatest), stored in design pixels (times "FieldCellSize")
//   Degrees: an angle in degrees, -360 to 360, stored in radians
//   Bool: an int, anything but 0 is true; Flag: 0 or 1
//   Str: as written; Picture: the path of a picture, checked when the game loads
//   SortedInts: an integer list (each least to greatest), stored sorted ascending
//   Colors: an ARGB list in hexadecimal, indexed by colour code minus 1 (index 7 is white)
//   Bounds: (x, y) pairs of a closed polygon on the design screen
#define GAME_LOGIC_CONFIG_KEYS(X, C)                                                                                   \
    X(Length, FieldCellSize)                                                                                           \
    X(Scale, FishkaScale)                                                                                              \
    X(Bool, ExplodeOnlyWhenAllStanding)                                                                                \
    X(Cells, FallAcceleration, 0, MAX_CELL_SPEED)                                                                      \
    X(Cells, FallInitSpeed, 0, MAX_CELL_SPEED)                                                                         \
    X(Cells, FallMaxSpeed, 0, MAX_CELL_SPEED)                                                                          \
    X(Cells, FastFallAcceleration, 0, MAX_CELL_SPEED)                                                                  \
    X(Cells, FastFallInitSpeed, 0, MAX_CELL_SPEED)                                                                     \
    X(Cells, FastFallMaxSpeed, 0, MAX_CELL_SPEED)                                                                      \
    X(Fade, BlowTime)                                                                                                  \
    X(Fade, EmergeTime)                                                                                                \
    X(Fade, BlowUpTime)                                                                                                \
    X(Scale, BlowUpScale)                                                                                              \
    X(Fade, AddScoreTime)                                                                                              \
    X(Float, RotationSpeed, 0, MAX_SPEED)                                                                              \
    X(Time, StandTimeBeforeDetach)                                                                                     \
    X(Distance, DeltaMouseToStartRotate)                                                                               \
    X(Int, NumDibsToBlow, 2, MAX_CELLS)                                                                                \
    X(Int, FieldDebugMode, 0, 3)                                                                                       \
    X(Pos, FieldOffset)                                                                                                \
    X(Float, FishkaShakeSpeed, 0, MAX_SPEED)                                                                           \
    X(Int, FishkaNumShakes, 0, MAX_COUNT)                                                                              \
    X(Int, FishkaNumShakesForNoMoves, 0, MAX_COUNT)                                                                    \
    X(Time, FishkaBlockedShowTime)                                                                                     \
    X(Scale, FishkaBlockedShowMaxScale)                                                                                \
    X(Degrees, FishkaBlockedRotAngle)                                                                                  \
    X(Time, FishkaBlockedPauseTime)                                                                                    \
    X(Float, FishkaBlockedRotSpeedCoeff, 0, MAX_FACTOR)                                                                \
    X(Fade, FishkaWhiteningTime)                                                                                       \
    X(Fade, FishkaUnwhiteningTime)                                                                                     \
    X(Time, ExtraWhiteWhiteningTime)                                                                                   \
    X(Time, ExtraWhiteWhiteTime)                                                                                       \
    X(Time, ExtraWhiteUnwhiteningTime)                                                                                 \
    X(Time, ExtraWhiteNoWhiteTime)                                                                                     \
    X(Scale, ExtraPairAppearScale)                                                                                     \
    X(Fade, ExtraPairAppearTime)                                                                                       \
    X(Scale, ExtraPairDisappearScale)                                                                                  \
    X(Fade, ExtraPairDisappearTime)                                                                                    \
    X(Int, NumBlownFishkasForOneColored, 1, MAX_CELLS)                                                                 \
    X(Int, NumTotalComboForGolden, 1, MAX_COUNT)                                                                       \
    X(Int, NumBlownFishkasForBomb, 1, MAX_CELLS)                                                                       \
    X(Int, ScoreForBlowingBomb, 0, MAX_PIECE_SCORE)                                                                    \
    X(Int, MaxBombsPerTurn, 0, MAX_CELLS)                                                                              \
    X(Int, ScoreForBlowingOneColored, 0, MAX_PIECE_SCORE)                                                              \
    X(Distance, PiggieRadius)                                                                                          \
    X(Pos, FlyingFishkaTargetPos)                                                                                      \
    X(Pos, PigLightPos)                                                                                                \
    X(Int, NumFishkaForBingo, 0, MAX_COUNT)                                                                            \
    X(Float, Gravity, -MAX_ACCELERATION, MAX_ACCELERATION)                                                             \
    X(Time, GroupScoreBannerEmergeTime)                                                                                \
    X(Time, GroupScoreBannerLifeTime)                                                                                  \
    X(Time, GroupScoreBannerDeathTime)                                                                                 \
    X(Float, GroupScoreBannerVelocity, -MAX_SPEED, MAX_SPEED)                                                          \
    X(Float, GroupScoreBannerMaxAlpha, 0, 1)                                                                           \
    X(Time, ComboNumBannerEmergeTime)                                                                                  \
    X(Time, ComboNumBannerLifeTime)                                                                                    \
    X(Time, ComboNumBannerDeathTime)                                                                                   \
    X(Float, ComboNumBannerVelocity, -MAX_SPEED, MAX_SPEED)                                                            \
    X(Float, ComboNumBannerMaxAlpha, 0, 1)                                                                             \
    X(Time, MaxComboBannerLifeTime)                                                                                    \
    X(Scale, MaxComboBannerMaxScale)                                                                                   \
    X(Pos, BigScoreBannerPos)                                                                                          \
    X(Scale, BigScoreBannerInitScale)                                                                                  \
    X(Time, BigScoreBannerLifeTime)                                                                                    \
    X(Fade, BigScoreBannerAppearTime)                                                                                  \
    X(Fade, BigScoreBannerDisappearTime)                                                                               \
    X(Scale, BigScoreBannerDisappearScale)                                                                             \
    X(Int, ScoreCoeffForGroup, 0, MAX_SCORE_FACTOR)                                                                    \
    X(Int, ScoreCoeffForCombo, 0, MAX_PIECE_SCORE)                                                                     \
    X(Time, IntervalBetweenFly)                                                                                        \
    X(Int, ComboForGood, 0, MAX_COMBO)                                                                                 \
    X(Int, ComboForVerygood, 0, MAX_COMBO)                                                                             \
    X(Int, ComboForBrilliant, 0, MAX_COMBO)                                                                            \
    X(Int, ComboForInnovative, 1, MAX_COMBO)                                                                           \
    X(Int, HintPenaltyScore, 0, MAX_SCORE)                                                                             \
    X(Int, HintPenaltyNumBlownFishkas, 0, MAX_SCORE)                                                                   \
    X(Int, HintPenaltyNumCombo, 0, MAX_COMBO)                                                                          \
    X(Distance, DefaultButtonRadius)                                                                                   \
    X(Time, TutorialLifeTime)                                                                                          \
    X(Fade, TutorialFadeInTime)                                                                                        \
    X(Fade, TutorialFadeOutTime)                                                                                       \
    X(Scale, RotatorScale)                                                                                             \
    X(Scale, HintScale)                                                                                                \
    X(Scale, PigLightScale)                                                                                            \
    X(Scale, FishkaTouchedScale)                                                                                       \
    X(Scale, BombDieScale)                                                                                             \
    X(Scale, OneColoredBornScale)                                                                                      \
    X(Scale, OneColoredShowScale)                                                                                      \
    X(Scale, OneColoredDieScale)                                                                                       \
    X(Time, TimeoutBetweenFishkaBlesk)                                                                                 \
    X(Time, TimeoutForBleskWave)                                                                                       \
    X(Float, BleskWaveSpeed, 0, MAX_SPEED)                                                                             \
    X(Time, TimeoutBeforeFishkaFallAfterLevelComplete)                                                                 \
    X(SortedInts, BigScores, 0, MAX_SCORE)                                                                             \
    X(Colors, PigLightColors)                                                                                          \
    X(Colors, FishkaGroupColors)                                                                                       \
    X(Colors, OneColoredAnimColors)                                                                                    \
    X(Fade, MinigamePieceSwapTime)                                                                                     \
    X(Fade, MinigamePieceFlyToCompleteTime)                                                                            \
    X(Distance, MinigamePieceDist)                                                                                     \
    X(Flag, IdeaInfoInMinigame)                                                                                        \
    X(Int, Trophy500kScore, 0, MAX_SCORE)                                                                              \
    X(Int, Trophy1000kScore, 0, MAX_SCORE)                                                                             \
    C(Trophy500kScore < Trophy1000kScore, 159)                                                                         \
    X(Int, TrophyGroup6GroupSize, 1, MAX_CELLS)                                                                        \
    X(Int, TrophyGroup7GroupSize, 1, MAX_CELLS)                                                                        \
    C(TrophyGroup6GroupSize < TrophyGroup7GroupSize, 163)                                                              \
    X(Int, Trophy3GroupsNumGroups, 1, MAX_CELLS)                                                                       \
    X(Int, Trophy4GroupsNumGroups, 1, MAX_CELLS)                                                                       \
    C(Trophy3GroupsNumGroups < Trophy4GroupsNumGroups, 167)                                                            \
    X(Int, TrophyBigComboNumCombo, 1, MAX_COMBO)                                                                       \
    X(Picture, CursorPath)                                                                                             \
    X(Picture, MiddlefonPath)                                                                                          \
    X(Picture, Wnd1024x1024Path)                                                                                       \
    X(Picture, Wnd1024x512Path)                                                                                        \
    X(Picture, Wnd512x256Path)                                                                                         \
    X(Picture, BtnOkPath)                                                                                              \
    X(Picture, BtnYesPath)                                                                                             \
    X(Picture, BtnNoPath)                                                                                              \
    X(Picture, BtnMenuPath)                                                                                            \
    X(Picture, IdeaQualityTrivialPath)                                                                                 \
    X(Picture, IdeaQualityGoodPath)                                                                                    \
    X(Picture, IdeaQualityVerygoodPath)                                                                                \
    X(Picture, IdeaQualityBrilliantPath)                                                                               \
    X(Picture, IdeaQualityInnovativePath)                                                                              \
    X(Str, TrophyImgPattern)                                                                                           \
    X(Distance, BonusGame1FishkaRadius)                                                                                \
    X(Distance, BonusGame1FishkaMinDist)                                                                               \
    X(Int, BonusGame1NumFishkasForAddCombo, 1, MAX_COUNT)                                                              \
    X(Bounds, BonusGame1FieldBounds)

namespace GameLogicConfigKinds
{
using Float = float;
using Time = float;
using Fade = float;
using Scale = float;
using Length = float;
using Distance = float;
using Cells = float;
using Degrees = float;
using Int = int32_t;
using Bool = bool;
using Flag = bool;
using Pos = Vector2;
using Str = std::string;
using Picture = std::string;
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

    // The picture keys with their paths, in reading order; the loader checks each picture.
    const std::vector<PictureKey>& GetPictures() const { return m_pictures; }

    // Throws a configuration error when a colour list lacks colourCode (1-based) of a level.
    void CheckColorsCover(int levelNum, int colourCode) const;

// Turns one key into a field of the kind's type with an empty initializer, so numbers start at 0,
// flags at false, and strings and lists empty until ReadKeys fills them. X(Cells, FallMaxSpeed, 0,
// MAX_CELL_SPEED) becomes "GameLogicConfigKinds::Cells FallMaxSpeed{};", a float. The range is
// dropped, which lets the header compile in files that do not know the MAX_ constants, since these
// live in an unnamed namespace of GameLogicConfig.cpp. A new kind needs an alias in
// GameLogicConfigKinds for this macro and a lambda with the matching "read" name in ReadKeys.
#define GAME_LOGIC_CONFIG_DECLARE(kind, name, ...) GameLogicConfigKinds::kind name{};
// Expands to nothing, because a check such as Trophy500kScore < Trophy1000kScore becomes an if
// statement, which a class body cannot hold. The list still needs a macro for its C parameter, so
// this one fills the place; the checks can then stay beside the keys they compare and take effect
// where ReadKeys passes a macro that tests them. No stray semicolon is left in the class, as the
// field macro carries its own.
#define GAME_LOGIC_CONFIG_NO_CHECK(cond, line)
    // An entry's name is both the field and the key looked up in the file, so renaming it here
    // also changes what "config.cfg" must contain. Moving an entry can change the result:
    // FieldCellSize has to stay ahead of the Cells entries, because read later it would still be
    // 0, would turn those speeds into 0, and CheckValues would then refuse FallMaxSpeed. Both keys
    // of a C check have to stay above it for the same reason. The fields are public and not const;
    // game code gets them read-only because GameLogic::GetConfig and GameCfg return a const
    // reference.
    GAME_LOGIC_CONFIG_KEYS(GAME_LOGIC_CONFIG_DECLARE, GAME_LOGIC_CONFIG_NO_CHECK)
#undef GAME_LOGIC_CONFIG_DECLARE
#undef GAME_LOGIC_CONFIG_NO_CHECK

    // Half of "FieldCellSize", used wherever a cell's centre is found.
    float FieldCellSizeHalf = 0.0f;

private:
    // Fills the fields through one call for each key to a lambda named after its kind, such as
    // readTime for Time. The constructor calls it once, after the file has loaded and before
    // CheckValues. A bad value ends it with an exception, so the keys after that one are not
    // looked at. A second call on the same object would add the picture keys to m_pictures again,
    // since nothing clears that list. Its last step derives FieldCellSizeHalf, which is no key of
    // the file: a cell size of 64 gives 32. Code that changes FieldCellSize later has to update
    // the half as well.
    void ReadKeys();
    // Covers the rules that the kinds' ranges leave open. The range of a speed includes 0, as with
    // RotationSpeed from 0 to 10000, so a 0 gets through the reading and is refused here. After
    // the speeds come the least length of the colour lists and the form of the trophy pattern. It
    // changes no field and stops at the first problem, so a file with two bad values reports them
    // one run at a time. A new key that play divides by needs a line here, or the Fade or Scale
    // kind, whose ranges already leave out 0.
    void CheckValues() const;
    // Passes 0.001 and throws through FailValue for 0 or -1. It sees the converted value, so a
    // Cells key is tested in pixels; as FieldCellSize is at least 1, scaling does not change the
    // sign and the answer is the same as for the number in the file. The key is given as text
    // beside the field and nothing ties the two together, so a wrong pair would compile and name
    // the wrong key in the error.
    void CheckPositive(const char* key, float value) const;
    // Takes an empty answer from NumberPatternProblem as "no problem"; any other answer becomes
    // the wording of the error after the key. The pattern needs this step of its own because it is
    // read as Str, which stores the text without a test, and is not listed among the pictures for
    // the loader. The constructor runs it before a caller can reach GetTrophyImgPath, so a bad
    // pattern stops the start of the game and not a later request for a trophy's picture.
    void CheckTrophyImgPattern() const;
    // Joins the file name, the key and the problem into one message, for example "config.cfg:
    // RotationSpeed must be above 0", so the problem has to be worded to follow the key, starting
    // with its verb. Callers rely on [[noreturn]]: the checks in ReadKeys carry on below the call
    // with accepted values and need no return or else. The body has to keep that promise on each
    // path, as returning from such a function is undefined behaviour. It is const so that the
    // checks, which are const themselves, can call it.
    [[noreturn]] void FailValue(const char* key, const std::string& problem) const;

    // Holds its own copy of the constructor's argument, so the caller's text may go away after
    // construction. The copy is needed for the object's whole life, because CheckColorsCover is
    // public and can raise an error naming the file long after it was read. It is set in the
    // initializer list, ahead of the loading and reading steps that may throw.
    std::string m_fileName; // named in configuration errors
    // The loaded file, used while the constructor runs; the game takes the converted fields, so a
    // change made here afterwards would not reach them. ReadKeys reads it in two ways. Most number
    // kinds go through SectionKeys, built over the root section, which gets the limits with the
    // call. Bool, Str, Picture and the list kinds fetch their raw value from this object directly,
    // so whatever tests a list needs are written in its lambda or, for the length of the colour
    // lists, in CheckColorsCover.
    Config m_config;
    // Gets one entry for each Picture key, from CursorPath to IdeaQualityInnovativePath, built
    // from the key's name and the address of the string field that holds the path. The address is
    // that of a field of this very object, so the object should stay in place while the list is in
    // use: entries taken over by a copy would still refer to the first object's strings. The key's
    // name comes from a string literal made by the list macro and stays valid for the whole run.
    // TrophyImgPattern is left out, as it stands for a series of pictures and not for one path.
    std::vector<PictureKey> m_pictures;
};
