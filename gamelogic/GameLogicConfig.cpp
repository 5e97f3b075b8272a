/*
 * Loads the tuning file, turns its raw values into the units play works in and refuses values that
 * would break play. Construction runs in a fixed order: load the file, read the keys, then check
 * the finished fields. Reading expands the header's key list into calls of small lambdas, one for
 * each kind, which convert a value, test it where the kind has a rule and store it in its field.
 * Afterwards the public methods just read the fields: lookups of picture paths, and a colour check
 * that callers can repeat for a level. Errors raised through FailValue name the file and the key.
 */
#include "gamelogic/GameLogicConfig.h"

#include "gamelogic/NumberPattern.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/Helpers.h"
#include "framework/SectionKeys.h"
#include "gamelogic/FieldElem.h"

#include <algorithm>
#include <iterator>

namespace
{
// Pi / 180: an angle of 90 in the file is stored as about 1.5708.
const float DEGREES_TO_RADIANS = 0.0174532924f;

// Entries the colour lists need at least: index 7 stands for a white piece.
const size_t MIN_COLORS = 8;

// The ranges of the key table: beyond them a value stops play, overflows a score or draws
// nothing, long after start-up.
const float MAX_CELL_SPEED = 1000.0f; // cells per second, or per second squared
const float MAX_SPEED = 10000.0f;     // pixels, radians or steps per second
const float MAX_ACCELERATION = 100000.0f;
const float MAX_FACTOR = 100.0f;
// The number of cells on a square field of the greatest side, the bound for keys that count cells
// or pieces.
const int32_t MAX_CELLS = MAX_FIELD_SIZE * MAX_FIELD_SIZE;
const int32_t MAX_COUNT = 10000;
const int32_t MAX_COMBO = 1000;
const int32_t MAX_SCORE_FACTOR = 1000;
const int32_t MAX_PIECE_SCORE = 100000;
const int32_t MAX_SCORE = 1000000000;

// The design screen positions lie on; without the application (a logic-only run) the
// largest one the game takes.
Vector2 DesignScreen()
{
    // The fallback makes the limits on positions and lengths as loose as they get, so a file
    // accepted without the application can still be refused with it.
    return g_app ? g_app->GetEngineConfig()->GetDefaultScreenSize() : Vector2(MAX_SCREEN_SIDE, MAX_SCREEN_SIDE);
}
} // namespace

GameLogicConfig::GameLogicConfig(const char* fileName) : m_fileName(fileName), m_config(false)
{
    if (!m_config.Load(fileName))
        throw FormattedExceptionWithFileLineInfo("GameLogicConfig", 16)
            .Format("Cannot load configuration: %s", m_config.GetLoadProblem().c_str());
    ReadNamingFile(m_fileName, [this] { ReadKeys(); });
    // Needs the finished fields, so it follows ReadKeys; an exception here means no half-checked
    // object is left behind.
    CheckValues();
}

