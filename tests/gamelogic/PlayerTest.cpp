/*
 * Checks the Player class and the text profile it keeps on disk, mostly by driving a Player
 * through game steps, destroying it and loading a second one from the same path. A Player saves on
 * progress steps and again when it is destroyed, so the scopes and reset() calls in the tests
 * decide which of the two is being looked at. The fixture gives each test a folder, a config with
 * known combo thresholds and helpers to play a level. The later part spoils a good profile by a
 * table of text edits, loads it, and checks three things: what was mended, whether the bad file
 * was copied aside, and that the mended file loads without another copy.
 */
#include "gamelogic/Player.h"

#include "LogicFilesFixture.h"
#include "framework/Config.h"
#include "tests/support/TestLog.h"

#include <gmock/gmock.h>

#include <csignal>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using ::testing::HasSubstr;

namespace
{
// Compared byte for byte, so the order of the keys, the space after an empty list's equals sign
// and the blank last line all count. In the records -1 means nothing recorded yet: a 0 in
// MinSublevelTime would be a time no real sublevel could beat.
const char* const FIRST_RUN_PROFILE = "GlobalIdeaRatingsForLevels = \n"
                                      "GlobalNumLevel = 1\n"
                                      "GlobalScore = 0\n"
                                      "LevelComboScoresForSublevels = \n"
                                      "LevelMustPlayMinigame = 0\n"
                                      "LevelNumSublevel = 1\n"
                                      "MaxCombo = -1\n"
                                      "MaxGlobalScore = -1\n"
                                      "MaxIdeaQuality = -1\n"
                                      "MaxStoryShownLevel = -1\n"
                                      "MaxSublevelScore = -1\n"
                                      "MinSublevelTime = -1\n"
                                      "TrophyGained = 0 0 0 0 0 0 0\n"
                                      "TutorialShown = 0 0 0 0 0 0 0 0 0\n"
                                      "\n";

// Tests that need a profile on disk go through LoadPlayer; those that only need the rules build a
// Player straight from m_config.
class PlayerTest : public LogicFilesFixture
{
protected:
    // The thresholds are overwritten before a Player is made from the config. The profile folder
    // must be created here, because a Player that cannot write stays silent and the tests would
    // then fail far from the cause.
    void SetUp() override
    {
        LogicFilesFixture::SetUp();
        StartFileServer();
        m_config = std::make_unique<GameLogicConfig>("config.cfg");
        // The cases are written for a ladder of their own, whatever the game file ships.
        m_config->ComboForGood = 2;
        m_config->ComboForVerygood = 4;
        m_config->ComboForBrilliant = 6;
        m_config->ComboForInnovative = 8;
        std::filesystem::create_directories(ProfileDir());
    }

    std::string ProfilePath() const { return ProfileDir() + "profile"; }
    std::string BadCopyPath() const { return ProfilePath() + ".bad"; }

    // The caller owns the Player, and destroying it writes the profile. A test that wants to read
    // what was saved must end the first Player's life before it loads the second;
    // LoadPlayer().reset() is the short form for one start and exit.
    std::unique_ptr<Player> LoadPlayer()
    {
        auto player = std::make_unique<Player>(*m_config);
        player->Load(ProfilePath());
        return player;
    }

    // Level 1 (three sublevels) played through to level 2.
    static void PlayLevel(Player& player, std::initializer_list<int> combos)
    {
        // Needs exactly one combo for each sublevel of the current level. With fewer, the minigame
        // is not due and CompleteLevel() is refused; with more, SetSublevelStats() is refused
        // because the minigame is already due. Each combo adds 1000 points, so three make 3000.
        for (int combo : combos)
        {
            player.SetSublevelStats(100, 1000, combo);
            if (player.IsLastSublevel())
                player.SetMustPlayMinigame();
            else
                player.NextSublevel();
        }
        player.CompleteLevel();
    }

