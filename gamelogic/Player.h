#pragma once

#include "framework/Config.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/LevelProps.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class SaveFailureNotice;

// Rating of a finished level, from the mean combo of its sublevels.
// Fixed to int: a damaged profile may hold any number until it is checked.
enum IdeaRating : int
{
    LEVEL_C = 0,
    LEVEL_B = 1,
    LEVEL_A = 2,
};

// Quality of one sublevel, from its best combo.
enum IdeaQuality
{
    IDEA_TRIVIAL = 0,
    IDEA_GOOD = 1,
    IDEA_VERYGOOD = 2,
    IDEA_BRILLIANT = 3,
    IDEA_INNOVATIVE = 4,
};

enum TrophyType
{
    TROPHY_SCORE_500K = 0,
    TROPHY_SCORE_1000K = 1,
    TROPHY_GROUP_6 = 2,
    TROPHY_GROUP_7 = 3,
    TROPHY_3_GROUPS = 4,
    TROPHY_4_GROUPS = 5,
    TROPHY_BIG_COMBO = 6,
    TROPHY_NUM_TYPES = 7,
};

enum TutorialType
{
    TUTORIAL_INTRO_1 = 0,
    TUTORIAL_INTRO_2 = 1,
    TUTORIAL_BOMB = 2,
    TUTORIAL_BLOCKED = 3,
    TUTORIAL_WHITE = 4,
    TUTORIAL_INTRO_3 = 5,
    TUTORIAL_ONECOLORED = 6,
    TUTORIAL_GOLDEN = 7,
    TUTORIAL_BONUS_GAME = 8,
    TUTORIAL_NUM_TYPES = 9,
    TUTORIAL_NONE = 9,
};

// The player's progress and records, kept in the file "profile" of the profile folder.
// Every progress step is on disk at once, so a crash loses at most the sublevel in play.
// A finished sublevel's statistics and its passing reach the disk together: a quit before
// the next sublevel starts neither loses it nor counts it twice.
class Player
{
public:
    // Reads "levels.cfg" and starts a new game with no records; the combo ladders come from config.
    explicit Player(const GameLogicConfig& config);
    // Writes the profile once more.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Reads the profile at path; a damaged file is kept aside as path + ".bad" and
    // whatever it lacks or holds out of range takes its new-game value. A save that fails
    // from then on is told through notice, when there is one.
    void Load(const std::string& path, SaveFailureNotice* notice = nullptr);

    // New game: progress, trophies and story cleared, records kept.
    void Reset();
    // On to the next sublevel of the level; the last one has none.
    void NextSublevel();
    // Every sublevel of the level is done; its minigame is due.
    void SetMustPlayMinigame();
    // The minigame is done (it must be due): the level is rated and the next one begins.
    void CompleteLevel();
    // Stores a finished sublevel's time (seconds), score and best combo and updates the
    // records, once a sublevel. The profile on disk counts the sublevel as passed from now
    // on; NextSublevel or SetMustPlayMinigame follows it in the game.
    void SetSublevelStats(int32_t time, int32_t score, int32_t maxCombo);

    bool IsNewGame() const;
    bool IsLastSublevel() const;
    bool IsGameCompleted() const;
    int32_t GetNumLevels() const;
    const LevelPropsCollection& GetLevels() const { return m_levels; }
    // The current level; throws std::out_of_range once the game is completed.
    const LevelProps& GetCurLevelProps() const;

    int32_t GetLevelNumSublevel() const { return m_levelNumSublevel; }
    bool GetLevelMustPlayMinigame() const { return m_levelMustPlayMinigame; }
    int32_t GetGlobalScore() const { return m_globalScore; }
    int32_t GetGlobalNumLevel() const { return m_globalNumLevel; }
    int32_t GetMaxGlobalScore() const { return m_maxGlobalScore; }
    int32_t GetMaxSublevelScore() const { return m_maxSublevelScore; }
    int32_t GetMaxCombo() const { return m_maxCombo; }
    int32_t GetMaxIdeaQuality() const { return m_maxIdeaQuality; }
    int32_t GetMinSublevelTime() const { return m_minSublevelTime; }
    int32_t GetLastSublevelTime() const { return m_lastSublevelTime; }
    int32_t GetLastSublevelScore() const { return m_lastSublevelScore; }
    int32_t GetLastSublevelMaxCombo() const { return m_lastSublevelMaxCombo; }

    // Quality of the sublevel finished last, from its best combo.
    IdeaQuality GetLastSublevelIdeaQuality() const;
    // Rating the current level's sublevels earn so far.
    IdeaRating GetCurLevelIdeaRating() const;
    // The rating the combos of a level's sublevels earn; logs how it was found.
    IdeaRating RateLevelIdea(const std::vector<int32_t>& combos) const;
    // Rating of finished level numLevel (1-based); throws std::out_of_range otherwise.
    IdeaRating GetGlobalIdeaRatingForLevel(int32_t numLevel) const;

    bool IsTutorialShown(int32_t tutorialType) const;
    // Marks a tutorial as shown; it reaches the file with the next progress step.
    void SetTutorialShown(int32_t tutorialType);
    bool IsTrophyGained(int32_t trophyType) const;
    void SetTrophyGained(int32_t trophyType);
    bool IsStoryShown(int32_t level) const;
    void SetStoryShown(int32_t level);

private:
    struct StoredProgress;

    // Tests change a level through it and put it back (tests/support/TestGlobals.h).
    friend class TestGlobals;

    void ReadProfile();
    void ReadRecords(std::vector<std::string>& problems);
    void ReadFlags(std::vector<std::string>& problems);
    StoredProgress ReadProgress(std::vector<std::string>& problems) const;
    void RestoreProgress(const StoredProgress& stored, std::vector<std::string>& problems);
    void RestoreLevel(const StoredProgress& stored, std::vector<std::string>& problems);
    void RestoreRatings(const StoredProgress& stored, std::vector<std::string>& problems);
    void RestoreSublevel(const StoredProgress& stored, std::vector<std::string>& problems);
    void RestoreCombos(std::vector<std::string>& problems);
    void ResetLevelProgress();
    void WriteProfile();
    void SaveProfileFile();

    const GameLogicConfig& m_config;
    std::string m_path; // empty until Load: nothing is written before then
    SaveFailureNotice* m_saveFailureNotice = nullptr;
    Config m_profile;
    LevelPropsCollection m_levels;
    int32_t m_lastSublevelTime = 0;
    int32_t m_lastSublevelScore = 0;
    int32_t m_lastSublevelMaxCombo = 0;
    std::vector<int32_t> m_levelComboScoresForSublevels;
    int32_t m_levelNumSublevel = 1;
    bool m_levelMustPlayMinigame = false;
    // The current sublevel's statistics are stored: the profile counts it as passed.
    bool m_sublevelFinished = false;
    int32_t m_globalScore = 0;
    int32_t m_globalNumLevel = 1;
    std::vector<IdeaRating> m_globalIdeaRatingsForLevels;
    int32_t m_maxGlobalScore = -1;
    int32_t m_maxSublevelScore = -1;
    int32_t m_maxCombo = -1;
    int32_t m_maxIdeaQuality = -1;
    int32_t m_minSublevelTime = -1;
    std::array<bool, TUTORIAL_NUM_TYPES> m_tutorialShown{};
    std::array<bool, TROPHY_NUM_TYPES> m_trophyGained{};
    int32_t m_maxStoryShownLevel = -1;
};
