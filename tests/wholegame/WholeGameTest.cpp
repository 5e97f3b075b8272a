// The whole game from a fresh profile to its end, as a player plays it: the
// main menu, a new game, level 1's story read page by page, every sublevel of
// every level played by the board's hints with the mouse, each bonus game by
// clicks on its pieces and each minigame by swapping strips, back to the menu
// between levels, then the final story, the congratulations and the high
// scores. After every level the profile on disk holds the level, the records,
// the ideas and the trophies. The program quits and starts again twice on the
// way, between two sublevels and in a minigame, and play goes on where it
// stopped. Headless, at a fixed frame step, without drawing.
#include <algorithm>
#include <vector>

#include "framework/Config.h"
#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/HighScoresWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/GamePlayer.h"
#include "tests/support/GameWorld.h"

namespace
{
// What the player has made so far, as the test counts it from each sublevel's results.
struct Progress
{
    int level = 1;
    int sublevel = 1;
    bool minigameDue = false;
    int globalScore = 0;
    int maxSublevelScore = -1;
    int maxCombo = -1;
    int maxIdeaQuality = -1;
    int minSublevelTime = -1;
    std::vector<int> ideaRatings; // one per finished level
    bool trophies[TROPHY_NUM_TYPES] = {};

    // The sublevel just played, as the statistics showed it.
    void AddSublevel(const Player& player)
    {
        globalScore += player.GetLastSublevelScore();
        maxSublevelScore = std::max(maxSublevelScore, player.GetLastSublevelScore());
        maxCombo = std::max(maxCombo, player.GetLastSublevelMaxCombo());
        maxIdeaQuality = std::max(maxIdeaQuality, static_cast<int>(player.GetLastSublevelIdeaQuality()));
        const int time = player.GetLastSublevelTime();
        minSublevelTime = minSublevelTime < 0 ? time : std::min(minSublevelTime, time);
    }
};

class WholeGameTest : public GameWorld, protected GamePlayer
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        Load(12345);
    }

    // The loader's work, as at every start; the boards follow the seed.
    void Load(unsigned seed)
    {
        SeedRandom(seed);
        QuilloryLoader loader;
        loader.Load();
        EngineTesting::SetDrawing(false);
        ASSERT_EQ(WND_MAIN_MENU, Top());
    }
    // The program quits where it stands and starts again on the same profile.
    void QuitAndStartAgain(unsigned seed)
    {
        Restart();
        Load(seed);
    }

    // The profile on disk holds the progress, the records, the ideas and the trophies; so does
    // the player the game keeps.
    void ExpectSaved(const Progress& expected)
    {
        Config profile(true);
        ASSERT_TRUE(profile.Load(ProfileDir() + "profile"));
        EXPECT_EQ(expected.level, profile.GetInt("GlobalNumLevel"));
        EXPECT_EQ(expected.sublevel, profile.GetInt("LevelNumSublevel"));
        EXPECT_EQ(expected.minigameDue, profile.GetBool("LevelMustPlayMinigame"));
        EXPECT_EQ(expected.globalScore, profile.GetInt("GlobalScore"));
        EXPECT_EQ(expected.globalScore, profile.GetInt("MaxGlobalScore"));
        EXPECT_EQ(expected.maxSublevelScore, profile.GetInt("MaxSublevelScore"));
        EXPECT_EQ(expected.maxCombo, profile.GetInt("MaxCombo"));
        EXPECT_EQ(expected.maxIdeaQuality, profile.GetInt("MaxIdeaQuality"));
        EXPECT_EQ(expected.minSublevelTime, profile.GetInt("MinSublevelTime"));
        std::vector<int> ratings;
        ParseIntList(profile.GetString("GlobalIdeaRatingsForLevels"), ratings);
        EXPECT_EQ(expected.ideaRatings, ratings);
        std::vector<int> trophies;
        ParseIntList(profile.GetString("TrophyGained"), trophies);
        ASSERT_EQ(size_t(TROPHY_NUM_TYPES), trophies.size());
        for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
            EXPECT_EQ(ThePlayer().IsTrophyGained(t), trophies[t] != 0) << "trophy " << t;

        const Player& player = ThePlayer();
        EXPECT_EQ(expected.level, player.GetGlobalNumLevel());
        EXPECT_EQ(expected.sublevel, player.GetLevelNumSublevel());
        EXPECT_EQ(expected.globalScore, player.GetGlobalScore());
        EXPECT_EQ(expected.minSublevelTime, player.GetMinSublevelTime());
        for (int level = 1; level <= int(expected.ideaRatings.size()); ++level)
            EXPECT_EQ(expected.ideaRatings[level - 1], player.GetGlobalIdeaRatingForLevel(level));
    }
    // Trophies once gained stay gained, also on disk after a new start.
    void ExpectTrophiesKept(Progress& progress)
    {
        for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
        {
            EXPECT_TRUE(!progress.trophies[t] || ThePlayer().IsTrophyGained(t)) << "trophy " << t;
            progress.trophies[t] = ThePlayer().IsTrophyGained(t);
        }
    }

    // One sublevel played to its end; the progress counts it.
    void PlaySublevelOf(Progress& progress)
    {
        ASSERT_EQ(progress.sublevel, ThePlayer().GetLevelNumSublevel());
        ASSERT_TRUE(PlaySublevel()) << GetStuck() << " after " << GetTurns() << " turns; level state "
                                    << Screen()->GetLevelState() << ", top window " << Top();
        EXPECT_GT(GetCaught(), 0) << "bonus pieces caught by clicks";
        progress.AddSublevel(ThePlayer());
        EXPECT_EQ(progress.globalScore, ThePlayer().GetGlobalScore());
        if (ThePlayer().GetLevelMustPlayMinigame())
            progress.minigameDue = true;
        else
            ++progress.sublevel;
    }

    // The minigame that ends the level, from its idea to Ok; back on the main menu the next
    // level waits.
    void PlayMinigameOf(Progress& progress, bool ideaExpected)
    {
        bool ideaShown = false;
        ASSERT_TRUE(UntilMinigamePlays(&ideaShown));
        EXPECT_EQ(ideaExpected, ideaShown) << "the level's idea opens over a fresh minigame only";
        const int rating = ThePlayer().GetCurLevelIdeaRating();
        ASSERT_GT(SolveMinigameAndLeave(), 0);
        progress.ideaRatings.push_back(rating);
        ++progress.level;
        progress.sublevel = 1;
        progress.minigameDue = false;
    }

    // Play on the menu with a game under way, Yes to going on: play resumes at once.
    static void ContinueFromMenu()
    {
        ASSERT_TRUE(UntilMenuActive());
        EXPECT_TRUE(Menu()->GetPlayButton()->IsVisible());
        ClickPlay();
        ASSERT_TRUE(UntilTop(WND_CONTINUE_LAST_GAME));
        GameInput::TapKey(HGEK_ENTER);
    }

    // The ending: the final story read to its end, the congratulations, the high scores.
    void PassTheEnding(const Progress& progress)
    {
        ASSERT_TRUE(UntilTop(WND_STORY));
        auto* story = static_cast<StoryWnd*>(g_gui->GetWindow(WND_STORY));
        EXPECT_EQ(ThePlayer().GetNumLevels() + 1, story->GetLevel()) << "the final story";
        EXPECT_FALSE(story->GetImages().empty());
        ASSERT_TRUE(GameInput::FramesUntil(
            [] {
                if (Top() == WND_STORY)
                    PassStoryPage(true);
                return Top() == WND_CONGRATULATIONS;
            },
            60 * SECOND));
        ASSERT_TRUE(UntilTop(WND_HIGH_SCORES, 30 * SECOND));
        auto* scores = static_cast<HighScoresWnd*>(g_gui->GetWindow(WND_HIGH_SCORES));
        EXPECT_EQ(IntToString(progress.globalScore), scores->GetMaxGlobalScoreText()->GetText());
        EXPECT_EQ(IntToString(progress.maxSublevelScore), scores->GetMaxSublevelScoreText()->GetText());
        EXPECT_EQ(FormatTime(progress.minSublevelTime), scores->GetMinSublevelTimeText()->GetText());
        GameInput::ClickAt(scores->GetOkButton()->GetPos());
        ASSERT_TRUE(UntilTop(WND_MAIN_MENU));
        // Play on a finished game offers a new one.
        ClickPlay();
        EXPECT_TRUE(UntilTop(WND_START_NEW_GAME));
    }
};