    std::unique_ptr<GameLogicConfig> m_config;
};

// The whole life of a Player with no file at the path: load, then destroy. A missing profile is a
// normal start, so no copy is set aside.
TEST_F(PlayerTest, FirstRunWritesTheNewGameProfile)
{
    LoadPlayer().reset();
    EXPECT_EQ(ReadFile(ProfilePath()), FIRST_RUN_PROFILE);
    EXPECT_FALSE(Exists(BadCopyPath()));
}

TEST_F(PlayerTest, ProgressRoundTrips)
{
    {
        // The inner scope ends this Player before the next one loads, so everything checked below
        // has passed through the file.
        auto player = LoadPlayer();
        PlayLevel(*player, {4, 12, 7});
        player->SetSublevelStats(95, 2500, 3);
        player->NextSublevel();
        player->SetTutorialShown(TUTORIAL_BOMB);
        player->SetTrophyGained(TROPHY_GROUP_6);
        player->SetStoryShown(2);
    }
    auto player = LoadPlayer();
    EXPECT_EQ(player->GetGlobalNumLevel(), 2);
    EXPECT_EQ(player->GetLevelNumSublevel(), 2);
    // Three sublevels of 1000 from PlayLevel and one of 2500 make 5500.
    EXPECT_EQ(player->GetGlobalScore(), 5500);
    // A combo counts for at most 8 in the rating, so 4, 12 and 7 give 4 + 8 + 7 = 19, a mean of a
    // little over 6: enough for B, which starts at 4, and short of A, which needs 8.
    EXPECT_EQ(player->GetGlobalIdeaRatingForLevel(1), LEVEL_B);
    // The record keeps the combo as it was played, 12, not the 8 it counts for in the rating.
    EXPECT_EQ(player->GetMaxCombo(), 12);
    EXPECT_EQ(player->GetMaxGlobalScore(), 5500);
    EXPECT_EQ(player->GetMaxSublevelScore(), 2500);
    EXPECT_EQ(player->GetMaxIdeaQuality(), IDEA_INNOVATIVE);
    EXPECT_EQ(player->GetMinSublevelTime(), 95);
    EXPECT_TRUE(player->IsTutorialShown(TUTORIAL_BOMB));
    EXPECT_FALSE(player->IsTutorialShown(TUTORIAL_WHITE));
    EXPECT_TRUE(player->IsTrophyGained(TROPHY_GROUP_6));
    // Only the highest level shown is stored, so 2 answers for the levels up to it as well, and 3
    // is still to come.
    EXPECT_TRUE(player->IsStoryShown(2));
    EXPECT_FALSE(player->IsStoryShown(3));
    EXPECT_FALSE(Exists(BadCopyPath()));
}

// Each progress step is on disk at once, not only when the game exits.
TEST_F(PlayerTest, EveryProgressStepReachesTheDisk)
{
    // This Player stays alive through all the reads below; if it were destroyed first, the save at
    // exit would hide a step that had not been written.
    auto player = LoadPlayer();
    player->SetSublevelStats(60, 700, 2);
    player->NextSublevel();
    EXPECT_THAT(ReadFile(ProfilePath()), HasSubstr("LevelNumSublevel = 2\n"));
    EXPECT_THAT(ReadFile(ProfilePath()), HasSubstr("GlobalScore = 700\n"));
    player->SetStoryShown(5);
    // A lower level after a higher one must not pull the mark back: the file still says 5.
    player->SetStoryShown(2);
    EXPECT_TRUE(player->IsStoryShown(5));
    EXPECT_THAT(ReadFile(ProfilePath()), HasSubstr("MaxStoryShownLevel = 5\n"));
}

// At exit the members are saved, not the text of the last progress step.
TEST_F(PlayerTest, ExitSavesStatsAndTutorialsOfTheLastSublevel)
{
    {
        auto player = LoadPlayer();
        player->SetSublevelStats(80, 1234, 5);
        player->SetTutorialShown(TUTORIAL_INTRO_1);
    }
    // Read only after the scope has closed, since it is the destructor's save that is being
    // checked.
    const std::string text = ReadFile(ProfilePath());
    EXPECT_THAT(text, HasSubstr("GlobalScore = 1234\n"));
    EXPECT_THAT(text, HasSubstr("MaxSublevelScore = 1234\n"));
    EXPECT_THAT(text, HasSubstr("TutorialShown = 1 0 0 0 0 0 0 0 0\n"));
}

// The child process plays and is killed; the parent then loads what it left behind. The progress
// can only have come from the writes made during the steps.
TEST_F(PlayerTest, KilledGameKeepsACompleteProfileWithItsProgress)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // SIGKILL ends the process at once and runs no destructors, so the save at exit cannot
        // help here. The signal also keeps the child from returning into the test framework and
        // running the rest of the tests a second time.
        Player* player = new Player(*m_config);
        player->Load(ProfilePath());
        player->SetSublevelStats(70, 900, 3);
        player->NextSublevel();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died by the signal: an exception or an early exit in it would otherwise
    // look like a lost profile.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto player = LoadPlayer();
    EXPECT_EQ(player->GetLevelNumSublevel(), 2);
    EXPECT_EQ(player->GetGlobalScore(), 900);
    EXPECT_FALSE(Exists(BadCopyPath()));
}

// A write that fails leaves the old file whole and the game running.
TEST_F(PlayerTest, FailedWriteKeepsTheOldFile)
{
    auto player = LoadPlayer();
    // Brings the file to sublevel 2 before writing is blocked.
    player->NextSublevel();
    const std::string before = ReadFile(ProfilePath());
    std::filesystem::create_directory(ProfilePath() + ".tmp"); // the temporary file cannot be made
    // In memory the Player goes on to sublevel 3 while the file stays at 2.
    player->NextSublevel();
    EXPECT_EQ(ReadFile(ProfilePath()), before);
    std::filesystem::remove(ProfilePath() + ".tmp");
    // Once the directory is gone, the next save carries the sublevel missed before as well as the
    // story, because a save writes the whole state and not just the value that changed.
    player->SetStoryShown(1);
    EXPECT_THAT(ReadFile(ProfilePath()), HasSubstr("LevelNumSublevel = 3\n"));
}

TEST_F(PlayerTest, UnwritableFolderIsNoError)
{
    auto player = std::make_unique<Player>(*m_config);
    // The folder in this path is never created, so neither loading nor saving finds anything to
    // work with.
    player->Load(Root() + "/missing/profile");
    EXPECT_NO_THROW(player->NextSublevel());
    // The destructor saves too. An exception leaving it would end the whole test program, so a
    // failed save has to be dealt with inside Player.
    EXPECT_NO_THROW(player.reset());
}

