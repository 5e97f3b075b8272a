// A level played the way a player plays it, from Play on the main menu: the
// board's own hint picks each turn, the mouse grabs the ring, drags it round and
// lets go, sublevel after sublevel through the pop-ups and the statistics (with
// a pause in the game menu on the way), then the level's minigame solved by
// clicking strips, back to the menu whose Play next goes on at the next level;
// from there the game menu leads back to the main menu, whose Play asks to
// continue, and then to start a new game; at a fixed frame step, headless and
// without drawing, on the loose data and on the packed data.
#include "GameFieldWndWorld.h"
#include "MinigameClicks.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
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

    MainMenuWnd* Menu() const { return static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU)); }

    // The menu's Play (or Play next: they share one place) once it takes clicks; the story,
    // where there is one, skipped with Escape; true once the sublevel begins.
    bool PressPlay()
    {
        if (!FramesUntil([this] { return Menu()->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 10 * SECOND))
            return false;
        const Vector2 play = g_gui->GetConfig().GetSection("MainMenu").GetVector2("BtnStartGamePos");
        ClickAt(play.x, play.y);
        return UntilPlayPastTheStory();
    }

    // Skips a story on the way (Escape is its Skip) until the level's caption shows.
    static bool UntilPlayPastTheStory()
    {
        for (int i = 0; i < 20 * SECOND && g_gui->GetTopWindowId() != WND_LEVEL_BEGIN; ++i)
        {
            if (g_gui->GetTopWindowId() == WND_STORY && i % 30 == 0)
            {
                EngineTesting::Key(HGEK_ESCAPE, true, HGEK_ESCAPE);
                Frames(1);
                EngineTesting::Key(HGEK_ESCAPE, false);
            }
            Frames(1);
        }
        return g_gui->GetTopWindowId() == WND_LEVEL_BEGIN;
    }

    // A key tapped for a frame.
    static void Tap(int key)
    {
        EngineTesting::Key(key, true, key);
        Frames(1);
        EngineTesting::Key(key, false);
        Frames(1);
    }
    static bool UntilTop(int id, int limit = 10 * SECOND)
    {
        return FramesUntil([id] { return g_gui->GetTopWindowId() == id && g_gui->GetTopWindow()->IsShown(); }, limit);
    }
    GameMenuWnd* GameMenu() const { return static_cast<GameMenuWnd*>(g_gui->GetWindow(WND_GAME_MENU)); }
    bool Playing() const
    {
        return screen->GetLevelState() == GameFieldWnd::STATE_PLAYING && g_gui->GetTopWindowId() == WND_GAME_FIELD;
    }

    // Escape opens the game menu, under which play stands still; Enter (Back) returns to it.
    void PauseAndGoOn()
    {
        ASSERT_TRUE(FramesUntil([this] { return Playing(); }, 20 * SECOND));
        Tap(HGEK_ESCAPE);
        ASSERT_TRUE(UntilTop(WND_GAME_MENU, SECOND));
        const float playTime = screen->GetElapsedTime();
        Frames(SECOND);
        EXPECT_EQ(playTime, screen->GetElapsedTime()) << "the sublevel's time stands still";
        Tap(HGEK_ENTER);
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
        ASSERT_TRUE(FramesUntil([this] { return Menu()->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 10 * SECOND));
        const Vector2 play = g_gui->GetConfig().GetSection("MainMenu").GetVector2("BtnStartGamePos");
        ClickAt(play.x, play.y);
        ASSERT_TRUE(UntilTop(question));
        Tap(key);
    }

    bool GoalReached() const { return screen->GetLevelState() >= GameFieldWnd::STATE_GOAL_REACHED; }

    // One hinted turn by the mouse, waiting for its group to blow; false when none worked.
    bool PlayHintedTurn()
    {
        if (!PlayHintByMouse())
            return false;
        FramesUntil([this] { return !TheField().IsIdle(); }, SECOND / 2);
        return true;
    }

    // Turns until the goal; the number of turns, or -1 when play got stuck.
    int PlayToGoal(int maxTurns)
    {
        for (int turn = 0; turn < maxTurns; ++turn)
        {
            const bool ready = FramesUntil(
                [this] {
                    return GoalReached() ||
                           (screen->GetLevelState() == GameFieldWnd::STATE_PLAYING &&
                            screen->GetWorld().AreAllFishkasIdle() && g_gui->GetTopWindowId() == WND_GAME_FIELD);
                },
                20 * SECOND);
            if (GoalReached())
                return turn;
            if (!ready || !PlayHintedTurn())
                return -1;
        }
        return -1;
    }

    // Clicks good flying bonus pieces until the bonus game is over; the number caught.
    int PlayBonusGame()
    {
        int clicks = 0;
        for (int i = 0; i < 120 * SECOND && screen->GetLevelState() == GameFieldWnd::STATE_BONUS_GAME; ++i)
        {
            if (BonusGame1Fishka* target = GoodFlyingBonusFishka())
            {
                MouseToPoint(target->GetPos());
                Frames(1);
                MouseButton(true);
                Frames(1);
                MouseButton(false);
                ++clicks;
            }
            Frames(1);
        }
        return screen->GetWorld().GetBonusGameField() ? screen->GetWorld().GetBonusGameField()->GetCaught() : clicks;
    }
    BonusGame1Fishka* GoodFlyingBonusFishka()
    {
        for (Obj* o : screen->GetObjContainer())
            if (auto* f = dynamic_cast<BonusGame1Fishka*>(o);
                f && f->IsAlive() && f->IsGood() && f->GetState() == BonusGame1Fishka::STATE_FLYING &&
                g_gameLogic->GetConfig().BonusGame1FieldBounds.Contains(f->GetPos()) && f->GetPos().x > 40.0f &&
                f->GetPos().x < 984.0f && f->GetPos().y > 40.0f && f->GetPos().y < 728.0f)
                return f;
        return nullptr;
    }

    // Ok on the statistics until they leave (the first Ok shows all, the second leaves).
    void PassStatistics()
    {
        for (int i = 0; i < 20 * SECOND && g_gui->GetTopWindowId() == WND_LEVEL_STATS; ++i)
        {
            if (i % 30 == 0)
            {
                EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
                Frames(1);
                EngineTesting::Key(HGEK_ENTER, false);
            }
            Frames(1);
        }
    }

    // The minigame after the last statistics: its idea closed, strips put in place by clicks,
    // then Ok; the menu turns its planet on to the next level.
    void PlayMinigame()
    {
        auto* minigame = static_cast<MinigameWnd*>(g_gui->GetWindow(WND_MINIGAME));
        ASSERT_TRUE(MinigameClicks::CloseIdeaInfo());
        ASSERT_TRUE(FramesUntil(
            [minigame] {
                return g_gui->GetTopWindowId() == WND_MINIGAME && minigame->GetState() == MinigameWnd::STATE_PLAYING;
            },
            10 * SECOND));
        const int level = ThePlayer().GetGlobalNumLevel();
        EXPECT_GT(MinigameClicks(minigame).Solve(), 0);
        ASSERT_TRUE(FramesUntil(
            [minigame] {
                return g_gui->GetTopWindowId() == WND_MINIGAME && minigame->GetState() == MinigameWnd::STATE_COMPLETE;
            },
            20 * SECOND));
        EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame()) << "the level completes with Ok";
        MinigameClicks::ClickAt(g_gui->GetConfig().GetSection("MinigameWnd").GetVector2("BtnOkPos"));
        ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MAIN_MENU; }, 10 * SECOND));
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
        PassStatistics();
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
    Tap(HGEK_ENTER);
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
