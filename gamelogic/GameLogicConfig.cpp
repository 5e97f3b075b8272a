/*
 * Builds the tuning table in one pass at construction: the file is loaded, the key list of the
 * header is expanded into one converting read per field, and the finished values are then checked.
 * The reads depend on their order, because lengths in cells are multiplied by a cell size read
 * earlier in the same pass. A refused value ends in an exception from the constructor, so no
 * half-checked table reaches the game. The lookups at the end work on the stored strings and leave
 * the table unchanged.
 */
#include "gamelogic/GameLogicConfig.h"

#include "gamelogic/NumberPattern.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"

#include <algorithm>
#include <iterator>

namespace
{
// Pi divided by 180: an angle of 90 in the file is stored as about 1.5708.
const float DEGREES_TO_RADIANS = 0.0174532924f;

// Entries the colour lists need at least: index 7 stands for a white piece.
const size_t MIN_COLORS = 8;
} // namespace

GameLogicConfig::GameLogicConfig(const char* fileName) : m_fileName(fileName), m_config(false)
{
    // A failed load throws here, before a key is asked for, so the message carries the loader's
    // own reason.
    if (!m_config.Load(fileName))
        throw FormattedExceptionWithFileLineInfo("GameLogicConfig", 16)
            .Format("Cannot load configuration: %s", m_config.GetLoadProblem().c_str());
    ReadNamingFile(m_fileName, [this] { ReadKeys(); });
    // Has to follow ReadKeys: the fields start at zero, and the first check would refuse a cell
    // size of 0.
    CheckValues();
}

void GameLogicConfig::ReadKeys()
{
    auto readFloat = [this](const char* key, float& value) { value = m_config.GetFloat(key); };
    // Uses the cell size as it stands at this moment. With a size of 50, a value of 2 is stored as
    // 100; read before "FieldCellSize", it would become 0.
    auto readCells = [this](const char* key, float& value) { value = m_config.GetFloat(key) * FieldCellSize; };
    auto readDegrees = [this](const char* key, float& value) { value = m_config.GetFloat(key) * DEGREES_TO_RADIANS; };
    auto readInt = [this](const char* key, int32_t& value) { value = m_config.GetInt(key); };
    auto readBool = [this](const char* key, bool& value) { value = m_config.GetBool(key); };
    auto readVec = [this](const char* key, Vector2& value) { value = m_config.GetVector2(key); };
    auto readStr = [this](const char* key, std::string& value) { value = m_config.GetString(key); };
    // Sorting here frees readers from the order in the file: 30, 10, 20 is kept as 10, 20, 30.
    auto readSortedInts = [this](const char* key, std::vector<int32_t>& value) {
        ParseIntList(m_config.GetString(key), value);
        std::sort(value.begin(), value.end());
    };
    // Unlike the integer list, this one keeps the file's order, since a colour's position is its
    // meaning.
    auto readColors = [this](const char* key, std::vector<uint32_t>& value) {
        ParseHexList(m_config.GetString(key), value);
    };
    auto readBounds = [this](const char* key, Polygon& value) {
        std::vector<float> bonusGame1FieldBoundsVec;
        ParseFloatList(m_config.GetString(key), bonusGame1FieldBoundsVec);
        // An even count is what keeps the i + 1 access in the loop below inside the list.
        if (bonusGame1FieldBoundsVec.size() % 2 != 0)
            FailAssertion("GameLogicConfig", 198, "bonusGame1FieldBoundsVec.size() % 2 == 0");
        // Six numbers make three points, the fewest that enclose an area; four numbers would give
        // only a line.
        if (bonusGame1FieldBoundsVec.size() < 6)
            FailValue(key, "needs at least 3 points");
        std::vector<Vector2> points;
        for (size_t i = 0; i < bonusGame1FieldBoundsVec.size(); i += 2)
            points.push_back(Vector2(bonusGame1FieldBoundsVec[i], bonusGame1FieldBoundsVec[i + 1]));
        value.Assign(points);
    };

// The kind is pasted onto "read", so X(Cells, FallMaxSpeed) becomes readCells("FallMaxSpeed",
// FallMaxSpeed). A lambda's name must therefore match its kind exactly.
#define GAME_LOGIC_CONFIG_READ(kind, name) read##kind(#name, name);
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
    CheckPositive("FieldCellSize", FieldCellSize);
    CheckPositive("BlowTime", BlowTime);
    CheckPositive("EmergeTime", EmergeTime);
    CheckPositive("BlowUpTime", BlowUpTime);
    // Pieces and rings move until they reach their targets: without speed they never would.
    CheckPositive("FallMaxSpeed", FallMaxSpeed);
    CheckPositive("FastFallMaxSpeed", FastFallMaxSpeed);
    CheckPositive("RotationSpeed", RotationSpeed);
    CheckPositive("FishkaBlockedRotSpeedCoeff", FishkaBlockedRotSpeedCoeff);
    CheckPositive("FishkaShakeSpeed", FishkaShakeSpeed);
    CheckPositive("ExtraPairAppearTime", ExtraPairAppearTime);
    CheckPositive("ExtraPairDisappearTime", ExtraPairDisappearTime);
    CheckPositive("TutorialFadeInTime", TutorialFadeInTime);
    CheckPositive("TutorialFadeOutTime", TutorialFadeOutTime);
    CheckPositive("MinigamePieceSwapTime", MinigamePieceSwapTime);
    CheckPositive("MinigamePieceFlyToCompleteTime", MinigamePieceFlyToCompleteTime);
    if (BonusGame1NumFishkasForAddCombo < 1)
        FailValue("BonusGame1NumFishkasForAddCombo", "must be at least 1");
    // The statistics window divides the combo by it to fill the idea meter.
    if (ComboForInnovative < 1)
        FailValue("ComboForInnovative", "must be at least 1");
    CheckColorsCover(0, static_cast<int>(MIN_COLORS));
    CheckTrophyImgPattern();
}

void GameLogicConfig::CheckPositive(const char* key, float value) const
{
    // Written as a negated comparison so that NaN is refused too; value <= 0.0f would be false for
    // it and let it through.
    if (!(value > 0.0f))
        FailValue(key, "must be above 0");
}

// With 8 colours in a list, colourCode 9 and levelNum 3, the error ends "holds 8 colours, too few
// for colour 9 of Level3 in levels.cfg". A levelNum of 0 leaves the level out. The first short
// list throws, so later ones go unreported.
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
        if (list.colors.size() >= static_cast<size_t>(colourCode))
            continue;
        std::string problem = "holds " + std::to_string(list.colors.size()) + " colours, too few for colour " +
                              std::to_string(colourCode);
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
    // Both ends are tested before indexing, so -1 and 5 fall back to entry 0.
    const bool known = quality >= 0 && quality < static_cast<int32_t>(std::size(paths));
    return *paths[known ? quality : 0];
}

std::string GameLogicConfig::GetTrophyImgPath(int trophyType) const
{
    // File numbers start at 1: trophy type 0 asks the pattern for number 1.
    return FormatPattern(TrophyImgPattern, {trophyType + 1}, PICTURE_PATH_BUFFER);
}

void GameLogicConfig::FailValue(const char* key, const std::string& problem) const
{
    throw FormattedException("%s: %s %s", m_fileName.c_str(), key, problem.c_str());
}