// None of the three words is a profile, so each start sets the file aside and each exit writes a
// new one. The names run .bad, .bad2, .bad3, and a name already taken is passed over, which keeps
// the oldest copy where it was.
TEST_F(PlayerTest, EarlierDamagedCopiesAreKept)
{
    for (const char* damaged : {"first", "second", "third"})
    {
        WriteFile(ProfilePath(), damaged);
        LoadPlayer().reset();
    }
    EXPECT_EQ(ReadFile(BadCopyPath()), "first");
    EXPECT_EQ(ReadFile(BadCopyPath() + "2"), "second");
    EXPECT_EQ(ReadFile(BadCopyPath() + "3"), "third");
    EXPECT_EQ(ReadFile(ProfilePath()), FIRST_RUN_PROFILE);
}

// The rating goes by the mean of the combos: C below 4, B from 4, A from 8. The cases sit on both
// sides of each step: 3, 3, 4 has a mean of 3.33 and stays C, while 8, 8, 7 has 7.67 and stays B.
// No combos at all give C rather than a division by zero.
TEST_F(PlayerTest, RatingLadder)
{
    const struct
    {
        std::vector<int32_t> combos;
        IdeaRating rating;
    } cases[] = {
        {{}, LEVEL_C},        {{3, 3, 4}, LEVEL_C}, {{4, 4, 4}, LEVEL_B},
        {{4, 8, 7}, LEVEL_B}, {{8, 8, 7}, LEVEL_B}, {{8, 8, 8}, LEVEL_A},
    };
    const Player player(*m_config);
    for (const auto& c : cases)
        EXPECT_EQ(player.RateLevelIdea(c.combos), c.rating) << ::testing::PrintToString(c.combos);
}

TEST_F(PlayerTest, StoredCombosAreClampedForTheRating)
{
    auto player = LoadPlayer();
    // Without the limit 30 / 3 = 10 would earn an A for one lucky sublevel.
    PlayLevel(*player, {0, 30, 0}); // 30 counts as 8: mean 2
    EXPECT_EQ(player->GetGlobalIdeaRatingForLevel(1), LEVEL_C);
    EXPECT_EQ(player->GetMaxCombo(), 30);
}

// Each quality begins exactly at its threshold from SetUp: 2, 4, 6 and 8. Values in between keep
// the lower quality, as 3 and 7 show, and -1, no combo at all, counts as trivial.
TEST_F(PlayerTest, QualityLadder)
{
    const struct
    {
        int32_t maxCombo;
        IdeaQuality quality;
    } cases[] = {
        {-1, IDEA_TRIVIAL},  {1, IDEA_TRIVIAL},   {2, IDEA_GOOD},       {3, IDEA_GOOD},        {4, IDEA_VERYGOOD},
        {6, IDEA_BRILLIANT}, {7, IDEA_BRILLIANT}, {8, IDEA_INNOVATIVE}, {50, IDEA_INNOVATIVE},
    };
    for (const auto& c : cases)
    {
        // A new Player for each case, since a sublevel takes its statistics only once.
        Player player(*m_config);
        player.SetSublevelStats(10, 10, c.maxCombo);
        EXPECT_EQ(player.GetLastSublevelIdeaQuality(), c.quality) << c.maxCombo;
    }
}

// Reset() clears the progress and the trophies but keeps the records. The best values come from
// different sublevels and the last one is the worst in every respect, so a record that merely held
// the latest value would show up here.
TEST_F(PlayerTest, RecordsSurviveANewGame)
{
    auto player = LoadPlayer();
    player->SetSublevelStats(120, 500, 2);
    player->NextSublevel();
    player->SetSublevelStats(95, 800, 6);
    player->NextSublevel();
    player->SetSublevelStats(130, 100, 1);
    player->SetTrophyGained(TROPHY_BIG_COMBO);
    player->Reset();
    EXPECT_TRUE(player->IsNewGame());
    EXPECT_EQ(player->GetGlobalScore(), 0);
    EXPECT_FALSE(player->IsTrophyGained(TROPHY_BIG_COMBO));
    EXPECT_EQ(player->GetMinSublevelTime(), 95);
    EXPECT_EQ(player->GetMaxSublevelScore(), 800);
    // 500 + 800 + 100: the score of the whole game so far, not of one sublevel.
    EXPECT_EQ(player->GetMaxGlobalScore(), 1400);
    EXPECT_EQ(player->GetMaxCombo(), 6);
    EXPECT_EQ(player->GetMaxIdeaQuality(), IDEA_BRILLIANT);
}

