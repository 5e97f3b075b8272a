/*
 * Holds the player's progress, records and flags, and keeps the profile file in step with them.
 * Load reads the keys, repairs those that contradict one another and writes the result back.
 * During play a sublevel goes through SetSublevelStats, then NextSublevel, or SetMustPlayMinigame
 * after the last one; CompleteLevel then rates the level and opens the next. These steps assert
 * that the player stands where they expect, and each saves the profile. While the finished flag is
 * set, the file already shows the sublevel as passed though the members do not.
 */
#include "gamelogic/Player.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "gamelogic/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace
{
const char* const TUTORIAL_CHECK = "( size_t )tutorialType < TUTORIAL_NUM_TYPES";
const char* const TROPHY_CHECK = "( size_t )trophyType < TROPHY_NUM_TYPES";

// The flag of a type; a type outside the flags fails the assertion of that line.
template <typename Flags> auto& FlagOf(Flags& flags, int32_t type, int line, const char* condition)
{
    // The cast makes a negative type huge, so -1 fails the same comparison as a type past the end.
    if (!(static_cast<size_t>(type) < flags.size()))
        FailAssertion("Player", line, condition);
    return flags[type];
}

bool HasKey(const Config& text, const std::string& key)
{
    std::vector<std::string> keys;
    text.GetKeys(keys);
    // A binary search works on sorted keys alone, so this relies on GetKeys giving them in
    // ascending order.
    return std::binary_search(keys.begin(), keys.end(), key);
}

template <size_t N> std::string FlagsToString(const std::array<bool, N>& flags)
{
    return IntListToString(std::vector<int>(flags.begin(), flags.end()));
}

// Fills the flags from a list of exactly N items; false (all cleared) when the count is wrong.
template <size_t N> bool FlagsFromList(const std::vector<int>& items, std::array<bool, N>& flags)
{
    flags.fill(false);
    if (items.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        flags[i] = items[i] != 0;
    return true;
}
} // namespace

IdeaRating Player::RateLevelIdea(const std::vector<int32_t>& combos) const
{
    // No combos would mean a division by zero below.
    if (combos.empty())
        return LEVEL_C;
    unsigned sum = 0;
    for (int32_t combo : combos)
        sum += static_cast<unsigned>(combo);
    // Whole-number division rounds down: combos 3, 4 and 4 have a mean of 3, which misses a
    // threshold of 4. The combos must not be negative, as the unsigned sum would turn them huge;
    // SetSublevelStats and RestoreSublevel see to that.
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
    // No path is set yet, so this fills m_profile with the new-game values and writes no file.
    Reset();
}

Player::~Player()
{
    // An exception leaving a destructor would end the program, so a failed save is only logged.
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

// What the profile holds of the progress, each key as read, or nothing when it could not be.
struct Player::StoredProgress
{
    // An empty optional marks a key that could not be read, which the restoring steps tell apart
    // from a key read with an impossible value.
    std::optional<int32_t> level;
    std::optional<int32_t> sublevel;
    std::optional<bool> minigame;
    std::optional<std::vector<int>> combos;
    std::optional<std::vector<int>> ratings;
};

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
    ReadRecords(problems);
    ReadFlags(problems);
    RestoreProgress(ReadProgress(problems), problems);
    // The copy has to be kept before WriteProfile saves the repaired values to the same path.
    if (!problems.empty())
        file.KeepDamagedCopy(problems);
    WriteProfile();
}

// A record that cannot be read keeps its new-game value alone.
void Player::ReadRecords(std::vector<std::string>& problems)
{
    struct IntKey
    {
        const char* key;
        int32_t& value;
    };
    const IntKey keys[] = {
        {"GlobalScore", m_globalScore}, {"MaxGlobalScore", m_maxGlobalScore}, {"MaxSublevelScore", m_maxSublevelScore},
        {"MaxCombo", m_maxCombo},       {"MaxIdeaQuality", m_maxIdeaQuality}, {"MinSublevelTime", m_minSublevelTime},
    };
    // The fallback text is built before the read, while the value is still the new-game one. A
    // failed read never reaches the assignment, so that value stays.
    for (const IntKey& item : keys)
        ReadOrNote(
            problems, [&] { item.value = GetExactInt(m_profile, item.key); },
            "; back to " + std::to_string(item.value));
}

void Player::ReadFlags(std::vector<std::string>& problems)
{
    const char* const TUTORIALS_AGAIN = "; every tutorial shows again";
    ReadOrNote(
        problems,
        [&] {
            // A wrong count has already cleared the flags; an unreadable list never gets that far
            // and leaves them as they were before the read.
            if (!FlagsFromList(GetExactIntList(m_profile, "TutorialShown"), m_tutorialShown))
            {
                Log("Player", 122, "Error: invalid num tutorials in profile");
                problems.push_back(std::string("TutorialShown must hold 9 flags") + TUTORIALS_AGAIN);
            }
        },
        TUTORIALS_AGAIN);

    // Older profiles lack the trophies and the story level: each is optional on its own.
    m_maxStoryShownLevel = -1;
    m_trophyGained.fill(false);
    const char* const NO_TROPHIES = "; no trophy counts as gained";
    if (HasKey(m_profile, "TrophyGained"))
        ReadOrNote(
            problems,
            [&] {
                if (!FlagsFromList(GetExactIntList(m_profile, "TrophyGained"), m_trophyGained))
                    problems.push_back(std::string("TrophyGained must hold 7 flags") + NO_TROPHIES);
            },
            NO_TROPHIES);
    if (HasKey(m_profile, "MaxStoryShownLevel"))
        ReadOrNote(
            problems, [&] { m_maxStoryShownLevel = GetExactInt(m_profile, "MaxStoryShownLevel"); },
            "; every story shows again");
}

Player::StoredProgress Player::ReadProgress(std::vector<std::string>& problems) const
{
    StoredProgress stored;
    ReadOrNote(problems, [&] { stored.level = GetExactInt(m_profile, "GlobalNumLevel"); });
    ReadOrNote(problems, [&] { stored.sublevel = GetExactInt(m_profile, "LevelNumSublevel"); });
    ReadOrNote(problems, [&] { stored.minigame = GetExactBool(m_profile, "LevelMustPlayMinigame"); });
    ReadOrNote(problems, [&] { stored.combos = GetExactIntList(m_profile, "LevelComboScoresForSublevels"); });
    ReadOrNote(problems, [&] { stored.ratings = GetExactIntList(m_profile, "GlobalIdeaRatingsForLevels"); });
    return stored;
}

// The progress keys depend on one another: a profile that the progress steps could never
// have written would make them fail their assertions. A key that is lost or out of step is
// made again from the others where they tell it, so that it costs only itself.
void Player::RestoreProgress(const StoredProgress& stored, std::vector<std::string>& problems)
{
    // The order matters. The level decides how many ratings there must be and which level's
    // properties the sublevel steps use, and the sublevel decides how many combos fit.
    RestoreLevel(stored, problems);
    RestoreRatings(stored, problems);
    // In a completed game GetCurLevelProps would ask for a level past the last one, so the
    // sublevel steps must not run.
    if (!IsGameCompleted())
    {
        RestoreSublevel(stored, problems);
        RestoreCombos(problems);
        return;
    }
    // A completed game has no level under way.
    if (stored.sublevel.value_or(1) != 1)
        problems.push_back("LevelNumSublevel is " + std::to_string(*stored.sublevel) +
                           " in a completed game; back to 1");
    if (stored.minigame.value_or(false))
        problems.push_back("LevelMustPlayMinigame is set in a completed game; cleared");
    if (!stored.combos.value_or(std::vector<int>()).empty())
        problems.push_back("LevelComboScoresForSublevels holds combos in a completed game; cleared");
    ResetLevelProgress();
}

// One level after the rated ones, when the level itself is lost.
void Player::RestoreLevel(const StoredProgress& stored, std::vector<std::string>& problems)
{
    const int32_t numLevels = GetNumLevels();
    // One past the last level is valid: it is how a completed game is stored.
    if (stored.level && *stored.level >= 1 && *stored.level <= numLevels + 1)
    {
        m_globalNumLevel = *stored.level;
        return;
    }
    // With 10 levels, 4 ratings give level 5 and 10 ratings give 11, a completed game; 11 ratings
    // fit no game and fall back to 1.
    const bool fromRatings = stored.ratings && stored.ratings->size() <= static_cast<size_t>(numLevels);
    m_globalNumLevel = fromRatings ? static_cast<int32_t>(stored.ratings->size()) + 1 : 1;
    const std::string what =
        stored.level ? "GlobalNumLevel out of range: " + std::to_string(*stored.level) : "GlobalNumLevel lost";
    problems.push_back(what + (fromRatings ? "; taken as " + std::to_string(m_globalNumLevel) +
                                                 ", one after the levels GlobalIdeaRatingsForLevels rates"
                                           : "; back to 1"));
}

// One rating per finished level, each C, B or A.
void Player::RestoreRatings(const StoredProgress& stored, std::vector<std::string>& problems)
{
    std::vector<int> items = stored.ratings.value_or(std::vector<int>());
    if (std::any_of(items.begin(), items.end(), [](int r) { return r < LEVEL_C || r > LEVEL_A; }))
    {
        problems.push_back("GlobalIdeaRatingsForLevels holds a rating other than 0, 1 or 2; taken as C");
        for (int& rating : items)
            rating = rating < LEVEL_C || rating > LEVEL_A ? LEVEL_C : rating;
    }
    const size_t finished = static_cast<size_t>(m_globalNumLevel - 1);
    if (items.size() != finished)
        problems.push_back("GlobalIdeaRatingsForLevels holds " + std::to_string(items.size()) + " ratings for " +
                           std::to_string(finished) + " finished levels; a level without one is rated C");
    // Drops ratings past the finished levels or fills up with C: at level 4, A and B become A, B
    // and C.
    items.resize(finished, LEVEL_C);
    m_globalIdeaRatingsForLevels.clear();
    for (int rating : items)
        m_globalIdeaRatingsForLevels.push_back(static_cast<IdeaRating>(rating));
}

// A sublevel that is lost follows the sublevels played (a combo each) or the minigame due.
void Player::RestoreSublevel(const StoredProgress& stored, std::vector<std::string>& problems)
{
    const int32_t numSublevels = GetCurLevelProps().NumSublevels;
    m_levelMustPlayMinigame = stored.minigame.value_or(false);
    m_levelComboScoresForSublevels = stored.combos.value_or(std::vector<int>());
    auto& combos = m_levelComboScoresForSublevels;
    if (std::any_of(combos.begin(), combos.end(), [](int32_t combo) { return combo < 0; }))
    {
        problems.push_back("LevelComboScoresForSublevels holds a negative combo; cleared");
        combos.clear();
    }
    if (stored.sublevel && *stored.sublevel >= 1 && *stored.sublevel <= numSublevels)
        m_levelNumSublevel = *stored.sublevel;
    else
    {
        // With 3 sublevels, one combo leads to sublevel 2. Three combos would lead to 4, so the
        // cap gives 3, and RestoreCombos then finds that sublevel counted already and makes the
        // minigame due.
        m_levelNumSublevel =
            m_levelMustPlayMinigame ? numSublevels : std::min(static_cast<int32_t>(combos.size()) + 1, numSublevels);
        const std::string what = stored.sublevel ? "LevelNumSublevel out of range: " + std::to_string(*stored.sublevel)
                                                 : "LevelNumSublevel lost";
        problems.push_back(what + "; taken as " + std::to_string(m_levelNumSublevel) + " from the sublevels played");
    }
    // The minigame comes only after the last sublevel, so the sublevel number wins when the two
    // disagree.
    if (m_levelMustPlayMinigame && m_levelNumSublevel != numSublevels)
    {
        problems.push_back("LevelMustPlayMinigame set before the last sublevel; cleared");
        m_levelMustPlayMinigame = false;
    }
}

// One combo for each sublevel passed.
void Player::RestoreCombos(std::vector<std::string>& problems)
{
    auto& combos = m_levelComboScoresForSublevels;
    const int32_t numSublevels = GetCurLevelProps().NumSublevels;
    size_t passed = static_cast<size_t>(m_levelMustPlayMinigame ? numSublevels : m_levelNumSublevel - 1);
    // Earlier versions stored a sublevel's statistics before passing it, so a quit in its
    // statistics window left it to be played and counted again: it is passed now.
    if (!m_levelMustPlayMinigame && combos.size() == passed + 1)
    {
        problems.push_back("LevelNumSublevel " + std::to_string(m_levelNumSublevel) +
                           " has its statistics stored already; passed");
        // Sublevel 2 of 3 with two combos has one passed by its number, so it moves on to 3 with
        // two passed. The last sublevel has no next one and makes the minigame due instead.
        if (m_levelNumSublevel < numSublevels)
            ++m_levelNumSublevel;
        else
            m_levelMustPlayMinigame = true;
        ++passed;
    }
    // Fewer combos than sublevels passed are left as they are, as the level's rating averages
    // those there are.
    if (combos.size() > passed)
    {
        problems.push_back("LevelComboScoresForSublevels holds " + std::to_string(combos.size()) + " combos for " +
                           std::to_string(passed) + " sublevels passed; the first ones kept");
        combos.resize(passed);
    }
}

void Player::ResetLevelProgress()
{
    m_levelNumSublevel = 1;
    m_levelMustPlayMinigame = false;
    m_sublevelFinished = false;
    m_levelComboScoresForSublevels.clear();
}

// A finished sublevel is written as passed, as NextSublevel or SetMustPlayMinigame will have it.
void Player::WriteProfile()
{
    // The finished flag is tested first, so a completed game, where it is never set, does not look
    // up the properties of a level past the last.
    const bool finishedLast = m_sublevelFinished && IsLastSublevel();
    m_profile.SetString(IntListToString(m_levelComboScoresForSublevels), "LevelComboScoresForSublevels");
    // Finishing sublevel 2 of 3 stores 3 with no minigame; finishing 3 keeps 3 and stores the
    // minigame as due. The members change only in the step that follows, so quitting in between
    // still loads as passed.
    m_profile.SetInt(m_levelNumSublevel + (m_sublevelFinished && !finishedLast ? 1 : 0), "LevelNumSublevel");
    m_profile.SetBool(m_levelMustPlayMinigame || finishedLast, "LevelMustPlayMinigame");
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

void Player::Reset()
{
    // The best scores, combo, idea quality and time are not touched here, so they outlive a new
    // game.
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
    if (!(m_levelNumSublevel < GetCurLevelProps().NumSublevels))
        FailAssertion("Player", 363, "m_levelNumSublevel < GetCurLevelProps().NumSublevels");
    ++m_levelNumSublevel;
    // Must be cleared before the write, or WriteProfile would add one again: in a level of three,
    // moving from 1 to 2 would store 3.
    m_sublevelFinished = false;
    WriteProfile();
}

void Player::SetMustPlayMinigame()
{
    if (!(m_levelNumSublevel == GetCurLevelProps().NumSublevels))
        FailAssertion("Player", 373, "m_levelNumSublevel == GetCurLevelProps().NumSublevels");
    if (!(!m_levelMustPlayMinigame))
        FailAssertion("Player", 374, "!m_levelMustPlayMinigame");
    m_levelMustPlayMinigame = true;
    m_sublevelFinished = false;
    WriteProfile();
}

// Checked before anything changes: a refused step must leave a profile that loads as it is.
void Player::CompleteLevel()
{
    if (!m_levelMustPlayMinigame)
        FailAssertion("Player", __LINE__, "m_levelMustPlayMinigame");
    // Taken while the combos are still there: ResetLevelProgress below clears them.
    const IdeaRating rating = GetCurLevelIdeaRating();
    // The ratings cover the levels before the current one, so that level n has its rating at index
    // n - 1.
    if (!(static_cast<int>(m_globalIdeaRatingsForLevels.size()) + 1 == m_globalNumLevel))
        FailAssertion("Player", 393, "( int )m_globalIdeaRatingsForLevels.size() == m_globalNumLevel");
    m_globalIdeaRatingsForLevels.push_back(rating);
    // After the last level this goes one past the number of levels, which is what IsGameCompleted
    // looks for.
    ++m_globalNumLevel;
    ResetLevelProgress();
    WriteProfile();
}

void Player::SetSublevelStats(int32_t time, int32_t score, int32_t maxCombo)
{
    if (IsGameCompleted() || m_levelMustPlayMinigame)
        FailAssertion("Player", __LINE__, "!IsGameCompleted() && !m_levelMustPlayMinigame");
    // A second call would add the score and the combo of the same sublevel twice.
    if (m_sublevelFinished)
        FailAssertion("Player", __LINE__, "!m_sublevelFinished");
    Log("Player", 284, "Level %d-%d stats: score %d, maxCombo %d, time %d", m_globalNumLevel, m_levelNumSublevel, score,
        maxCombo, time);
    m_lastSublevelTime = time;
    m_lastSublevelScore = score;
    m_lastSublevelMaxCombo = maxCombo;
    m_globalScore += score;
    // The cap keeps one huge combo from carrying the level's mean: with a cap of 10, combos 25 and
    // 3 count as 10 and 3, a mean of 6 instead of 14. The records below take the uncapped combo.
    m_levelComboScoresForSublevels.push_back(Clamp(maxCombo, 0, m_config.ComboForInnovative));
    m_maxGlobalScore = std::max(m_maxGlobalScore, m_globalScore);
    m_maxSublevelScore = std::max(m_maxSublevelScore, score);
    m_maxCombo = std::max(m_maxCombo, maxCombo);
    // Reads m_lastSublevelMaxCombo, so it has to come after that is set above.
    m_maxIdeaQuality = std::max<int32_t>(m_maxIdeaQuality, GetLastSublevelIdeaQuality());
    // A negative value means no time yet; taking the minimum with it would keep it for ever.
    m_minSublevelTime = m_minSublevelTime < 0 ? time : std::min(m_minSublevelTime, time);
    m_sublevelFinished = true;
    WriteProfile();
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
    // Levels count from 1. In a completed game the number lies past the last level, so
    // RestoreProgress and SetSublevelStats test for that first.
    return m_levels.GetLevelProps(static_cast<uint32_t>(m_globalNumLevel));
}

IdeaQuality Player::GetLastSublevelIdeaQuality() const
{
    const int32_t m = m_lastSublevelMaxCombo;
    // The first match wins, so the thresholds are tried from the highest down. The combo is the
    // last sublevel's as played, without the cap put on the ones that rate the level.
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
    // Levels count from 1 and the list from 0; a level not yet finished has no rating and throws.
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
    // Unlike a trophy, this is not saved at once: the flag goes out with the next write, at the
    // latest in the destructor.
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
    // A maximum of -1 means no story shown yet; after level 4's story, levels 1 to 4 all count as
    // shown.
    return level <= m_maxStoryShownLevel;
}

void Player::SetStoryShown(int32_t level)
{
    // The maximum keeps a replayed earlier story from making later ones show again.
    m_maxStoryShownLevel = std::max(m_maxStoryShownLevel, level);
    WriteProfile();
}
