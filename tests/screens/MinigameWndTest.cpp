// The minigame screen in the loaded game at a fixed frame step, played by
// injected mouse clicks: play with the minigame pending opens it; strips are
// selected, dropped and swapped by clicks; its states from the opening fade to
// leaving for the main menu, and what reaches the profile; an options change with a strip
// selected; leaving mid-game clears the row; every level's pictures and models;
// screenshots of its looks.
#include "tests/support/GameWorld.h"
#include "tests/support/MainMenuStart.h"
#include "tests/support/MinigameClicks.h"
#include "tests/support/PlayerProgress.h"

#include "framework/AnimationsServer.h"
#include "framework/Config.h"
#include "framework/Helpers.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Minigame/MinigamePiece.h"
#include "screens/Button.h"
#include "screens/GameMenuWnd.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameTaskDisplayer.h"
#include "screens/MinigameWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/ThrownMessage.h"

namespace
{
constexpr int SECOND = 60;

class MinigameWndTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // Only the screenshots look at the frame.
        EngineTesting::SetDrawing(false);
        SeedRandom(4321);
    }

    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }
    // The model the screen's text plays.
    const AnimatedModel* TextModel() const { return wnd->GetText()->GetModel(0); }
    static const AnimatedModel* Model(const char* name) { return g_app->GetAnimatedModelsServer()->GetModel(name); }

    // Every sublevel of the level played, its minigame due.
    static void ReachMinigame(int level)
    {
        while (ThePlayer().GetGlobalNumLevel() < level)
            FinishLevel(ThePlayer());
        PassEverySublevel(ThePlayer());
    }
    // Loads the game as a start does and leaves the main menu for play.
    void Load()
    {
        m_loader.Load();
        StartGameFromMenu();
        wnd = static_cast<MinigameWnd*>(g_gui->GetWindow(WND_MINIGAME));
        clicks.emplace(wnd);
    }
    bool UntilPlaying()
    {
        return FramesUntil([this] { return wnd->GetState() == MinigameWnd::STATE_PLAYING; }, 5 * SECOND);
    }
    void Open(int level)
    {
        ReachMinigame(level);
        Load();
        ASSERT_EQ(WND_MINIGAME, g_gui->GetTopWindowId());
        ASSERT_TRUE(UntilPlaying());
    }

    int AliveStrips() const
    {
        int n = 0;
        for (Obj* o : wnd->GetObjContainer())
            if (auto* piece = dynamic_cast<MinigamePiece*>(o); piece && piece->IsAlive() && piece->GetField())
                ++n;
        return n;
    }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (unsigned slot = 0; slot < wnd->GetField().GetNumPieces(); ++slot)
            order.push_back(wnd->GetField().GetNumPiece(slot));
        return order;
    }
    // The channel the sound last played on; it changes with every play.
    static HCHANNEL Channel(const char* sound)
    {
        SoundsServer* sounds = g_app->GetSoundsServer();
        return sounds->GetChannel(sounds->LoadSound(sound));
    }
    MinigameWnd* wnd = nullptr;
    std::optional<MinigameClicks> clicks;

private:
    QuilloryLoader m_loader;
};

TEST_F(MinigameWndTest, PlayWithTheMinigamePendingOpensIt)
{
    ReachMinigame(2);
    // A new start reads the profile the last one wrote.
    RestartLogic();
    ASSERT_TRUE(ThePlayer().GetLevelMustPlayMinigame());
    Load();
    EXPECT_EQ(WND_MINIGAME, g_gui->GetTopWindowId());
    EXPECT_EQ(MinigameWnd::STATE_OPENING, wnd->GetState());
    EXPECT_FALSE(wnd->GetOkButton()->IsEnabled());
    ASSERT_TRUE(UntilPlaying());
    EXPECT_EQ(4u, wnd->GetField().GetNumPieces());
    EXPECT_EQ(4, AliveStrips());
    EXPECT_FALSE(wnd->GetField().IsSolved());
    ASSERT_NE(nullptr, wnd->GetText());
    EXPECT_EQ(Model("MinigameText"), TextModel()) << "the task";
}

// A key read late fails the build naming it, and what was made before is freed.
TEST_F(MinigameWndTest, ABrokenKeyFailsTheBuildNamingIt)
{
    HeadlessGame::LoadResources();
    ConfigSection& section = g_gui->GetConfig().GetSection("MinigameWnd");
    for (const char* key : {"BtnGameMenuPos", "BtnOkPos", "PersAnimPos", "PersAnimScale", "MinigameTextPos"})
    {
        const std::string kept = section.GetString(key);
        section.SetString("none", key);
        const std::string message = ThrownMessage([] { delete new MinigameWnd(); });
        EXPECT_NE(message.find(key), std::string::npos) << message;
        section.SetString(kept, key);
    }
}