// The messages are compared in full, the number after the class name included, so moving or
// rewording an assertion in Player means changing its text here. The profile shows nine tutorial
// flags and seven trophy flags, so 9 and 7 are the first values out of range. A -1 is caught by
// the same single comparison, because the cast to size_t turns it into a huge number.
TEST_F(PlayerTest, BrokenInvariantsThrowTheirAssertions)
{
    const struct
    {
        std::function<void(Player&)> step;
        const char* message;
    } cases[] = {
        {[](Player& p) { p.IsTutorialShown(9); },
         "Player:408: Debug assertion failed: ( size_t )tutorialType < TUTORIAL_NUM_TYPES"},
        {[](Player& p) { p.SetTutorialShown(-1); },
         "Player:417: Debug assertion failed: ( size_t )tutorialType < TUTORIAL_NUM_TYPES"},
        {[](Player& p) { p.IsTrophyGained(7); },
         "Player:426: Debug assertion failed: ( size_t )trophyType < TROPHY_NUM_TYPES"},
        {[](Player& p) { p.SetTrophyGained(-1); },
         "Player:435: Debug assertion failed: ( size_t )trophyType < TROPHY_NUM_TYPES"},
        {[](Player& p) { p.SetMustPlayMinigame(); },
         "Player:373: Debug assertion failed: m_levelNumSublevel == GetCurLevelProps().NumSublevels"},
        {[](Player& p) {
             // Two steps lead to the third and last sublevel, where the first
             // SetMustPlayMinigame() is allowed; the second one trips the assertion.
             p.NextSublevel();
             p.NextSublevel();
             p.SetMustPlayMinigame();
             p.SetMustPlayMinigame();
         },
         "Player:374: Debug assertion failed: !m_levelMustPlayMinigame"},
        {[](Player& p) {
             // The first two steps go from sublevel 1 to 3; the third has nowhere to go.
             for (int i = 0; i < 3; ++i)
                 p.NextSublevel();
         },
         "Player:363: Debug assertion failed: m_levelNumSublevel < GetCurLevelProps().NumSublevels"},
        {[](Player& p) { p.GetGlobalIdeaRatingForLevel(0); },
         "Player::GetGlobalIdeaRatingForLevel(): numLevel invalid"},
        {[](Player& p) { p.GetGlobalIdeaRatingForLevel(1); },
         "Player::GetGlobalIdeaRatingForLevel(): numLevel invalid"},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own Player, never loaded, so it starts as a new game and a step that
        // threw cannot affect the next case.
        Player player(*m_config);
        EXPECT_EQ(ThrownMessage([&] { c.step(player); }), c.message);
    }
}

// After the last level the level number is one past the end. That is a valid state to save and
// load, but asking for the current level's properties throws, so callers have to check
// IsGameCompleted() first.
TEST_F(PlayerTest, CompletedGameHasNoCurrentLevel)
{
    auto player = LoadPlayer();
    for (int n = 1; n <= player->GetNumLevels(); ++n)
    {
        while (!player->IsLastSublevel())
            player->NextSublevel();
        player->SetMustPlayMinigame();
        player->CompleteLevel();
    }
    EXPECT_TRUE(player->IsGameCompleted());
    EXPECT_EQ(ThrownMessage([&] { player->GetCurLevelProps(); }),
              "LevelPropsCollection::GetLevelProps(): levelNum invalid");
    player.reset();
    EXPECT_TRUE(LoadPlayer()->IsGameCompleted());
    EXPECT_FALSE(Exists(BadCopyPath()));
}

