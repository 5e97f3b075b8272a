/*
 * Keeps the player's progress, records and shown-once flags in memory and mirrors them in a text
 * profile. Load reads the stored values, corrects those that do not fit together and writes the
 * result back. Some changes are saved at once, others wait for the next WriteProfile, at the
 * latest the one in the destructor. Within a level, SetSublevelStats stores the combo of each
 * sublevel, NextSublevel moves on, and CompleteLevel turns the stored combos into one rating and
 * starts the next level.
 */
#include "gamelogic/Player.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "gamelogic/ProfileFile.h"

#include <algorithm>
#include <stdexcept>

namespace
{
const char* const TUTORIAL_CHECK = "( size_t )tutorialType < TUTORIAL_NUM_TYPES";
const char* const TROPHY_CHECK = "( size_t )trophyType < TROPHY_NUM_TYPES";

// The flag of a type; a type outside the flags fails the assertion of that line.
template <typename Flags> auto& FlagOf(Flags& flags, int32_t type, int line, const char* condition)
{
    // A negative type turns into a huge unsigned number, so this one comparison catches both ends
    // of the range.
    if (!(static_cast<size_t>(type) < flags.size()))
        FailAssertion("Player", line, condition);
    return flags[type];
}

bool HasKey(const Config& text, const std::string& key)
{
    std::vector<std::string> keys;
    text.GetKeys(keys);
    return std::binary_search(keys.begin(), keys.end(), key);
}

template <size_t N> std::string FlagsToString(const std::array<bool, N>& flags)
{
    return IntListToString(std::vector<int>(flags.begin(), flags.end()));
}

// Fills the flags from a list of exactly N items; false when the count is wrong.
template <size_t N> bool FlagsFromList(const std::vector<int>& items, std::array<bool, N>& flags)
{
    // Cleared first, so a list of the wrong length leaves every flag false instead of keeping old
    // ones.
    flags.fill(false);
    if (items.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        flags[i] = items[i] != 0;
    return true;
}
} // namespace

// Rates a level by the whole-number mean of its combos: 3, 4 and 6 give 13 / 3 = 4, which is a B
// when the very good limit is 4 and the innovative one is higher. No combos give C, which also
// avoids dividing by a count of zero.
IdeaRating Player::RateLevelIdea(const std::vector<int32_t>& combos) const
{
    if (combos.empty())
        return LEVEL_C;
    unsigned sum = 0;
    // A negative combo would become a huge unsigned number here; SetSublevelStats clamps its
    // combos to 0 or more before storing them.
    for (int32_t combo : combos)
        sum += static_cast<unsigned>(combo);
    const unsigned mean = sum / static_cast<unsigned>(combos.size());
    IdeaRating rating = LEVEL_C;
    if (mean >= static_cast<unsigned>(m_config.ComboForInnovative))
        rating = LEVEL_A;
    else if (mean >= static_cast<unsigned>(m_config.ComboForVerygood))
        rating = LEVEL_B;
    const char letters[] = {'C', 'B', 'A'};
    Log("Player", 42, "Level idea rating: combos are %s, mean is %d, result is %c", IntListToString(combos).c_str(),
        static_cast<int>(mean), letters[rating]);
    return rating;
}

Player::Player(const GameLogicConfig& config) : m_config(config), m_profile(true)
{
    // Reset ends in WriteProfile, but the path is still empty at this point, so only the text in
    // m_profile is filled and no file is touched.
    Reset();
}

Player::~Player()
{
    // An exception that left a destructor would end the program, so a failed last save is only
    // logged.
    try
    {
        WriteProfile();
    }
    catch (const std::exception& e)
    {
        Log("Player", __LINE__, "Couldn't write the profile at exit: %s", e.what());
    }
}

void Player::Load(const std::string& path, SaveFailureNotice* notice)
{
    m_path = path;
    m_saveFailureNotice = notice;
    ReadProfile();
}

void Player::ReadProfile()
{
    ProfileFile file(m_path);
    if (!file.Load(m_profile))
    {
        // Nothing usable: the new-game values stand, and the text follows them again.
        WriteProfile();
        return;
    }
    std::vector<std::string> problems;
    ReadValues(problems);
    ReadFlags(problems);
    CheckProgress(problems);
    // Has to come before the write below, which replaces the file's contents with the corrected
    // values.
    if (!problems.empty())
        file.KeepDamagedCopy(problems);
    WriteProfile();
}

void Player::ReadValues(std::vector<std::string>& problems)
{
    struct IntKey
    {
        const char* key;
        int32_t& value;
    };
    const IntKey intKeys[] = {
        {"LevelNumSublevel", m_levelNumSublevel}, {"GlobalScore", m_globalScore},
        {"GlobalNumLevel", m_globalNumLevel},     {"MaxGlobalScore", m_maxGlobalScore},
        {"MaxSublevelScore", m_maxSublevelScore}, {"MaxCombo", m_maxCombo},
        {"MaxIdeaQuality", m_maxIdeaQuality},     {"MinSublevelTime", m_minSublevelTime},
    };
    // Left at 0 when unreadable, so that the range check resets them with what depends on them.
    m_levelNumSublevel = 0;
    m_globalNumLevel = 0;
    ReadOrNote(problems, [&] {
        std::vector<int> combos;
        ParseIntList(m_profile.GetString("LevelComboScoresForSublevels"), combos);
        m_levelComboScoresForSublevels = combos;
    });
    ReadOrNote(problems, [&] { m_levelMustPlayMinigame = m_profile.GetBool("LevelMustPlayMinigame"); });
    // When GetInt throws, the assignment does not happen and the member keeps what it had: 0 for
    // the two cleared above, the earlier value for the others.
    for (const IntKey& item : intKeys)
        ReadOrNote(problems, [&] { item.value = m_profile.GetInt(item.key); });
    ReadOrNote(problems, [&] {
        std::vector<int> ratings;
        ParseIntList(m_profile.GetString("GlobalIdeaRatingsForLevels"), ratings);
        m_globalIdeaRatingsForLevels.clear();
        for (int rating : ratings)
            m_globalIdeaRatingsForLevels.push_back(static_cast<IdeaRating>(rating));
    });
}

void Player::ReadFlags(std::vector<std::string>& problems)
{
    ReadOrNote(problems, [&] {
        std::vector<int> items;
        ParseIntList(m_profile.GetString("TutorialShown"), items);
        if (!FlagsFromList(items, m_tutorialShown))
        {
            Log("Player", 122, "Error: invalid num tutorials in profile");
            problems.push_back("TutorialShown must hold 9 flags");
        }
    });

    // Older profiles lack the trophies and the story level: they are optional.
    m_maxStoryShownLevel = -1;
    m_trophyGained.fill(false);
    if (!HasKey(m_profile, "TrophyGained"))
        return;
    std::vector<int> trophies;
    ParseIntList(m_profile.GetString("TrophyGained"), trophies);
    if (!FlagsFromList(trophies, m_trophyGained))
        problems.push_back("TrophyGained must hold 7 flags");
    if (HasKey(m_profile, "MaxStoryShownLevel"))
        ReadOrNote(problems, [&] { m_maxStoryShownLevel = m_profile.GetInt("MaxStoryShownLevel"); });
}

// A profile that the progress steps could never have written would make them fail their
// assertions, so each such value goes back to the new-game value it depends on.
void Player::CheckProgress(std::vector<std::string>& problems)
{
    // One past the last level is valid and means a completed game: with 20 levels, 21 passes and
    // 22 goes back to 1.
    if (m_globalNumLevel < 1 || m_globalNumLevel > GetNumLevels() + 1)
    {
        problems.push_back("GlobalNumLevel out of range: " + std::to_string(m_globalNumLevel));
        m_globalNumLevel = 1;
        ResetLevelProgress();
    }
    // Runs once the level number is settled, because the expected count of ratings is taken from
    // it.
    CheckRatings(problems);
    if (IsGameCompleted())
    {
        if (m_levelNumSublevel < 1)
            ResetLevelProgress();
        return;
    }
    // Asked for only now, since a completed game has no current level to check the values against.
    const LevelProps& level = GetCurLevelProps();
    if (m_levelNumSublevel < 1 || m_levelNumSublevel > level.NumSublevels)
    {
        problems.push_back("LevelNumSublevel out of range: " + std::to_string(m_levelNumSublevel));
        ResetLevelProgress();
    }
    if (m_levelMustPlayMinigame && m_levelNumSublevel != level.NumSublevels)
    {
        problems.push_back("LevelMustPlayMinigame set before the last sublevel");
        m_levelMustPlayMinigame = false;
    }
    const auto& combos = m_levelComboScoresForSublevels;
    if (static_cast<int32_t>(combos.size()) > level.NumSublevels ||
        std::any_of(combos.begin(), combos.end(), [](int32_t combo) { return combo < 0; }))
    {
        problems.push_back("LevelComboScoresForSublevels out of range");
        m_levelComboScoresForSublevels.clear();
    }
}

// One rating per finished level, each C, B or A; the levels reached are kept.
void Player::CheckRatings(std::vector<std::string>& problems)
{
    auto& ratings = m_globalIdeaRatingsForLevels;
    // At level 4 three levels are finished, so three ratings are expected; level 1 expects none.
    // CheckProgress has made the level at least 1, which keeps the subtraction from going below
    // zero.
    const size_t numFinished = static_cast<size_t>(m_globalNumLevel - 1);
    const bool badItem = std::any_of(ratings.begin(), ratings.end(),
                                     [](IdeaRating rating) { return rating < LEVEL_C || rating > LEVEL_A; });
    if (!badItem && ratings.size() == numFinished)
        return;
    problems.push_back("GlobalIdeaRatingsForLevels does not match GlobalNumLevel");
    // At level 5 the list A, unknown, B becomes A, C, B, C: the bad item turns into C, and the
    // resize fills up the end with C or cuts off what is too many.
    for (IdeaRating& rating : ratings)
        if (rating < LEVEL_C || rating > LEVEL_A)
            rating = LEVEL_C;
    ratings.resize(numFinished, LEVEL_C);
}

void Player::ResetLevelProgress()
{
    m_levelNumSublevel = 1;
    m_levelMustPlayMinigame = false;
    m_levelComboScoresForSublevels.clear();
}

// The last sublevel's own time, score and combo are not among the keys, so they last only as long
// as this object.
void Player::WriteProfile()
{
    m_profile.SetString(IntListToString(m_levelComboScoresForSublevels), "LevelComboScoresForSublevels");
    m_profile.SetInt(m_levelNumSublevel, "LevelNumSublevel");
    m_profile.SetBool(m_levelMustPlayMinigame, "LevelMustPlayMinigame");
    m_profile.SetInt(m_globalScore, "GlobalScore");
    m_profile.SetInt(m_globalNumLevel, "GlobalNumLevel");
    m_profile.SetString(
        IntListToString(std::vector<int>(m_globalIdeaRatingsForLevels.begin(), m_globalIdeaRatingsForLevels.end())),
        "GlobalIdeaRatingsForLevels");
    m_profile.SetInt(m_maxGlobalScore, "MaxGlobalScore");
    m_profile.SetInt(m_maxSublevelScore, "MaxSublevelScore");
    m_profile.SetInt(m_maxCombo, "MaxCombo");
    m_profile.SetInt(m_maxIdeaQuality, "MaxIdeaQuality");
    m_profile.SetInt(m_minSublevelTime, "MinSublevelTime");
    m_profile.SetString(FlagsToString(m_tutorialShown), "TutorialShown");
    m_profile.SetString(FlagsToString(m_trophyGained), "TrophyGained");
    m_profile.SetInt(m_maxStoryShownLevel, "MaxStoryShownLevel");
    SaveProfileFile();
}

void Player::SaveProfileFile()
{
    if (!m_path.empty())
        ProfileFile(m_path, m_saveFailureNotice).Save(m_profile);
}

// Starts a new game but leaves the records (best scores, largest combo, best idea, shortest time)
// as they are.
void Player::Reset()
{
    m_lastSublevelTime = 0;
    m_lastSublevelScore = 0;
    m_lastSublevelMaxCombo = 0;
    ResetLevelProgress();
    m_globalScore = 0;
    m_globalNumLevel = 1;
    m_globalIdeaRatingsForLevels.clear();
    m_tutorialShown.fill(false);
    m_trophyGained.fill(false);
    m_maxStoryShownLevel = -1;
    WriteProfile();
}

void Player::NextSublevel()
{
    if (!(m_levelNumSublevel <= GetCurLevelProps().NumSublevels))
        FailAssertion("Player", 363, "m_levelNumSublevel <= GetCurLevelProps().NumSublevels");
    ++m_levelNumSublevel;
    WriteProfile();
}

void Player::SetMustPlayMinigame()
{
    if (!(m_levelNumSublevel == GetCurLevelProps().NumSublevels))
        FailAssertion("Player", 373, "m_levelNumSublevel == GetCurLevelProps().NumSublevels");
    if (!(!m_levelMustPlayMinigame))
        FailAssertion("Player", 374, "!m_levelMustPlayMinigame");
    m_levelMustPlayMinigame = true;
    WriteProfile();
}

void Player::CompleteLevel()
{
    // The rating must be taken before ResetLevelProgress clears the combos, and the level number
    // raised only after the count is checked: finishing level 3 makes the list 3 long, then the
    // level becomes 4.
    m_globalIdeaRatingsForLevels.push_back(GetCurLevelIdeaRating());
    if (!(static_cast<int>(m_globalIdeaRatingsForLevels.size()) == m_globalNumLevel))
        FailAssertion("Player", 393, "( int )m_globalIdeaRatingsForLevels.size() == m_globalNumLevel");
    ++m_globalNumLevel;
    ResetLevelProgress();
    WriteProfile();
}

// The order counts: the global score grows before it is compared with its record, and
// GetLastSublevelIdeaQuality reads the combo stored just before. Nothing is saved here; the next
// WriteProfile does that.
void Player::SetSublevelStats(int32_t time, int32_t score, int32_t maxCombo)
{
    Log("Player", 284, "Level %d-%d stats: score %d, maxCombo %d, time %d", m_globalNumLevel, m_levelNumSublevel, score,
        maxCombo, time);
    m_lastSublevelTime = time;
    m_lastSublevelScore = score;
    m_lastSublevelMaxCombo = maxCombo;
    m_globalScore += score;
    // Capped at the innovative limit, so one huge combo cannot lift a weak level by itself: with a
    // limit of 10, combos 30 and 2 count as 10 and 2, and the mean is 6.
    m_levelComboScoresForSublevels.push_back(Clamp(maxCombo, 0, m_config.ComboForInnovative));
    m_maxGlobalScore = std::max(m_maxGlobalScore, m_globalScore);
    m_maxSublevelScore = std::max(m_maxSublevelScore, score);
    m_maxCombo = std::max(m_maxCombo, maxCombo);
    m_maxIdeaQuality = std::max<int32_t>(m_maxIdeaQuality, GetLastSublevelIdeaQuality());
    m_minSublevelTime = m_minSublevelTime < 0 ? time : std::min(m_minSublevelTime, time);
}

bool Player::IsNewGame() const
{
    return m_globalNumLevel == 1 && m_levelNumSublevel == 1 && !m_levelMustPlayMinigame;
}

bool Player::IsLastSublevel() const
{
    return m_levelNumSublevel == GetCurLevelProps().NumSublevels;
}

bool Player::IsGameCompleted() const
{
    return m_globalNumLevel > GetNumLevels();
}

int32_t Player::GetNumLevels() const
{
    return m_levels.GetNumLevels();
}

const LevelProps& Player::GetCurLevelProps() const
{
    return m_levels.GetLevelProps(static_cast<uint32_t>(m_globalNumLevel));
}

// The limits are tried from the top down and the first one reached decides, so the config must
// order them innovative, brilliant, very good, good.
IdeaQuality Player::GetLastSublevelIdeaQuality() const
{
    const int32_t m = m_lastSublevelMaxCombo;
    if (m >= m_config.ComboForInnovative)
        return IDEA_INNOVATIVE;
    if (m >= m_config.ComboForBrilliant)
        return IDEA_BRILLIANT;
    if (m >= m_config.ComboForVerygood)
        return IDEA_VERYGOOD;
    if (m >= m_config.ComboForGood)
        return IDEA_GOOD;
    return IDEA_TRIVIAL;
}

IdeaRating Player::GetCurLevelIdeaRating() const
{
    return RateLevelIdea(m_levelComboScoresForSublevels);
}

IdeaRating Player::GetGlobalIdeaRatingForLevel(int32_t numLevel) const
{
    // Levels count from 1 and the list from 0; only finished levels have a rating, so the current
    // level throws.
    if (numLevel < 1 || numLevel > static_cast<int32_t>(m_globalIdeaRatingsForLevels.size()))
        throw std::out_of_range("Player::GetGlobalIdeaRatingForLevel(): numLevel invalid");
    return m_globalIdeaRatingsForLevels[numLevel - 1];
}

bool Player::IsTutorialShown(int32_t tutorialType) const
{
    return FlagOf(m_tutorialShown, tutorialType, 408, TUTORIAL_CHECK);
}

void Player::SetTutorialShown(int32_t tutorialType)
{
    FlagOf(m_tutorialShown, tutorialType, 417, TUTORIAL_CHECK) = true;
}

bool Player::IsTrophyGained(int32_t trophyType) const
{
    return FlagOf(m_trophyGained, trophyType, 426, TROPHY_CHECK);
}

void Player::SetTrophyGained(int32_t trophyType)
{
    FlagOf(m_trophyGained, trophyType, 435, TROPHY_CHECK) = true;
    WriteProfile();
}

bool Player::IsStoryShown(int32_t level) const
{
    // One number covers all the stories: showing level 5 marks the levels below it as shown too,
    // and -1 leaves even level 0 unshown.
    return level <= m_maxStoryShownLevel;
}

void Player::SetStoryShown(int32_t level)
{
    m_maxStoryShownLevel = std::max(m_maxStoryShownLevel, level);
    WriteProfile();
}
