/*
 * Turns the level sections of the configuration into checked LevelProps objects and keeps them in
 * one list. A LevelProps fills its board fields and checks them, then does the same for the bonus
 * game, and a value out of range ends the construction with an exception. LevelPropsCollection
 * loads the file, asks it for the number of levels and builds them in ascending order, so level n
 * lands at index n - 1. Game code can therefore take the ranges below for granted and need not
 * test the values again.
 */
#include "gamelogic/LevelProps.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace
{
const char* const LEVELS_FILE = "levels.cfg";
// The error text for "FishkaColors" spells this number out, so the two must change together; the
// same holds for MAX_VERTICAL_DISPERSION and its text.
const int32_t MAX_COLOR = 30;
const float MAX_VERTICAL_DISPERSION = 128.0f;
const int32_t MAX_LEVELS = 1000;
// The sane ranges of the rest: beyond them a sublevel cannot be won, a special piece never
// comes or floods the board, or a bonus piece flies where no number can follow it.
const int32_t MAX_SUBLEVELS = 99;
const int32_t MAX_GOAL = 100000;
const int32_t MAX_PIECES = 625; // a whole board
const int32_t MAX_TURNS = 10000;
const int32_t MAX_COMBO_STEP = 1000; // the same-colour rules count the turn's groups
const int32_t MAX_BONUS_PIECES = 1000;
const float MAX_BONUS_ANGLE = 6.2831855f; // one turn, in radians
const float MAX_BONUS_SPEED = 10000.0f;   // pixels per second
const float MAX_SIN_COEFF = 10.0f;
const float MAX_SIN_AMPLITUDE = 1000.0f; // pixels

// "%g" drops trailing zeros, so a limit of 10000.0f reads "10000" in a message where
// std::to_string would give "10000.000000".
std::string Number(float value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The key leads the sentence, so each problem text continues it: "NumSublevels must be from 1 to
// 99, not 0".
[[noreturn]] void FailValue(const char* key, const std::string& problem)
{
    throw FormattedException("%s %s", key, problem.c_str());
}

// Both ends belong to the range.
void CheckInt(const char* key, int32_t value, int32_t least, int32_t greatest)
{
    if (value < least || value > greatest)
        FailValue(key, "must be from " + std::to_string(least) + " to " + std::to_string(greatest) + ", not " +
                           std::to_string(value));
}

// Both numbers of a pair from least to greatest.
void CheckPair(const char* key, const Vector2& pair, float least, float greatest)
{
    // The test is written as "not inside" rather than "below or above", because every comparison
    // with NaN is false: in this form a NaN is refused, in the other it would slip through.
    for (float value : {pair.x, pair.y})
        if (!(value >= least && value <= greatest))
            FailValue(key, "must hold two numbers from " + Number(least) + " to " + Number(greatest));
}

// For pairs that mean (least, greatest). Equal numbers pass and describe a fixed value. The order
// test alone would accept a NaN; CheckPair has refused it by then.
void CheckRange(const char* key, const Vector2& limits, float greatest)
{
    CheckPair(key, limits, 0.0f, greatest);
    if (limits.x > limits.y)
        FailValue(key, "must not have its least value above its greatest");
}

bool IsPowerOfTwoInRange(int32_t n, int32_t least, int32_t greatest)
{
    // n & (n - 1) clears the lowest set bit, so it is zero for a single bit: 8 & 7 is 0, but 12 &
    // 11 is 8. Zero would pass the bit test as well, so least must be above 0.
    return n >= least && n <= greatest && (n & (n - 1)) == 0;
}
} // namespace

// The order matters: CheckBoardValues relies on the colour list that ReadBoardKeys has sorted. A
// section with faults in both halves reports the board's first.
LevelProps::LevelProps(const ConfigSection& section)
{
    ReadBoardKeys(section);
    CheckBoardValues();
    ReadBonusGameKeys(section);
    CheckBonusGameValues();
}

void LevelProps::ReadBoardKeys(const ConfigSection& section)
{
    NumSublevels = section.GetInt("NumSublevels");
    MaxNumBlownFishkas = section.GetInt("MaxNumBlownFishkas");
    // Kept as text until the other board keys are read, then parsed into FishkaColors below.
    const std::string colors = section.GetString("FishkaColors");
    LevelBg = section.GetString("LevelBg");
    LevelInfoTextPicture = section.GetString("LevelInfoTextPicture");
    MaxNumBombs = section.GetInt("MaxNumBombs");
    NumBombsAtBeginning = section.GetInt("NumBombsAtBeginning");
    NumOnecoloredAtBeginning = section.GetInt("NumOnecoloredAtBeginning");
    ExtraBlockedMinTurns = section.GetInt("ExtraBlockedMinTurns");
    ExtraBlockedMaxTurns = section.GetInt("ExtraBlockedMaxTurns");
    MaxNumBlocked = section.GetInt("MaxNumBlocked");
    // Equal limits are allowed. Only the order is tested here; the range of both numbers follows
    // in CheckBoardValues.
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

    ParseIntList(colors, FishkaColors);
    // std::unique removes only neighbouring repeats, hence the sort before it: 3 1 3 2 becomes 1 2
    // 3. GetMaxColor and the colour check also need the order, since they take the last code as
    // the greatest.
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
    // Unlike the colours, the sides are neither sorted nor stripped of repeats here. Their range
    // is checked in CheckBonusGameValues.
    ParseIntList(section.GetString("BonusGame1AllowedDirections"), BonusGame1AllowedDirections);
    if (!(!BonusGame1AllowedDirections.empty()))
        FailAssertion("LevelProps", 71, "!BonusGame1AllowedDirections.empty()");
}

// Values that would divide by zero, never finish or index out of bounds in play.
void LevelProps::CheckBoardValues() const
{
    CheckInt("NumSublevels", NumSublevels, 1, MAX_SUBLEVELS);
    CheckInt("MaxNumBlownFishkas", MaxNumBlownFishkas, 1, MAX_GOAL);
    // The list is sorted and not empty, so its two ends speak for every code between them.
    if (FishkaColors.front() < 1 || FishkaColors.back() > MAX_COLOR)
        FailValue("FishkaColors", "must hold colour codes from 1 to 30");
    // The first entry spells out std::pair so that the list has an element type; the bare braces
    // after it are then built as the same pair. Zero is valid for these counts.
    for (const auto& [key, value] : {std::pair{"MaxNumBombs", MaxNumBombs},
                                     {"NumBombsAtBeginning", NumBombsAtBeginning},
                                     {"NumOnecoloredAtBeginning", NumOnecoloredAtBeginning},
                                     {"MaxNumBlocked", MaxNumBlocked}})
        CheckInt(key, value, 0, MAX_PIECES);
    for (const auto& [key, value] : {std::pair{"ExtraBlockedMinTurns", ExtraBlockedMinTurns},
                                     {"ExtraBlockedMaxTurns", ExtraBlockedMaxTurns},
                                     {"ExtraWhiteMinTurns", ExtraWhiteMinTurns},
                                     {"ExtraWhiteMaxTurns", ExtraWhiteMaxTurns}})
        CheckInt(key, value, 0, MAX_TURNS);
    CheckInt("AllowSameFallingColorsOnVertical", AllowSameFallingColorsOnVertical, 0, MAX_COMBO_STEP);
    CheckInt("AllowSameFallingColorsInNeighbourhood", AllowSameFallingColorsInNeighbourhood, 0, MAX_COMBO_STEP);
    // Zero and odd counts are refused by MinigameField::SetNumPieces too; here the message names
    // the key.
    if (!IsPowerOfTwoInRange(MinigameNumPieces, 2, 64))
        FailValue("MinigameNumPieces", "must be 2, 4, 8, 16, 32 or 64");
    if (!(MinigamePieceVerticalDispersion >= 0.0f && MinigamePieceVerticalDispersion <= MAX_VERTICAL_DISPERSION))
        FailValue("MinigamePieceVerticalDispersion", "must be from 0 to 128");
}

void LevelProps::CheckBonusGameValues() const
{
    CheckInt("BonusGame1NumFishkas", BonusGame1NumFishkas, 1, MAX_BONUS_PIECES);
    for (const auto& [key, value] : {std::pair{"BonusGame1DoubleProbability", BonusGame1DoubleProbability},
                                     {"BonusGame1BadProbability", BonusGame1BadProbability}})
        if (!(value >= 0.0f && value <= 1.0f))
            FailValue(key, "must be from 0 to 1");
    // CheckPair accepts its lower end, so zero has to be refused separately before it; the call
    // after this adds the upper limit.
    if (!(BonusGame1FishkaLifeTime.x > 0.0f && BonusGame1FishkaLifeTime.y > 0.0f))
        FailValue("BonusGame1FishkaLifeTime", "must be above 0");
    CheckPair("BonusGame1FishkaLifeTime", BonusGame1FishkaLifeTime, 0.0f, MAX_DURATION);
    // Lifetimes and angles go through CheckPair, not CheckRange: their x and y belong to different
    // sides of the screen, so x may well be the greater.
    if (!(BonusGame1Angles.x >= 0.0f && BonusGame1Angles.y >= 0.0f))
        FailValue("BonusGame1Angles", "must not be negative");
    CheckPair("BonusGame1Angles", BonusGame1Angles, 0.0f, MAX_BONUS_ANGLE);
    // These three are (least, greatest) pairs, so their order is checked as well.
    CheckRange("BonusGame1SpeedLimits", BonusGame1SpeedLimits, MAX_BONUS_SPEED);
    CheckRange("BonusGame1SinCoeffLimits", BonusGame1SinCoeffLimits, MAX_SIN_COEFF);
    CheckRange("BonusGame1SinAmplitudeLimits", BonusGame1SinAmplitudeLimits, MAX_SIN_AMPLITUDE);
    for (int32_t direction : BonusGame1AllowedDirections)
        if (direction < 0 || direction > 3)
            FailValue("BonusGame1AllowedDirections", "must hold sides from 0 to 3");
}

// The entries are given the addresses of this object's strings, so use the list while the level
// exists and stays where it is.
std::vector<PictureKey> LevelProps::GetPictures() const
{
    return {{"LevelBg", &LevelBg},
            {"LevelInfoTextPicture", &LevelInfoTextPicture},
            {"MinigamePicture", &MinigamePicture},
            {"MinigameSelectPicture", &MinigameSelectPicture}};
}

LevelPropsCollection::LevelPropsCollection() : m_config(false)
{
    if (!m_config.Load(LEVELS_FILE))
        throw std::runtime_error("Cannot load levels configuration: " + m_config.GetLoadProblem());
    // Each level has a section, so "NumLevels" is bounded by the file itself.
    const int32_t numLevels = GetIntInRange(m_config.GetSection(nullptr), "NumLevels", 1, MAX_LEVELS);
    // Sections are named from "Level1" without gaps up to "NumLevels".
    for (int32_t n = 1; n <= numLevels; ++n)
    {
        const std::string name = "Level" + std::to_string(n);
        const ConfigSection& section = m_config.GetSection(name.c_str());
        // The level is built inside the callback, so an exception from its constructor passes
        // through ReadNamingFile, which has been given the section's place. Nothing is stored for
        // a level that fails.
        ReadNamingFile(section.GetWhere(), [&] { m_levels.push_back(LevelProps(section)); });
    }
}

int32_t LevelPropsCollection::GetNumLevels() const
{
    return static_cast<int32_t>(m_levels.size());
}

// The reference points into m_levels and lasts no longer than the collection.
const LevelProps& LevelPropsCollection::GetLevelProps(uint32_t levelNum) const
{
    // Zero must be stopped here, since levelNum - 1 would wrap around. A negative number passed in
    // becomes a huge unsigned one and fails the upper test.
    if (levelNum < 1 || levelNum > m_levels.size())
        throw std::out_of_range("LevelPropsCollection::GetLevelProps(): levelNum invalid");
    return m_levels[levelNum - 1];
}
