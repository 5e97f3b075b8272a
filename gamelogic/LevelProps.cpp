/*
 * Reads the levels file into one checked set of properties per level and hands them out by number,
 * starting at 1. A LevelProps reads and checks itself while it is being built, the board's part
 * before the bonus game's, and a bad value throws. The collection builds all its levels in its own
 * constructor, so a mistake in the last level shows up at loading and not when a player gets
 * there.
 */
#include "gamelogic/LevelProps.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"

#include <algorithm>
#include <stdexcept>

namespace
{
const char* const LEVELS_FILE = "levels.cfg";
const int32_t MAX_COLOR = 30;
const float MAX_VERTICAL_DISPERSION = 128.0f;
const int32_t MAX_LEVELS = 1000;

[[noreturn]] void FailValue(const char* key, const char* problem)
{
    // Gives messages such as "NumSublevels must be at least 1".
    throw FormattedException("%s %s", key, problem);
}

void CheckRange(const char* key, const Vector2& limits)
{
    if (limits.x > limits.y)
        FailValue(key, "must not have its least value above its greatest");
}

bool IsPowerOfTwoInRange(int32_t n, int32_t least, int32_t greatest)
{
    // A power of two has a single bit set, and n & (n - 1) clears it: 8 & 7 is 0, while 12 & 11 is
    // 8. Zero would pass that test too, so the range has to keep it out, as a least value of 2
    // does.
    return n >= least && n <= greatest && (n & (n - 1)) == 0;
}
} // namespace

LevelProps::LevelProps(const ConfigSection& section)
{
    // Each check relies on the read before it. With mistakes in both parts, the board's is the one
    // reported.
    ReadBoardKeys(section);
    CheckBoardValues();
    ReadBonusGameKeys(section);
    CheckBonusGameValues();
}

void LevelProps::ReadBoardKeys(const ConfigSection& section)
{
    NumSublevels = section.GetInt("NumSublevels");
    MaxNumBlownFishkas = section.GetInt("MaxNumBlownFishkas");
    const std::string colors = section.GetString("FishkaColors");
    LevelBg = section.GetString("LevelBg");
    LevelInfoTextPicture = section.GetString("LevelInfoTextPicture");
    MaxNumBombs = section.GetInt("MaxNumBombs");
    NumBombsAtBeginning = section.GetInt("NumBombsAtBeginning");
    NumOnecoloredAtBeginning = section.GetInt("NumOnecoloredAtBeginning");
    ExtraBlockedMinTurns = section.GetInt("ExtraBlockedMinTurns");
    ExtraBlockedMaxTurns = section.GetInt("ExtraBlockedMaxTurns");
    MaxNumBlocked = section.GetInt("MaxNumBlocked");
    if (!(ExtraBlockedMaxTurns >= ExtraBlockedMinTurns))
        FailAssertion("LevelProps", 27, "ExtraBlockedMaxTurns >= ExtraBlockedMinTurns");
    ExtraWhiteMinTurns = section.GetInt("ExtraWhiteMinTurns");
    ExtraWhiteMaxTurns = section.GetInt("ExtraWhiteMaxTurns");
    if (!(ExtraWhiteMaxTurns >= ExtraWhiteMinTurns))
        FailAssertion("LevelProps", 31, "ExtraWhiteMaxTurns >= ExtraWhiteMinTurns");
    AllowSameFallingColorsOnVertical = section.GetInt("AllowSameFallingColorsOnVertical");
    AllowSameFallingColorsInNeighbourhood = section.GetInt("AllowSameFallingColorsInNeighbourhood");
    MinigameNumPieces = section.GetInt("MinigameNumPieces");
    MinigamePicture = section.GetString("MinigamePicture");
    MinigameSelectPicture = section.GetString("MinigameSelectPicture");
    MinigamePieceVerticalDispersion = section.GetFloat("MinigamePieceVerticalDispersion");

    // std::unique drops only neighbouring repeats, so the sort must come first: 5, 2, 5 becomes 2,
    // 5, 5 and then 2, 5. CheckBoardValues relies on this order as well.
    ParseIntList(colors, FishkaColors);
    std::sort(FishkaColors.begin(), FishkaColors.end());
    FishkaColors.erase(std::unique(FishkaColors.begin(), FishkaColors.end()), FishkaColors.end());
    if (!(!FishkaColors.empty()))
        FailAssertion("LevelProps", 57, "!FishkaColors.empty()");
}

