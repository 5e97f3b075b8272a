// A level played the way a player plays it, from Play on the main menu: the
// board's own hint picks each turn, the mouse grabs the ring, drags it round and
// lets go, sublevel after sublevel through the pop-ups and the statistics (with
// a pause in the game menu on the way), then the level's minigame solved by
// clicking strips, back to the menu whose Play next goes on at the next level;
// from there the game menu leads back to the main menu, whose Play asks to
// continue, and then to start a new game; at a fixed frame step, headless and
// without drawing, on the loose data and on the packed data.
#include "GameFieldWndWorld.h"
#include "screens/Button.h"
#include "screens/ContinueLastGameWnd.h"
#include "screens/GameMenuWnd.h"
#include "screens/MainMenuWnd.h"

namespace
{
// Played on the loose data and on the packed data, as the game ships.
class GameFieldWndPlayTest : public GameFieldWndWorld, public ::testing::WithParamInterface<const char*>
{
protected:
    const char* DataFolder() const override { return GetParam(); }

    // Play starts from the main menu, by the test's own click.
    void StartPlay() override {}

    GameMenuWnd* GameMenu() const { return static_cast<GameMenuWnd*>(g_gui->GetWindow(WND_GAME_MENU)); }
    bool Playing() const
    {
        return screen->GetLevelState() == GameFieldWnd::STATE_PLAYING && g_gui->GetTopWindowId() == WND_GAME_FIELD;
    }

    // Escape opens the game menu, under which play stands still; Enter (Back) returns to it.
    void PauseAndGoOn()
    {
        ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 20 * SECOND));
        TapKey(HGEK_ESCAPE);
        ASSERT_TRUE(UntilTop(WND_GAME_MENU, SECOND));
        const float playTime = screen->GetElapsedTime();
        Frames(SECOND);
        EXPECT_EQ(playTime, screen->GetElapsedTime()) << "the sublevel's time stands still";
        TapKey(HGEK_ENTER);
        ASSERT_TRUE(FramesUntil([this] { return Playing(); }, SECOND));
        Frames(2);
        EXPECT_GT(screen->GetElapsedTime(), playTime);
    }

    // The game menu's button, then its Main menu: the screen fades out to the main menu.
    void LeaveForMainMenu()
    {
        ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 20 * SECOND));
        const Vector2 menu = g_gui->GetConfig().GetSection("GameFieldWnd").GetVector2("BtnGameMenuPos");
        ClickAt(menu.x, menu.y);
        ASSERT_TRUE(UntilTop(WND_GAME_MENU, SECOND));
        const Vector2 mainMenu = GameMenu()->GetMainMenuButton()->GetPos();
        ClickAt(mainMenu.x, mainMenu.y);
        EXPECT_EQ(GameMenuWnd::STATE_TO_MAIN_MENU, GameMenu()->GetState());
        ASSERT_TRUE(UntilTop(WND_MAIN_MENU));
    }

    // Play on the main menu with a game under way asks first; the question's answer by key.
    void PlayAndAnswer(int question, int key)
    {
        ASSERT_TRUE(UntilMenuActive());
        ClickPlay();
        ASSERT_TRUE(UntilTop(question));
        TapKey(key);
    }

    // The minigame after the last statistics: its idea closed, strips put in place by clicks,
    // then Ok; the menu turns its planet on to the next level.
    void PlayMinigame()
    {
        bool ideaShown = false;
        ASSERT_TRUE(UntilMinigamePlays(&ideaShown));
        EXPECT_TRUE(ideaShown) << "the level's idea opens over the fresh minigame";
        const int level = ThePlayer().GetGlobalNumLevel();
        EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame()) << "the level completes with Ok";
        EXPECT_GT(SolveMinigameAndLeave(), 0);
        ASSERT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
        EXPECT_TRUE(Menu()->IsPlanetTurning());
        EXPECT_TRUE(Menu()->GetPlayNextButton()->IsVisible());
        EXPECT_EQ(level + 1, ThePlayer().GetGlobalNumLevel());
        EXPECT_EQ(1, ThePlayer().GetLevelNumSublevel());
        EXPECT_FALSE(ThePlayer().GetLevelMustPlayMinigame());
        EXPECT_NO_THROW(ThePlayer().GetGlobalIdeaRatingForLevel(level));
        Config profile(true);
        ASSERT_TRUE(profile.Load(ProfileDir() + "profile"));
        EXPECT_EQ(level + 1, profile.GetInt("GlobalNumLevel"));
        EXPECT_FALSE(profile.GetBool("LevelMustPlayMinigame"));
    }
};

