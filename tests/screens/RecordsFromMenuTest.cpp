// The story and the records as a player reaches them, in the whole loaded game:
// from the main menu of a player with four finished levels every records window
// opens by its button with that player's values and closes by Ok and by Escape,
// an idea opens from the ideas and closes back to them; a new game tells level
// 1's story once, before its first sublevel, and not at the next start; a
// level's idea opens over its fresh minigame, or over the menu after it.
#include "RecordsWorld.h"
#include "tests/support/MainMenuStart.h"
#include "tests/support/MinigameClicks.h"
#include "tests/support/PlayerProgress.h"

#include "framework/Config.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/GameFieldWnd.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameWnd.h"
#include "screens/QuilloryLoader.h"

namespace
{
constexpr int SECOND = 8; // frames at the fixed step

class RecordsFromMenuTest : public RecordsWorld
{
protected:
    // Loads the game as a start does; the menu opens and takes input.
    void Load()
    {
        m_loader.Load();
        menu = Window<MainMenuWnd>(WND_MAIN_MENU);
        ASSERT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
        ASSERT_TRUE(UntilMenuActive());
    }
    bool UntilMenuActive()
    {
        return FramesUntil([this] { return menu->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 100);
    }
    static Vector2 MenuPos(const char* key) { return Section("MainMenu").GetVector2(key); }
    // The window's button on the menu, then the frames until the window takes input.
    static bool OpenFromMenu(const char* buttonKey, int id)
    {
        ClickAt(MenuPos(buttonKey));
        return g_gui->GetTopWindowId() == id && UntilShown(id);
    }

    // Loads the game and leaves the menu for play, as Play does once the story is over.
    void LoadIntoPlay()
    {
        m_loader.Load();
        StartGameFromMenu();
        minigame = Window<MinigameWnd>(WND_MINIGAME);
    }
    bool UntilPlaying()
    {
        return FramesUntil([this] { return minigame->GetState() == MinigameWnd::STATE_PLAYING; }, 10 * SECOND);
    }

    MainMenuWnd* menu = nullptr;
    MinigameWnd* minigame = nullptr;

private:
    QuilloryLoader m_loader;
};

TEST_F(RecordsFromMenuTest, EveryRecordsWindowShowsThePlayersValuesAndClosesByOkAndEscape)
{
    StartWithProfile(PLAYED_PROFILE);
    Load();
    const struct
    {
        const char* button;
        int id;
        const char* section;
        std::function<void()> check;
    } windows[] = {
        {"BtnHighScoresPos", WND_HIGH_SCORES, "HighScoresWnd",
         [] {
             auto* wnd = Window<HighScoresWnd>(WND_HIGH_SCORES);
             EXPECT_EQ("123456", wnd->GetMaxGlobalScoreText()->GetText());
             EXPECT_EQ("7890", wnd->GetMaxSublevelScoreText()->GetText());
             EXPECT_EQ("9", wnd->GetMaxComboText()->GetText());
             EXPECT_EQ("1:15", wnd->GetMinSublevelTimeText()->GetText());
             EXPECT_NE(nullptr, dynamic_cast<StaticSpriteObj*>(wnd->GetIdeaQualityObj()));
         }},
        {"BtnTrophiesPos", WND_TROPHIES, "TrophiesWnd",
         [] {
             auto* wnd = Window<TrophiesWnd>(WND_TROPHIES);
             for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
             {
                 EXPECT_EQ(t == 0 || t == 2 || t == 6, wnd->GetTrophyPicture(t) != nullptr) << t;
             }
         }},
        {"BtnIdeasPos", WND_IDEAS, "IdeasWnd",
         [] { EXPECT_EQ(4u, Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons().size()); }},
    };
    for (const auto& w : windows)
        for (bool byOk : {true, false})
        {
            SCOPED_TRACE(std::string(w.section) + (byOk ? " by Ok" : " by Escape"));
            ASSERT_TRUE(OpenFromMenu(w.button, w.id));
            w.check();
            if (byOk)
                ClickAt(Section(w.section).GetVector2("BtnOkPos"));
            else
                TapKey(HGEK_ESCAPE);
            ASSERT_TRUE(UntilClosed(w.id));
            EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
            EXPECT_EQ(MainMenuWnd::STATE_ACTIVE, menu->GetMenuState());
        }

    // An idea from the ideas, and back to them.
    ASSERT_TRUE(OpenFromMenu("BtnIdeasPos", WND_IDEAS));
    ClickAt(Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons()[1]->GetPos());
    ASSERT_EQ(WND_IDEA_INFO, g_gui->GetTopWindowId());
    EXPECT_EQ(Texture("gfx/ideas/idea2_c.png"), TextureOf(Window<IdeaInfoWnd>(WND_IDEA_INFO)->GetIdeaImage()));
    ASSERT_TRUE(UntilShown(WND_IDEA_INFO));
    ClickAt(Section("IdeaInfoWnd").GetVector2("BtnOkPos"));
    ASSERT_TRUE(UntilClosed(WND_IDEA_INFO));
    EXPECT_EQ(WND_IDEAS, g_gui->GetTopWindowId());
    ASSERT_TRUE(UntilShown(WND_IDEAS));
    TapKey(HGEK_ESCAPE);
    ASSERT_TRUE(UntilClosed(WND_IDEAS));
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
}

TEST_F(RecordsFromMenuTest, ANewGameTellsLevelOnesStoryOnceBeforeItsFirstSublevel)
{
    Load();
    ASSERT_TRUE(ThePlayer().IsNewGame());
    auto* story = Window<StoryWnd>(WND_STORY);
    ClickAt(MenuPos("BtnStartGamePos"));
    ASSERT_EQ(WND_STORY, g_gui->GetTopWindowId());
    EXPECT_EQ(1, story->GetLevel());
    ASSERT_EQ(3u, story->GetImages().size());
    ASSERT_TRUE(UntilShown(WND_STORY));
    for (int page = 0; page < 3; ++page)
    {
        TapKey(HGEK_ENTER);
        FramesUntil([story] { return story->GetImagePhase() == StoryWnd::PHASE_SHOWN; }, 20);
    }
    // The last page's Next fades the screen out with the music; the menu then starts play.
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_GAME_FIELD; }, 100));
    const auto* field = Window<GameFieldWnd>(WND_GAME_FIELD);
    EXPECT_EQ(GameFieldWnd::STATE_START, field->GetLevelState());
    Config profile(true);
    ASSERT_TRUE(profile.Load(ProfileDir() + "profile"));
    EXPECT_EQ(1, profile.GetInt("MaxStoryShownLevel"));

    // Back on the menu, as the game menu leaves play: the next start skips the story.
    g_gui->PopWindow(WND_GAME_FIELD);
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
    ASSERT_TRUE(UntilMenuActive());
    ASSERT_TRUE(ThePlayer().IsNewGame());
    ClickAt(MenuPos("BtnStartGamePos"));
    EXPECT_EQ(WND_STORY, g_gui->GetTopWindowId());
    EXPECT_EQ(StoryWnd::STATE_CLOSING, story->GetStoryState());
    Frames(1);
    EXPECT_EQ(nullptr, story->GetCurImage());
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_GAME_FIELD; }, 100));
}