// Every level reaches a bonus game, so its block is required here: a gap found now names the
// key, where found mid-play it would end the game with the sublevel unsaved.
void LevelProps::ReadBonusGameKeys(const ConfigSection& section)
{
    BonusGame1NumFishkas = section.GetInt("BonusGame1NumFishkas");
    BonusGame1DoubleProbability = section.GetFloat("BonusGame1DoubleProbability");
    BonusGame1BadProbability = section.GetFloat("BonusGame1BadProbability");
    BonusGame1FishkaLifeTime = section.GetVector2("BonusGame1FishkaLifeTime");
    BonusGame1Angles = section.GetVector2("BonusGame1Angles");
    BonusGame1SpeedLimits = section.GetVector2("BonusGame1SpeedLimits");
    BonusGame1SinCoeffLimits = section.GetVector2("BonusGame1SinCoeffLimits");
    BonusGame1SinAmplitudeLimits = section.GetVector2("BonusGame1SinAmplitudeLimits");
    // Unlike the colours, the sides are neither sorted nor rid of repeats here.
    ParseIntList(section.GetString("BonusGame1AllowedDirections"), BonusGame1AllowedDirections);
    if (!(!BonusGame1AllowedDirections.empty()))
        FailAssertion("LevelProps", 71, "!BonusGame1AllowedDirections.empty()");
}

// Values that would divide by zero, never finish or index out of bounds in play.
void LevelProps::CheckBoardValues() const
{
    if (NumSublevels < 1)
        FailValue("NumSublevels", "must be at least 1");
    if (MaxNumBlownFishkas < 1)
        FailValue("MaxNumBlownFishkas", "must be at least 1");
    // The list is sorted, and ReadBoardKeys fails on an empty one, so its two ends are the least
    // and the greatest code. With 3, 7 and 31 the last one alone decides the failure.
    if (FishkaColors.front() < 1 || FishkaColors.back() > MAX_COLOR)
        FailValue("FishkaColors", "must hold colour codes from 1 to 30");
    if (!IsPowerOfTwoInRange(MinigameNumPieces, 2, 64))
        FailValue("MinigameNumPieces", "must be 2, 4, 8, 16, 32 or 64");
    // Written as "not within the limits" so that a NaN, which fails every comparison, is refused
    // too.
    if (!(MinigamePieceVerticalDispersion >= 0.0f && MinigamePieceVerticalDispersion <= MAX_VERTICAL_DISPERSION))
        FailValue("MinigamePieceVerticalDispersion", "must be from 0 to 128");
}

void LevelProps::CheckBonusGameValues() const
{
    if (BonusGame1NumFishkas < 1)
        FailValue("BonusGame1NumFishkas", "must be at least 1");
    // Both parts of the life time, and of the angles below, are tested singly, with no order asked
    // between x and y. The three limits after them may be equal but not crossed: (2, 2) passes and
    // (3, 2) fails.
    if (!(BonusGame1FishkaLifeTime.x > 0.0f && BonusGame1FishkaLifeTime.y > 0.0f))
        FailValue("BonusGame1FishkaLifeTime", "must be above 0");
    if (!(BonusGame1Angles.x >= 0.0f && BonusGame1Angles.y >= 0.0f))
        FailValue("BonusGame1Angles", "must not be negative");
    CheckRange("BonusGame1SpeedLimits", BonusGame1SpeedLimits);
    CheckRange("BonusGame1SinCoeffLimits", BonusGame1SinCoeffLimits);
    CheckRange("BonusGame1SinAmplitudeLimits", BonusGame1SinAmplitudeLimits);
    for (int32_t direction : BonusGame1AllowedDirections)
        if (direction < 0 || direction > 3)
            FailValue("BonusGame1AllowedDirections", "must hold sides from 0 to 3");
}

LevelPropsCollection::LevelPropsCollection() : m_config(false)
{
    // The sections can be read only after a successful load, so a failure ends the construction
    // here with the reason in the message.
    if (!m_config.Load(LEVELS_FILE))
        throw std::runtime_error("Cannot load levels configuration: " + m_config.GetLoadProblem());
    // Each level has a section, so "NumLevels" is bounded by the file itself.
    const int32_t numLevels = GetIntInRange(m_config.GetSection(nullptr), "NumLevels", 1, MAX_LEVELS);
    // Sections must be numbered from 1 without a gap: with "NumLevels" at 3, Level1, Level2 and
    // Level3 are read and a Level4 is ignored.
    for (int32_t n = 1; n <= numLevels; ++n)
    {
        const std::string name = "Level" + std::to_string(n);
        const ConfigSection& section = m_config.GetSection(name.c_str());
        // Levels are added in number order, so Level n lands at index n - 1, which GetLevelProps
        // counts on. A level that throws while being built is not added.
        ReadNamingFile(section.GetWhere(), [&] { m_levels.push_back(LevelProps(section)); });
    }
}

int32_t LevelPropsCollection::GetNumLevels() const
{
    return static_cast<int32_t>(m_levels.size());
}

const LevelProps& LevelPropsCollection::GetLevelProps(uint32_t levelNum) const
{
    // Level 0 is refused because numbering starts at 1. A negative number passed in turns into a
    // huge unsigned one and fails the upper bound.
    if (levelNum < 1 || levelNum > m_levels.size())
        throw std::out_of_range("LevelPropsCollection::GetLevelProps(): levelNum invalid");
    return m_levels[levelNum - 1];
}