TEST_P(GameFieldWndPlayTest, ALevelIsPlayedByMouseSublevelAfterSublevel)
{
    ASSERT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
    ASSERT_TRUE(PressPlay());
    EXPECT_EQ(1, ThePlayer().GetGlobalNumLevel());
    const int sublevels = ThePlayer().GetCurLevelProps().NumSublevels;
    int globalScore = ThePlayer().GetGlobalScore();
    for (int sublevel = 1; sublevel <= sublevels; ++sublevel)
    {
        SCOPED_TRACE(testing::Message() << "sublevel " << sublevel);
        ASSERT_EQ(sublevel, ThePlayer().GetLevelNumSublevel());
        if (sublevel == 1)
            PauseAndGoOn();
        ASSERT_GE(PlayToGoal(300), 0);
        ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 30 * SECOND));
        EXPECT_GT(PlayBonusGame(), 0) << "bonus pieces caught by clicks";
        ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME_COMPLETE, 30 * SECOND))
            << "level state " << screen->GetLevelState() << ", top window " << g_gui->GetTopWindowId();
        EXPECT_GE(screen->GetWorld().GetStats().GetTargetBlown(), ThePlayer().GetCurLevelProps().MaxNumBlownFishkas);
        EXPECT_EQ(screen->GetWorld().GetStats().GetTargetScore(), ThePlayer().GetLastSublevelScore());
        globalScore += ThePlayer().GetLastSublevelScore();
        EXPECT_EQ(globalScore, ThePlayer().GetGlobalScore());
        EXPECT_GT(ThePlayer().GetLastSublevelTime(), 0);
        EXPECT_GE(ThePlayer().GetMaxSublevelScore(), ThePlayer().GetLastSublevelScore());
        EXPECT_EQ(globalScore, ThePlayer().GetMaxGlobalScore());
        ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() != WND_BONUS_GAME1_COMPLETE; }, 10 * SECOND));
        ASSERT_TRUE(PassStatistics());
    }
    EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame());
    EXPECT_NE(WND_GAME_FIELD, g_gui->GetTopWindowId());
    PlayMinigame();
    ASSERT_TRUE(PressPlay());
    EXPECT_EQ(2, ThePlayer().GetGlobalNumLevel());
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());

    // Back to the main menu mid-level; Play asks, and Yes goes on with level 2.
    LeaveForMainMenu();
    PlayAndAnswer(WND_CONTINUE_LAST_GAME, HGEK_ENTER);
    ASSERT_TRUE(UntilTop(WND_LEVEL_BEGIN, 20 * SECOND));
    EXPECT_EQ(2, ThePlayer().GetGlobalNumLevel());

    // Once more, but No to going on and Yes to a new game: the progress starts over.
    LeaveForMainMenu();
    PlayAndAnswer(WND_CONTINUE_LAST_GAME, HGEK_ESCAPE);
    ASSERT_TRUE(UntilTop(WND_START_NEW_GAME));
    EXPECT_EQ(2, ThePlayer().GetGlobalNumLevel()) << "nothing lost yet";
    TapKey(HGEK_ENTER);
    ASSERT_TRUE(UntilPlayPastTheStory()) << "a new game tells level 1's story again";
    EXPECT_EQ(1, ThePlayer().GetGlobalNumLevel());
    EXPECT_EQ(0, ThePlayer().GetGlobalScore());
    EXPECT_EQ(globalScore, ThePlayer().GetMaxGlobalScore()) << "records are kept";
}

INSTANTIATE_TEST_SUITE_P(Data, GameFieldWndPlayTest, ::testing::Values(GAME_DATA_DIR, GAME_PACKED_DATA_DIR),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == GAME_DATA_DIR ? "loose" : "packed";
                         });
} // namespace