TEST_F(WholeGameTest, EveryLevelFromAFreshProfileToTheFinalStory)
{
    const int numLevels = ThePlayer().GetNumLevels();
    ASSERT_GT(numLevels, 6);
    ASSERT_TRUE(ThePlayer().IsNewGame());
    // The program starts again after this level's second sublevel, and in that one's minigame.
    const int quitBetweenSublevels = 4;
    const int quitInMinigame = numLevels - 3;
    Progress progress;
    ASSERT_TRUE(PressPlay(true)) << "a new game opens with level 1's story";
    for (int level = 1; level <= numLevels; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_EQ(level, ThePlayer().GetGlobalNumLevel());
        EXPECT_TRUE(ThePlayer().IsStoryShown(level));
        const int sublevels = ThePlayer().GetCurLevelProps().NumSublevels;
        const int scoreBefore = progress.globalScore;
        for (int sublevel = 1; sublevel <= sublevels; ++sublevel)
        {
            SCOPED_TRACE(testing::Message() << "sublevel " << sublevel);
            PlaySublevelOf(progress);
            if (level == quitBetweenSublevels && sublevel == 2)
            {
                ASSERT_TRUE(UntilTop(WND_LEVEL_BEGIN));
                ExpectSaved(progress);
                QuitAndStartAgain(777);
                ExpectSaved(progress);
                ExpectTrophiesKept(progress);
                ContinueFromMenu();
                ASSERT_TRUE(UntilTop(WND_LEVEL_BEGIN, 20 * SECOND)) << "the level's story is not told again";
                EXPECT_EQ(3, ThePlayer().GetLevelNumSublevel());
            }
        }
        ASSERT_TRUE(ThePlayer().GetLevelMustPlayMinigame());
        const bool resumed = level == quitInMinigame;
        if (resumed)
        {
            bool ideaShown = false;
            ASSERT_TRUE(UntilMinigamePlays(&ideaShown));
            ExpectSaved(progress);
            QuitAndStartAgain(999);
            ExpectSaved(progress);
            ContinueFromMenu();
        }
        PlayMinigameOf(progress, !resumed);
        ExpectSaved(progress);
        ExpectTrophiesKept(progress);
        // The score trophies come as the shown score passes their marks.
        EXPECT_TRUE(scoreBefore < g_gameLogic->GetConfig().Trophy500kScore ||
                    ThePlayer().IsTrophyGained(TROPHY_SCORE_500K));
        EXPECT_TRUE(scoreBefore < g_gameLogic->GetConfig().Trophy1000kScore ||
                    ThePlayer().IsTrophyGained(TROPHY_SCORE_1000K));
        if (level == numLevels)
            break;
        ASSERT_EQ(WND_MAIN_MENU, Top()) << "back to the menu between levels";
        EXPECT_TRUE(Menu()->GetPlayNextButton()->IsVisible());
        ASSERT_TRUE(PressPlay(true)) << "Play next tells the next level's story";
    }
    EXPECT_TRUE(ThePlayer().IsGameCompleted());
    PassTheEnding(progress);
    ExpectSaved(progress);
}
} // namespace