void GameLogicConfig::ReadKeys()
{
    const Vector2 screen = DesignScreen();
    const SectionKeys keys(m_config.GetSection(nullptr), screen);
    auto readFloat = [&](const char* key, float& value, float least, float greatest) {
        value = keys.Float(key, least, greatest);
    };
    auto readTime = [&](const char* key, float& value) { value = keys.Duration(key); };
    auto readFade = [&](const char* key, float& value) { value = keys.FadeTime(key); };
    auto readScale = [&](const char* key, float& value) { value = keys.Scale(key); };
    auto readLength = [&](const char* key, float& value) {
        // The least of 1 keeps FieldCellSize above 0; on a 1024 by 768 screen the greatest is
        // 1024.
        value = keys.Float(key, 1.0f, std::max(screen.x, screen.y));
    };
    auto readDistance = [&](const char* key, float& value) { value = keys.Distance(key); };
    auto readPos = [&](const char* key, Vector2& value) { value = keys.Pos(key); };
    auto readCells = [&](const char* key, float& value, float least, float greatest) {
        // The range applies to the number in cells, before scaling: with a FieldCellSize of 64, a
        // speed of 10 is stored as 640 pixels per second.
        value = keys.Float(key, least, greatest) * FieldCellSize;
    };
    auto readDegrees = [&](const char* key, float& value) { value = keys.Degrees(key) * DEGREES_TO_RADIANS; };
    auto readInt = [&](const char* key, int32_t& value, int32_t least, int32_t greatest) {
        value = keys.Int(key, least, greatest);
    };
    auto readBool = [this](const char* key, bool& value) { value = m_config.GetBool(key); };
    auto readFlag = [&](const char* key, bool& value) { value = keys.Flag(key); };
    auto readStr = [this](const char* key, std::string& value) { value = m_config.GetString(key); };
    auto readPicture = [&](const char* key, std::string& value) {
        readStr(key, value);
        m_pictures.push_back({key, &value});
    };
    auto readSortedInts = [this](const char* key, std::vector<int32_t>& value, int32_t least, int32_t greatest) {
        ParseIntList(m_config.GetString(key), value);
        // Each item is tested before the sort, and an empty list passes. The items 500, 100, 300
        // end up as 100, 300, 500.
        for (int32_t item : value)
            if (item < least || item > greatest)
                FailValue(key, "must hold numbers from " + std::to_string(least) + " to " + std::to_string(greatest));
        std::sort(value.begin(), value.end());
    };
    auto readColors = [this](const char* key, std::vector<uint32_t>& value) {
        ParseHexList(m_config.GetString(key), value);
    };
    auto readBounds = [&](const char* key, Polygon& value) {
        std::vector<float> bonusGame1FieldBoundsVec;
        ParseFloatList(m_config.GetString(key), bonusGame1FieldBoundsVec);
        ReadNamingFile(key, [&] {
            // The loop below takes the numbers at i and i + 1 together, so an odd count such as 7
            // is refused before the number of points is looked at.
            if (bonusGame1FieldBoundsVec.size() % 2 != 0)
                FailAssertion("GameLogicConfig", 198, "bonusGame1FieldBoundsVec.size() % 2 == 0");
        });
        if (bonusGame1FieldBoundsVec.size() < 6)
            FailValue(key, "needs at least 3 points");
        std::vector<Vector2> points;
        for (size_t i = 0; i < bonusGame1FieldBoundsVec.size(); i += 2)
        {
            const Vector2 point(bonusGame1FieldBoundsVec[i], bonusGame1FieldBoundsVec[i + 1]);
            // Written as a negated in-range test so that a NaN, which fails each comparison, is
            // refused too; points on the screen's edge pass.
            if (!(point.x >= 0.0f && point.x <= screen.x && point.y >= 0.0f && point.y <= screen.y))
                FailValue(key, "must hold points on the screen");
            points.push_back(point);
        }
        value.Assign(points);
    };

// Pastes the kind onto "read" and turns the name into the key's text: X(Int, HintPenaltyNumCombo,
// 0, MAX_COMBO) calls readInt("HintPenaltyNumCombo", HintPenaltyNumCombo, 0, MAX_COMBO).
// __VA_OPT__ drops the comma for kinds without a range, as in readPos("FieldOffset", FieldOffset).
#define GAME_LOGIC_CONFIG_READ(kind, name, ...) read##kind(#name, name __VA_OPT__(, ) __VA_ARGS__);
// The list's conditions are strict, so two equal trophy scores fail as well.
#define GAME_LOGIC_CONFIG_CHECK(cond, line)                                                                            \
    if (!(cond))                                                                                                       \
        FailAssertion("GameLogicConfig", line, #cond);
    GAME_LOGIC_CONFIG_KEYS(GAME_LOGIC_CONFIG_READ, GAME_LOGIC_CONFIG_CHECK)
#undef GAME_LOGIC_CONFIG_READ
#undef GAME_LOGIC_CONFIG_CHECK

    FieldCellSizeHalf = FieldCellSize * 0.5f;
}

// Values the game divides by, takes a modulus of or indexes with: a bad one would crash or
// freeze play long after start-up, so it is refused here with the key named.
void GameLogicConfig::CheckValues() const
{
    // Pieces and rings move until they reach their targets: without speed they never would.
    CheckPositive("FallMaxSpeed", FallMaxSpeed);
    CheckPositive("FastFallMaxSpeed", FastFallMaxSpeed);
    CheckPositive("RotationSpeed", RotationSpeed);
    CheckPositive("FishkaBlockedRotSpeedCoeff", FishkaBlockedRotSpeedCoeff);
    CheckPositive("FishkaShakeSpeed", FishkaShakeSpeed);
    // The sparkle wave divides by it.
    CheckPositive("BleskWaveSpeed", BleskWaveSpeed);
    // Level number 0 stands for no level, which keeps levels.cfg out of the error text.
    CheckColorsCover(0, static_cast<int>(MIN_COLORS));
    CheckTrophyImgPattern();
}

void GameLogicConfig::CheckPositive(const char* key, float value) const
{
    // Negated so that a NaN is refused along with 0 and negative values.
    if (!(value > 0.0f))
        FailValue(key, "must be above 0");
}

void GameLogicConfig::CheckColorsCover(int levelNum, int colourCode) const
{
    const struct
    {
        const char* key;
        const std::vector<uint32_t>& colors;
    } lists[] = {
        {"PigLightColors", PigLightColors},
        {"FishkaGroupColors", FishkaGroupColors},
        {"OneColoredAnimColors", OneColoredAnimColors},
    };
    for (const auto& list : lists)
    {
        // Codes start at 1, so code 8 needs 8 entries and uses index 7. A negative code becomes a
        // huge size_t and is refused, while 0 passes with a list of any length.
        if (list.colors.size() >= static_cast<size_t>(colourCode))
            continue;
        std::string problem = "holds " + std::to_string(list.colors.size()) + " colours, too few for colour " +
                              std::to_string(colourCode);
        // With 8 colours, code 9 and level 3 the text ends "too few for colour 9 of Level3 in
        // levels.cfg".
        if (levelNum > 0)
            problem += " of Level" + std::to_string(levelNum) + " in levels.cfg";
        FailValue(list.key, problem);
    }
}

// The pattern comes from a data file, so it is never handed to printf.
void GameLogicConfig::CheckTrophyImgPattern() const
{
    const std::string problem = NumberPatternProblem(TrophyImgPattern);
    if (!problem.empty())
        FailValue("TrophyImgPattern", problem);
}

const std::string& GameLogicConfig::GetIdeaQualityImagePath(int32_t quality) const
{
    const std::string* const paths[] = {&IdeaQualityTrivialPath, &IdeaQualityGoodPath, &IdeaQualityVerygoodPath,
                                        &IdeaQualityBrilliantPath, &IdeaQualityInnovativePath};
    const bool known = quality >= 0 && quality < static_cast<int32_t>(std::size(paths));
    // A quality of -1 or 5 falls back to index 0. The reference points into this object and is
    // valid as long as it lives.
    return *paths[known ? quality : 0];
}

std::string GameLogicConfig::GetTrophyImgPath(int trophyType) const
{
    // Types count from 0 and the pictures' numbers from 1, so type 0 puts 1 into the pattern.
    return FormatPattern(TrophyImgPattern, {trophyType + 1}, PICTURE_PATH_BUFFER);
}

void GameLogicConfig::FailValue(const char* key, const std::string& problem) const
{
    // The three texts go in as arguments, so a % in one of them is not taken as a format.
    throw FormattedException("%s: %s %s", m_fileName.c_str(), key, problem.c_str());
}