// A step out of the game's order is refused before it changes anything, so neither the
// profile on disk nor the one written at exit is one the next start would have to mend.
TEST_F(PlayerTest, StepsOutOfOrderAreRefusedAndLeaveAProfileThatLoadsAsItIs)
{
    // Plays the current level up to the point where its minigame is due. Statistics come before
    // each NextSublevel(), and the last sublevel gets its own before SetMustPlayMinigame(). It
    // works for a level of any length, which the case that plays the whole game relies on.
    const auto toMinigame = [](Player& p) {
        p.SetSublevelStats(60, 100, 1);
        while (!p.IsLastSublevel())
        {
            p.NextSublevel();
            p.SetSublevelStats(60, 100, 1);
        }
        p.SetMustPlayMinigame();
    };
    const struct
    {
        const char* name;
        std::function<void(Player&)> before;
        std::function<void(Player&)> refused;
        const char* message;
    } cases[] = {
        {"next sublevel past the last", [](Player& p) { p.NextSublevel(), p.NextSublevel(); },
         [](Player& p) { p.NextSublevel(); }, "m_levelNumSublevel < GetCurLevelProps().NumSublevels"},
        {"sublevel statistics twice", [](Player& p) { p.SetSublevelStats(60, 100, 1); },
         [](Player& p) { p.SetSublevelStats(60, 100, 1); }, "!m_sublevelFinished"},
        {"statistics with the minigame due", toMinigame, [](Player& p) { p.SetSublevelStats(60, 100, 1); },
         "!IsGameCompleted() && !m_levelMustPlayMinigame"},
        {"a level completed twice",
         [&](Player& p) {
             // Completing the level moves on to the next one, whose minigame is not due yet, so
             // the second call is refused there.
             toMinigame(p);
             p.CompleteLevel();
         },
         [](Player& p) { p.CompleteLevel(); }, "m_levelMustPlayMinigame"},
        {"a level completed before its minigame", [](Player&) {}, [](Player& p) { p.CompleteLevel(); },
         "m_levelMustPlayMinigame"},
        {"statistics after the last level",
         [&](Player& p) {
             while (!p.IsGameCompleted())
             {
                 toMinigame(p);
                 p.CompleteLevel();
             }
         },
         [](Player& p) { p.SetSublevelStats(60, 100, 1); }, "!IsGameCompleted() && !m_levelMustPlayMinigame"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without the file the case begins with a first run; otherwise it would go on from the
        // state the previous case saved.
        std::filesystem::remove(ProfilePath());
        std::string onDisk;
        {
            auto player = LoadPlayer();
            c.before(*player);
            // Taken after the allowed steps. The comparison after the scope also asks that these
            // steps were on disk already, since the save at exit must change nothing. For the case
            // with no steps at all, this is the profile that loading itself left.
            onDisk = ReadFile(ProfilePath());
            EXPECT_THAT(ThrownMessage([&] { c.refused(*player); }),
                        HasSubstr(std::string("Debug assertion failed: ") + c.message));
            EXPECT_EQ(ReadFile(ProfilePath()), onDisk);
        }
        EXPECT_EQ(ReadFile(ProfilePath()), onDisk) << "written at exit";
        // One more start and exit: a profile that needed mending would leave a copy aside or come
        // out different.
        LoadPlayer().reset();
        EXPECT_FALSE(Exists(BadCopyPath()));
        EXPECT_EQ(ReadFile(ProfilePath()), onDisk);
    }
}

// A level of one sublevel: its statistics, and the same once more.
TEST_F(PlayerTest, AOneSublevelLevelTakesItsStatisticsOnce)
{
    // The level data is edited and the file server started again before a Player is made, so level
    // 1 has its single sublevel from the start.
    EditDataKey("levels.cfg", "NumSublevels", "1", "Level1");
    StartFileServer();
    {
        auto player = LoadPlayer();
        player->SetSublevelStats(60, 100, 3);
        EXPECT_THROW(player->SetSublevelStats(60, 100, 3), std::exception);
    }
    auto player = LoadPlayer();
    // Nobody called SetMustPlayMinigame(), yet the loaded game has the minigame due: statistics
    // are stored together with the passing of their sublevel. Quitting in between can thus neither
    // lose the sublevel nor let its score count twice, and the 100 points stand once.
    EXPECT_TRUE(player->GetLevelMustPlayMinigame());
    EXPECT_EQ(player->GetGlobalScore(), 100);
    EXPECT_FALSE(Exists(BadCopyPath()));
    EXPECT_THAT(ReadFile(ProfilePath()), HasSubstr("LevelComboScoresForSublevels = 3\n"));
}

// Damaged profiles: the game starts, the bad file is kept aside, and only what is wrong
// goes back to its new-game value.
struct DamagedCase
{
    const char* name;
    // The good profile is the one the test body plays: level 1 with combos 4, 4, 4 (rating B,
    // stored as 1), then one sublevel of level 2 with combo 3 and 500 points. That gives a score
    // of 3500, and the tutorial and trophy flags each have their third one set.
    std::function<std::string(const std::string&)> damage; // from a good profile of level 2, sublevel 2
    std::function<void(const Player&)> check;
    // Whether loading must leave a .bad copy. False is for a profile that is merely missing
    // optional keys.
    bool keptAside;
};

// Found by GoogleTest through the type's namespace, so a failing case is shown by its name instead
// of as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Changes the first occurrence only. If the text is not found, std::string::replace throws, so a
// case whose pattern no longer matches the profile fails instead of testing an undamaged file.
std::string Replace(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out = text;
    out.replace(out.find(from), from.size(), to);
    return out;
}

// Ends the text in the middle of the key's name: for MaxCombo the last line left is "MaxC", with
// no line feed. The key must be in the text.
std::string Cut(const std::string& text, const std::string& key)
{
    return text.substr(0, text.find(key) + key.size() / 2);
}

// Takes out the whole line with its line feed. The first occurrence must be the start of the line:
// GlobalScore works because its own line comes before MaxGlobalScore, which contains the same
// word.
std::string Drop(const std::string& text, const std::string& key)
{
    const size_t start = text.find(key);
    return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

// Each entry has its name, the damage, the checks and whether a copy is expected. Besides the
// value that was hit, the checks look at neighbours that must come through unchanged.
const DamagedCase DAMAGED[] = {
    // The lines before the cut still count; the keys after it take their new-game values.
    {"cut mid-line", [](const std::string& t) { return Cut(t, "MaxCombo"); },
     [](const Player& p) {
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
         EXPECT_EQ(p.GetGlobalScore(), 3500);
         EXPECT_EQ(p.GetMaxCombo(), -1);
         EXPECT_FALSE(p.IsTutorialShown(TUTORIAL_BOMB));
     },
     true},
    {"one line cut short", [](const std::string& t) { return Replace(t, "GlobalScore = 3500", "GlobalSc"); },
     [](const Player& p) {
         EXPECT_EQ(p.GetGlobalScore(), 0);
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         // The record is a value of its own: it neither falls with the lost score nor is used to
         // restore it.
         EXPECT_EQ(p.GetMaxGlobalScore(), 3500);
         EXPECT_TRUE(p.IsTutorialShown(TUTORIAL_BOMB));
         EXPECT_TRUE(p.IsTrophyGained(TROPHY_GROUP_6));
     },
     true},
    {"garbage between the lines",
     [](const std::string& t) { return Replace(t, "GlobalScore", "\x01\xff junk\nGlobalScore"); },
     [](const Player& p) { EXPECT_EQ(p.GetGlobalScore(), 3500); }, true},
    {"empty", [](const std::string&) { return std::string(); }, [](const Player& p) { EXPECT_TRUE(p.IsNewGame()); },
     true},
    {"missing GlobalScore", [](const std::string& t) { return Drop(t, "GlobalScore"); },
     [](const Player& p) {
         EXPECT_EQ(p.GetGlobalScore(), 0);
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         EXPECT_EQ(p.GetMaxGlobalScore(), 3500);
     },
     true},
    {"missing TutorialShown", [](const std::string& t) { return Drop(t, "TutorialShown"); },
     [](const Player& p) {
         EXPECT_FALSE(p.IsTutorialShown(TUTORIAL_BOMB));
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
     },
     true},
    // A lost level follows the levels rated, a lost sublevel the sublevels played.
    {"malformed level", [](const std::string& t) { return Replace(t, "GlobalNumLevel = 2", "GlobalNumLevel = two"); },
     [](const Player& p) {
         // One rating is stored, so one level is behind the player and the current one is 2.
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
     },
     true},
    {"level 0", [](const std::string& t) { return Replace(t, "GlobalNumLevel = 2", "GlobalNumLevel = 0"); },
     [](const Player& p) {
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
         EXPECT_EQ(p.GetGlobalScore(), 3500);
     },
     true},
    {"level past the end", [](const std::string& t) { return Replace(t, "GlobalNumLevel = 2", "GlobalNumLevel = 99"); },
     [](const Player& p) { EXPECT_EQ(p.GetGlobalNumLevel(), 2); }, true},
    {"level and ratings lost",
     [](const std::string& t) {
         return Replace(Replace(t, "GlobalNumLevel = 2", "GlobalNumLevel = 99"), "GlobalIdeaRatingsForLevels = 1",
                        "GlobalIdeaRatingsForLevels = x");
     },
     [](const Player& p) {
         // With the ratings unreadable too, nothing is left to count the levels by, and the game
         // goes back to level 1. The score does not depend on the level and stays.
         EXPECT_EQ(p.GetGlobalNumLevel(), 1);
         EXPECT_EQ(p.GetGlobalScore(), 3500);
     },
     true},
    {"sublevel past the level",
     [](const std::string& t) { return Replace(t, "LevelNumSublevel = 2", "LevelNumSublevel = 9"); },
     [](const Player& p) {
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         // One combo is stored, so one sublevel is done and the second is next. The combo of 3
         // itself is kept and still rates the level C.
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
         EXPECT_EQ(p.GetCurLevelIdeaRating(), LEVEL_C);
     },
     true},
    // An earlier version stored a sublevel's statistics before passing it: a quit in its
    // statistics window left it to be played and counted again.
    {"statistics stored without the passing",
     [](const std::string& t) {
         return Replace(t, "LevelComboScoresForSublevels = 3", "LevelComboScoresForSublevels = 3 5");
     },
     [](const Player& p) {
         // Two combos beside sublevel 2 mean that the second one was played too, so the game moves
         // on to 3. The score already held those points and is not raised again.
         EXPECT_EQ(p.GetLevelNumSublevel(), 3);
         EXPECT_FALSE(p.GetLevelMustPlayMinigame());
         EXPECT_EQ(p.GetGlobalScore(), 3500);
     },
     true},
    {"more combos than sublevels played",
     [](const std::string& t) {
         return Replace(t, "LevelComboScoresForSublevels = 3", "LevelComboScoresForSublevels = 9 9 9 9");
     },
     [](const Player& p) {
         // Unlike one combo too many, four do not fit with sublevel 2, so the sublevel is believed
         // and the list is cut to the one combo before it. That 9 counts as 8, which gives an A.
         EXPECT_EQ(p.GetLevelNumSublevel(), 2);
         EXPECT_EQ(p.GetCurLevelIdeaRating(), LEVEL_A) << "the first combo kept";
     },
     true},
    {"minigame before the last sublevel",
     [](const std::string& t) { return Replace(t, "LevelMustPlayMinigame = 0", "LevelMustPlayMinigame = 1"); },
     [](const Player& p) { EXPECT_FALSE(p.GetLevelMustPlayMinigame()); }, true},
    {"too many ratings",
     [](const std::string& t) {
         return Replace(t, "GlobalIdeaRatingsForLevels = 1", "GlobalIdeaRatingsForLevels = 1 2 2");
     },
     [](const Player& p) {
         // Level 2 has one completed level before it, so only the first of the three ratings is
         // kept and asking for a second throws.
         EXPECT_EQ(p.GetGlobalNumLevel(), 2);
         EXPECT_EQ(p.GetGlobalIdeaRatingForLevel(1), LEVEL_B);
         EXPECT_THROW(p.GetGlobalIdeaRatingForLevel(2), std::out_of_range);
     },
     true},
    {"no ratings",
     [](const std::string& t) { return Replace(t, "GlobalIdeaRatingsForLevels = 1", "GlobalIdeaRatingsForLevels = "); },
     [](const Player& p) { EXPECT_EQ(p.GetGlobalIdeaRatingForLevel(1), LEVEL_C); }, true},
    {"rating out of range",
     [](const std::string& t) {
         return Replace(t, "GlobalIdeaRatingsForLevels = 1", "GlobalIdeaRatingsForLevels = 7");
     },
     [](const Player& p) { EXPECT_EQ(p.GetGlobalIdeaRatingForLevel(1), LEVEL_C); }, true},
    {"negative combo",
     [](const std::string& t) {
         return Replace(t, "LevelComboScoresForSublevels = 3", "LevelComboScoresForSublevels = -3");
     },
     [](const Player& p) { EXPECT_EQ(p.GetCurLevelIdeaRating(), LEVEL_C); }, true},
    {"eight tutorial flags",
     [](const std::string& t) { return Replace(t, "TutorialShown = 0 0 1", "TutorialShown = 0 1"); },
     [](const Player& p) {
         // With one flag missing, the later ones move a place forward and the bomb's mark lands on
         // its neighbour. A list of the wrong length is therefore dropped whole rather than read
         // one place off.
         EXPECT_FALSE(p.IsTutorialShown(TUTORIAL_BOMB));
         EXPECT_FALSE(p.IsTutorialShown(TUTORIAL_INTRO_2));
     },
     true},
    {"six trophy flags", [](const std::string& t) { return Replace(t, "TrophyGained = 0 0 1", "TrophyGained = 0 1"); },
     [](const Player& p) {
         EXPECT_FALSE(p.IsTrophyGained(TROPHY_GROUP_6));
         EXPECT_TRUE(p.IsStoryShown(2));
     },
     true},
    // Profiles of older versions simply lack these two.
    {"no trophies and story", [](const std::string& t) { return Drop(Drop(t, "TrophyGained"), "MaxStoryShownLevel"); },
     [](const Player& p) {
         EXPECT_FALSE(p.IsTrophyGained(TROPHY_GROUP_6));
         EXPECT_FALSE(p.IsStoryShown(0));
         EXPECT_EQ(p.GetGlobalScore(), 3500);
     },
     false},
};

class PlayerDamagedTest : public PlayerTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(PlayerDamagedTest, StartsKeepsACopyAndMendsOnlyWhatIsWrong)
{
    // The good profile is played by a real Player instead of being written out here, so it always
    // has the current format; the scope's end saves its last flags.
    const DamagedCase& c = GetParam();
    {
        auto player = LoadPlayer();
        PlayLevel(*player, {4, 4, 4});
        player->SetSublevelStats(90, 500, 3);
        player->NextSublevel();
        player->SetTutorialShown(TUTORIAL_BOMB);
        player->SetTrophyGained(TROPHY_GROUP_6);
        player->SetStoryShown(2);
    }
    const std::string damaged = c.damage(ReadFile(ProfilePath()));
    WriteFile(ProfilePath(), damaged);

    auto player = LoadPlayer();
    c.check(*player);
    EXPECT_EQ(Exists(BadCopyPath()), c.keptAside);
    if (c.keptAside)
    {
        // The copy must be the damaged text byte for byte, since the profile itself is about to be
        // overwritten.
        EXPECT_EQ(ReadFile(BadCopyPath()), damaged);
    }
    player.reset();
    // What was mended is what the next start reads, without complaint.
    std::filesystem::remove(BadCopyPath());
    // The copy was removed just before, so one that exists after this start could only come from
    // the mended file being found faulty.
    LoadPlayer().reset();
    EXPECT_FALSE(Exists(BadCopyPath()));
}

INSTANTIATE_TEST_SUITE_P(Profiles, PlayerDamagedTest, ::testing::ValuesIn(DAMAGED),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants each to be unique, so "cut mid-line" becomes
                             // cut_mid_line. Two names that differ only in punctuation would
                             // clash. The cast to unsigned char is needed because isalnum is
                             // undefined for negative values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Every key of a profile whose level waits for its minigame, each damaged three ways: a zero
// byte in its value, its number cut at the end of the file, garbage after it. The key alone
// is lost (or made again from the others), every other key is read as it was, and the log
// names the key.
struct KeyCase
{
    const char* key;
    // Values that can be worked out from others come back: the level from the one rating, the
    // sublevel and the due minigame from the three combos. The rest fall to their new-game values,
    // except that a lost rating leaves a 0 in its place, since level 2 must have one rating before
    // it.
    const char* repaired; // what the next start has for it
};

// Must list every key of the profile; the test compares the count, so a key added to the format
// fails there until it gets a row here.
const KeyCase KEYS[] = {
    {"GlobalIdeaRatingsForLevels", "0"},
    {"GlobalNumLevel", "2"},
    {"GlobalScore", "0"},
    {"LevelComboScoresForSublevels", ""},
    {"LevelMustPlayMinigame", "1"},
    {"LevelNumSublevel", "3"},
    {"MaxCombo", "-1"},
    {"MaxGlobalScore", "-1"},
    {"MaxIdeaQuality", "-1"},
    {"MaxStoryShownLevel", "-1"},
    {"MaxSublevelScore", "-1"},
    {"MinSublevelTime", "-1"},
    {"TrophyGained", "0 0 0 0 0 0 0"},
    {"TutorialShown", "0 0 0 0 0 0 0 0 0"},
};

// In apply, `end` is the position of the line feed that closes the key's line: text from `end` on
// keeps the line feed, text from `end + 1` on drops the line entirely.
struct Damage
{
    const char* name;
    // The profile with key's line (at `at` in text, value `value`) damaged.
    std::string (*apply)(const std::string& text, size_t at, size_t end, const std::string& key,
                         const std::string& value);
};

const Damage DAMAGES[] = {
    {"zero byte",
     [](const std::string& t, size_t at, size_t end, const std::string& key, const std::string& value) {
         // The zero byte goes after the first character, so 4500 becomes 4, a zero byte, 500. Code
         // that stopped at the zero would read a believable 4. The value must not be empty, or
         // substr(1) would throw.
         return t.substr(0, at) + key + " = " + value.substr(0, 1) + '\0' + value.substr(1) + t.substr(end);
     }},
    // The line goes to the end of the file and loses its line feed and half its value.
    {"cut",
     [](const std::string& t, size_t at, size_t end, const std::string& key, const std::string& value) {
         // 4500 is left as 45, which is still a good number: only the missing line feed tells that
         // it is not whole. A value of one character is left empty.
         return t.substr(0, at) + t.substr(end + 1) + key + " = " + value.substr(0, value.size() / 2);
     }},
    {"trailing garbage",
     [](const std::string& t, size_t at, size_t end, const std::string& key, const std::string& value) {
         return t.substr(0, at) + key + " = " + value + "x" + t.substr(end);
     }},
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.key;
}

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

// Reads a profile into a map, so that two can be compared key by key whatever the layout of the
// text. A file that does not load gives an empty map, which the count check in the test turns into
// a failure.
std::map<std::string, std::string> KeysOf(const std::string& path)
{
    Config text(true);
    std::map<std::string, std::string> keys;
    if (!text.Load(path))
        return keys;
    std::vector<std::string> names;
    text.GetKeys(names);
    for (const std::string& name : names)
        keys[name] = text.GetString(name);
    return keys;
}

class PlayerKeyTest : public PlayerTest, public ::testing::WithParamInterface<std::tuple<KeyCase, Damage>>
{
};

// Plays to the end of level 2 so that its minigame is due, spoils one key in one way, and compares
// the whole profile written after the next start with the good one, only that key being allowed to
// differ.
TEST_P(PlayerKeyTest, ADamagedValueCostsOnlyItsKeyAndIsLogged)
{
    const auto& [c, damage] = GetParam();
    {
        auto player = LoadPlayer();
        PlayLevel(*player, {4, 4, 4});
        for (int combo : {3, 5, 6})
        {
            player->SetSublevelStats(90, 500, combo);
            if (player->IsLastSublevel())
                player->SetMustPlayMinigame();
            else
                player->NextSublevel();
        }
        player->SetTutorialShown(TUTORIAL_BOMB);
        player->SetTrophyGained(TROPHY_GROUP_6);
        player->SetStoryShown(2);
    }
    const std::map<std::string, std::string> good = KeysOf(ProfilePath());
    ASSERT_EQ(good.size(), std::size(KEYS));
    const std::string text = ReadFile(ProfilePath());
    // The first match is the key's own line: where one key's name ends another's, as GlobalScore
    // does MaxGlobalScore, the shorter one stands first in the file.
    const size_t at = text.find(std::string(c.key) + " = ");
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at);
    WriteFile(ProfilePath(), damage.apply(text, at, end, c.key, good.at(c.key)));

    // Started after the good profile was made, so it holds only what the damaged start reports.
    const TestLog log(Root() + "/test.log");
    LoadPlayer().reset();
    std::map<std::string, std::string> expected = good;
    expected[c.key] = c.repaired;
    EXPECT_EQ(KeysOf(ProfilePath()), expected);
    EXPECT_TRUE(Exists(BadCopyPath()));
    std::istringstream lines(log.Text());
    bool named = false;
    // The file and the key have to be named in the same log entry; finding them in two separate
    // ones is not enough.
    for (std::string line; std::getline(lines, line);)
        named = named || (line.find("Damaged file '" + ProfilePath() + "': ") != std::string::npos &&
                          line.find(c.key) != std::string::npos);
    EXPECT_TRUE(named) << log.Text();
}

// Each of the 14 keys meets each of the 3 kinds of damage, 42 tests in all, with names such as
// GlobalScore_zero_byte.
INSTANTIATE_TEST_SUITE_P(EveryKey, PlayerKeyTest,
                         ::testing::Combine(::testing::ValuesIn(KEYS), ::testing::ValuesIn(DAMAGES)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyCase, Damage>>& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).key) + "_" + std::get<1>(info.param).name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// A completed game has no level under way: whatever the profile says of one is mended, and said.
TEST_F(PlayerTest, ACompletedGamesLevelValuesAreMendedAndLogged)
{
    {
        auto player = LoadPlayer();
        while (!player->IsGameCompleted())
        {
            while (!player->IsLastSublevel())
                player->NextSublevel();
            player->SetMustPlayMinigame();
            player->CompleteLevel();
        }
    }
    std::string text = ReadFile(ProfilePath());
    // Each of the three values would be plausible for a level under way. They are wrong only
    // because the level number is past the last level, so they have to be judged against it and
    // not one by one.
    text = Replace(text, "LevelNumSublevel = 1", "LevelNumSublevel = 3");
    text = Replace(text, "LevelMustPlayMinigame = 0", "LevelMustPlayMinigame = 1");
    text = Replace(text, "LevelComboScoresForSublevels = ", "LevelComboScoresForSublevels = 5");
    WriteFile(ProfilePath(), text);
    const TestLog log(Root() + "/test.log");
    auto player = LoadPlayer();
    EXPECT_TRUE(player->IsGameCompleted());
    EXPECT_EQ(player->GetLevelNumSublevel(), 1);
    EXPECT_FALSE(player->GetLevelMustPlayMinigame());
    EXPECT_TRUE(Exists(BadCopyPath()));
    // All three must be reported, so mending one value must not end the search for the others.
    for (const char* key : {"LevelNumSublevel", "LevelMustPlayMinigame", "LevelComboScoresForSublevels"})
        EXPECT_TRUE(log.Holds(std::string("': ") + key)) << key << "\n" << log.Text();
}
} // namespace