TEST_F(MinigameWndTest, ClicksSelectDropAndSwapStrips)
{
    Open(3);
    const std::vector<int> shuffled = Order();
    const MinigameField& field = wnd->GetField();

    HCHANNEL check = Channel("ball_check.ogg");
    clicks->ClickSlot(0);
    ASSERT_NE(nullptr, wnd->GetSelection());
    EXPECT_EQ(0, wnd->GetSelectedSlot());
    EXPECT_NE(check, Channel("ball_check.ogg"));
    // The same strip cut from the highlighted picture, drawn exactly over it.
    MinigamePiece* strip = field.FindPieceAtSlot(0);
    EXPECT_EQ(strip->GetIndex(), wnd->GetSelection()->GetIndex());
    EXPECT_FLOAT_EQ(strip->GetDisplayPos().x, wnd->GetSelection()->GetDisplayPos().x);
    EXPECT_FLOAT_EQ(strip->GetDisplayPos().y, wnd->GetSelection()->GetDisplayPos().y);

    // The same strip again drops the selection without a swap.
    check = Channel("ball_check.ogg");
    const HCHANNEL fly = Channel("ball_fly.ogg");
    clicks->ClickSlot(0);
    EXPECT_EQ(nullptr, wnd->GetSelection());
    EXPECT_EQ(-1, wnd->GetSelectedSlot());
    EXPECT_NE(check, Channel("ball_check.ogg"));
    EXPECT_EQ(fly, Channel("ball_fly.ogg"));
    EXPECT_TRUE(field.IsIdle());

    clicks->ClickSlot(1);
    clicks->ClickSlot(3);
    EXPECT_EQ(MinigameField::SWAPPING, field.GetState());
    EXPECT_NE(fly, Channel("ball_fly.ogg"));
    EXPECT_EQ(nullptr, wnd->GetSelection());
    // Clicks while the strips fly select nothing, and the game menu waits.
    clicks->ClickSlot(2);
    EXPECT_EQ(nullptr, wnd->GetSelection());
    ClickAt(wnd->GetMenuButton()->GetPos());
    ASSERT_EQ(MinigameField::SWAPPING, field.GetState());
    EXPECT_EQ(WND_MINIGAME, g_gui->GetTopWindowId());
    ASSERT_TRUE(clicks->UntilLanded());
    std::vector<int> swapped = shuffled;
    std::swap(swapped[1], swapped[3]);
    EXPECT_EQ(swapped, Order());

    // Off the row nothing is hit.
    ClickAt(field.GetPosForPiecePos(0, ZERO_VECTOR) + Vector2(0.0f, 300.0f));
    EXPECT_EQ(nullptr, wnd->GetSelection());
}

TEST_F(MinigameWndTest, SolvedByClicksTheLevelCompletesAndTheMenuTurnsToTheNext)
{
    Open(1);
    EXPECT_EQ((std::vector<int>{1, 0}), Order());
    const MinigameTaskDisplayer* task = wnd->GetText();
    EXPECT_EQ(1, clicks->Solve());
    ASSERT_TRUE(FramesUntil([this] { return wnd->GetState() == MinigameWnd::STATE_COMPLETE; }, SECOND));
    EXPECT_EQ(WND_MINIGAME_COMPLETE, g_gui->GetTopWindowId());
    EXPECT_TRUE(wnd->GetOkButton()->IsEnabled());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MINIGAME; }, 10 * SECOND));
    EXPECT_NE(task, wnd->GetText()) << "the end text follows the praise";
    EXPECT_EQ(Model("MinigameEndText"), TextModel());
    // Nothing is completed before Ok.
    EXPECT_EQ(1, ThePlayer().GetGlobalNumLevel());
    EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame());

    ClickAt(g_gui->GetConfig().GetSection("MinigameWnd").GetVector2("BtnOkPos"));
    EXPECT_EQ(MinigameWnd::STATE_LEAVING, wnd->GetState());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MAIN_MENU; }, 10 * SECOND));
    EXPECT_EQ(2, ThePlayer().GetGlobalNumLevel());
    EXPECT_EQ(1, ThePlayer().GetLevelNumSublevel());
    EXPECT_FALSE(ThePlayer().GetLevelMustPlayMinigame());
    EXPECT_NO_THROW(ThePlayer().GetGlobalIdeaRatingForLevel(1));
    EXPECT_EQ(0, AliveStrips());
    Config profile(true);
    ASSERT_TRUE(profile.Load(ProfileDir() + "profile"));
    EXPECT_EQ(2, profile.GetInt("GlobalNumLevel"));
    EXPECT_FALSE(profile.GetBool("LevelMustPlayMinigame"));
    EXPECT_EQ(1u, [&] {
        std::vector<int> ratings;
        ParseIntList(profile.GetString("GlobalIdeaRatingsForLevels"), ratings);
        return ratings.size();
    }());
    // The menu turns its planet on to the next level, which Play next starts.
    const auto* menu = static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU));
    EXPECT_TRUE(menu->IsPlanetTurning());
    EXPECT_TRUE(menu->GetPlayNextButton()->IsVisible());
    EXPECT_FALSE(menu->GetPlayButton()->IsVisible());
}