// The level's idea by the rating its combos earn: over the minigame as it opens afresh, or,
// with "IdeaInfoInMinigame" off, over the menu once the level is completed.
TEST_F(RecordsFromMenuTest, TheLevelsIdeaOpensOverAFreshMinigameOrOverTheMenuAfterIt)
{
    for (bool inMinigame : {true, false})
    {
        SCOPED_TRACE(inMinigame ? "in the minigame" : "over the menu");
        // Each round starts a game of its own, whose tuning goes with it.
        Tune().IdeaInfoInMinigame = inMinigame;
        // Combos of "ComboForInnovative" on every sublevel earn an A.
        while (ThePlayer().GetGlobalNumLevel() < 2)
            FinishLevel(ThePlayer());
        for (;; ThePlayer().NextSublevel())
        {
            ThePlayer().SetSublevelStats(60, 1000, g_gameLogic->GetConfig().ComboForInnovative);
            if (ThePlayer().IsLastSublevel())
                break;
        }
        ThePlayer().SetMustPlayMinigame();
        LoadIntoPlay();
        ASSERT_TRUE(UntilPlaying()) << "a resumed minigame opens without the idea";
        auto* idea = static_cast<IdeaInfoWnd*>(g_gui->GetWindow(WND_IDEA_INFO));
        const HTEXTURE ideaA = Texture("gfx/ideas/idea2_a.png");
        if (inMinigame)
        {
            g_gui->PopWindow(WND_MINIGAME);
            g_gui->PushWindow(WND_MINIGAME, false, false);
            Frames(1);
            ASSERT_EQ(WND_IDEA_INFO, g_gui->GetTopWindowId());
            EXPECT_EQ(ideaA, TextureOf(idea->GetIdeaImage()));
            ASSERT_TRUE(MinigameClicks::CloseIdeaInfo());
            ASSERT_TRUE(UntilPlaying());
        }
        MinigameClicks(minigame).Solve();
        ASSERT_TRUE(FramesUntil([this] { return minigame->GetState() == MinigameWnd::STATE_COMPLETE; }, 10 * SECOND));
        ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MINIGAME; }, 10 * SECOND));
        ClickAt(g_gui->GetConfig().GetSection("MinigameWnd").GetVector2("BtnOkPos"));
        ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() != WND_MINIGAME; }, 10 * SECOND));
        EXPECT_EQ(LEVEL_A, ThePlayer().GetGlobalIdeaRatingForLevel(2));
        if (!inMinigame)
        {
            ASSERT_EQ(WND_IDEA_INFO, g_gui->GetTopWindowId());
            EXPECT_EQ(ideaA, TextureOf(idea->GetIdeaImage()));
        }
        else
        {
            EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RecordsFromMenuTest, LooksOverTheMenu)
{
    StartWithProfile(WithValue(PLAYED_PROFILE, "MaxStoryShownLevel", "4"));
    Load();
    const struct
    {
        const char* button;
        int id;
        const char* shot;
    } windows[] = {
        {"BtnHighScoresPos", WND_HIGH_SCORES, "records_high_scores"},
        {"BtnTrophiesPos", WND_TROPHIES, "records_trophies"},
        {"BtnIdeasPos", WND_IDEAS, "records_ideas"},
    };
    for (const auto& w : windows)
    {
        ASSERT_TRUE(OpenFromMenu(w.button, w.id));
        Shot(w.shot);
        TapKey(HGEK_ESCAPE);
        ASSERT_TRUE(UntilClosed(w.id));
    }
    ASSERT_TRUE(OpenFromMenu("BtnIdeasPos", WND_IDEAS));
    // Levels 1 to 3 of the profile were rated A, C and B.
    const struct
    {
        int button;
        const char* shot;
    } ideas[] = {{0, "records_idea"}, {1, "records_idea_c"}, {2, "records_idea_b"}};
    for (const auto& idea : ideas)
    {
        ClickAt(Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons()[idea.button]->GetPos());
        ASSERT_TRUE(UntilShown(WND_IDEA_INFO));
        Shot(idea.shot);
        TapKey(HGEK_ESCAPE);
        ASSERT_TRUE(UntilClosed(WND_IDEA_INFO));
    }
    TapKey(HGEK_ESCAPE);
    ASSERT_TRUE(UntilClosed(WND_IDEAS));

    // Level 5's story, told once the player chooses to go on.
    ClickAt(MenuPos("BtnStartGamePos"));
    ASSERT_TRUE(UntilShown(WND_CONTINUE_LAST_GAME));
    TapKey(HGEK_ENTER);
    ASSERT_TRUE(UntilShown(WND_STORY));
    Shot("story_page");
}
} // namespace