TEST_F(MinigameWndTest, AnOptionsChangeKeepsTheHighlightAndLeavingMidGameClearsTheRow)
{
    Open(9);
    clicks->ClickSlot(5);
    ASSERT_NE(nullptr, wnd->GetSelection());
    ASSERT_NO_THROW(wnd->OnOptionsChanged());
    MinigamePiece* strip = wnd->GetField().FindPieceAtSlot(5);
    ASSERT_NE(nullptr, strip);
    EXPECT_FLOAT_EQ(strip->GetDisplayPos().y, wnd->GetSelection()->GetDisplayPos().y);

    // As the game menu's way to the main menu leaves it.
    g_gui->PopWindow(WND_MINIGAME);
    Frames(1);
    EXPECT_EQ(nullptr, wnd->GetSelection());
    EXPECT_EQ(0, AliveStrips());
    g_gui->PushWindow(WND_MINIGAME, false, false);
    // The level's idea opens over the fresh minigame at once, modal: the minigame waits under it.
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_IDEA_INFO && !g_gui->IsFading(); }, 5 * SECOND));
    Frames(SECOND / 2);
    EXPECT_EQ(MinigameWnd::STATE_OPENING, wnd->GetState());
    ASSERT_TRUE(MinigameClicks::CloseIdeaInfo());
    ASSERT_TRUE(UntilPlaying());
    EXPECT_EQ(32, AliveStrips());
    EXPECT_EQ(-1, wnd->GetSelectedSlot());
    EXPECT_FALSE(wnd->GetField().IsSolved());
}

TEST_F(MinigameWndTest, TheGameMenuPausesItAndItsMainMenuLeavesWithTheMinigameStillDue)
{
    Open(2);
    const std::vector<int> shuffled = Order();
    const Vector2 menu = wnd->GetMenuButton()->GetPos();
    ClickAt(menu);
    auto* gameMenu = static_cast<GameMenuWnd*>(g_gui->GetWindow(WND_GAME_MENU));
    ASSERT_EQ(WND_GAME_MENU, g_gui->GetTopWindowId());
    Frames(SECOND / 2);
    clicks->ClickSlot(0);
    EXPECT_EQ(-1, wnd->GetSelectedSlot()) << "the strips take no clicks under the menu";
    ClickAt(gameMenu->GetBackButton()->GetPos());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MINIGAME; }, SECOND));
    EXPECT_EQ(MinigameWnd::STATE_PLAYING, wnd->GetState());
    EXPECT_EQ(shuffled, Order());

    ClickAt(menu);
    ASSERT_EQ(WND_GAME_MENU, g_gui->GetTopWindowId());
    ASSERT_TRUE(FramesUntil([gameMenu] { return gameMenu->IsShown(); }, SECOND));
    ClickAt(gameMenu->GetMainMenuButton()->GetPos());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MAIN_MENU; }, 5 * SECOND));
    EXPECT_EQ(0, AliveStrips());
    EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame());
    EXPECT_EQ(2, ThePlayer().GetGlobalNumLevel());
}

TEST_F(MinigameWndTest, EveryLevelHasItsPicturesCharacterAndTexts)
{
    Load();
    for (const char* model : {"MinigamePersAnims", "MinigameText", "MinigameEndText"})
    {
        const AnimatedModel* m = g_app->GetAnimatedModelsServer()->GetModel(model);
        ASSERT_NE(nullptr, m) << model;
        EXPECT_NO_THROW(m->GetAnimation(ThePlayer().GetNumLevels() - 1)) << model;
    }
    // The strips are cut from a square of MINIGAME_TEX_SIZE.
    for (int level = 1; level <= ThePlayer().GetNumLevels(); ++level)
    {
        const LevelProps& props = ThePlayer().GetLevels().GetLevelProps(static_cast<uint32_t>(level));
        for (const std::string& path : {props.MinigamePicture, props.MinigameSelectPicture})
        {
            const HTEXTURE texture = g_app->GetSpritesServer()->GetTexture(path);
            EXPECT_EQ(512, m_hge->Texture_GetWidth(texture, true)) << path;
            EXPECT_EQ(512, m_hge->Texture_GetHeight(texture, true)) << path;
        }
    }
}

TEST_F(MinigameWndTest, ShuffledHalfSolvedAndCompleteLooks)
{
    Open(7);
    Frames(SECOND);
    Shot("minigame_shuffled");
    const int half = static_cast<int>(wnd->GetField().GetNumPieces()) / 2;
    ASSERT_GE(clicks->PutInPlace(half), 0);
    clicks->ClickSlot(half + 1);
    Shot("minigame_half_solved");
    clicks->ClickSlot(half + 1);
    ASSERT_GE(clicks->Solve(), 0);
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MINIGAME_COMPLETE; }, SECOND));
    Frames(SECOND / 2);
    Shot("minigame_praise");
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_MINIGAME; }, 10 * SECOND));
    Frames(SECOND);
    Shot("minigame_complete");
    EXPECT_TRUE(wnd->GetField().IsComplete());
}
} // namespace
