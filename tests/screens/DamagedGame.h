// Test helper for the damaged-data test: the game's start run in the test's own process,
// headless at the fixed frame step, on a copy of the data.
// - WarmGame makes the engine, the application and the game logic once, with the
//   animations, fonts and sounds the loader loads first, and then for each damage makes
//   again what that damage reaches, as the program makes it: the file server's listing (a
//   picture), the game logic (config.cfg, levels.cfg), and always the window manager with
//   the root window, the loading screen, the pictures check, every window, the cursor and
//   the main menu, run until the menu takes input. Pictures and sounds loaded before stay
//   loaded, as they would in one run; a damaged picture is read anew by the check.
// - ColdStart runs the whole start as the program's entry does, then a tour of the screens.
#pragma once

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/ILoader.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/RunObjects.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "screens/IdeasWnd.h"
#include "screens/QuilloryLoader.h"
#include "screens/TrophyWnd.h"
#include "tests/support/GameInput.h"
#include "tests/support/GamePlayer.h"
#include "tests/support/HeadlessGame.h"

namespace DamagedData
{
// How a start went: up to the main menu taking input (and the tour round), or the error
// that ended it, thrown before the menu showed (refused at loading) or after (a fault).
struct Outcome
{
    bool played = false;
    bool menuShown = false;
    std::string error;
};

constexpr float STEP = 1.0f / 60.0f;
constexpr int SECOND = 60;
// The logo takes a few seconds before the loader runs.
constexpr int UNTIL_MENU = 15 * SECOND;

// Runs the start, then more until the menu takes input; records where it ended.
inline void RunToTheMenu(Outcome& outcome, const std::function<void()>& start)
{
    try
    {
        start();
        if (!GameInput::FramesUntil([] { return g_gui->GetTopWindowId() == WND_MAIN_MENU; }, UNTIL_MENU))
            throw std::runtime_error("the main menu never opened");
        outcome.menuShown = true;
        if (!GamePlayer::UntilMenuActive())
            throw std::runtime_error("the main menu never took input");
        GameInput::Frames(SECOND / 2);
        outcome.played = true;
    }
    catch (const std::exception& e)
    {
        outcome.error = e.what();
    }
}

// The loader's last steps over the resources loaded once.
class WarmLoader : public ILoader
{
public:
    void ShowLoadingScreen() override { m_loader.ShowLoadingScreen(); }
    void Load() override { m_loader.OpenScreens(); }

private:
    QuilloryLoader m_loader;
};

class WarmGame
{
public:
    explicit WarmGame(const std::filesystem::path& data) : m_data(data)
    {
        m_hge = hgeCreate(HGE_VERSION);
        CreateRunObjects(m_hge, m_data.c_str());
        m_started = g_app->Init();
        EngineTesting::SetFixedStep(STEP);
        EngineTesting::SetDrawing(false);
        HeadlessGame::LoadResources();
    }
    ~WarmGame()
    {
        EngineTesting::SetDrawing(true);
        StopHeadless(m_hge);
    }
    WarmGame(const WarmGame&) = delete;
    WarmGame& operator=(const WarmGame&) = delete;

    bool IsStarted() const { return m_started; }

    // One start on the data as it is now: the listing made again when a file changed, the
    // game logic when config.cfg or levels.cfg did (and after a start that did either).
    Outcome Start(bool filesChanged, bool logicChanged)
    {
        const bool relist = filesChanged || m_filesStale;
        const bool rebuild = logicChanged || m_logicStale || !g_gameLogic;
        m_filesStale = filesChanged;
        m_logicStale = logicChanged;
        Outcome outcome;
        RunToTheMenu(outcome, [&] {
            if (relist)
                HeadlessGame::RelistFiles(m_hge, m_data.c_str());
            if (rebuild)
                HeadlessGame::RestartLogic();
            HeadlessGame::StartGui();
            g_gui->CreateRootWindow(&m_loader);
        });
        HeadlessGame::StopGui();
        return outcome;
    }

private:
    std::filesystem::path m_data;
    HGE* m_hge = nullptr;
    bool m_started = false;
    bool m_filesStale = false;
    bool m_logicStale = false;
    WarmLoader m_loader;
};

// The program's whole start on the data folder, as its entry makes it, then the tour; torn
// down in the entry's order whatever happened, so the test goes on.
inline Outcome ColdStart(const std::filesystem::path& data, const std::function<std::string()>& tour)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    Outcome outcome;
    QuilloryLoader loader;
    // A seed of its own, so that a failure comes back on the next run.
    SeedRandom(1);
    RunToTheMenu(outcome, [&] {
        CreateRunObjects(hge, data.c_str());
        if (!g_app->Init())
            throw std::runtime_error("the engine did not start");
        EngineTesting::SetFixedStep(STEP);
        EngineTesting::SetDrawing(false);
        HeadlessGame::StartGui();
        g_gui->CreateRootWindow(&loader);
    });
    if (outcome.played)
    {
        try
        {
            outcome.error = tour();
        }
        catch (const std::exception& e)
        {
            outcome.error = e.what();
        }
        outcome.played = outcome.error.empty();
    }
    EngineTesting::SetDrawing(true);
    StopHeadless(hge);
    return outcome;
}

// The profile of a game at the last sublevel of the level, the levels before it finished,
// its story untold, two trophies gained and one tutorial still to show.
inline std::string ProfileAt(int level, int numSublevels)
{
    std::string ratings, combos;
    for (int i = 1; i < level; ++i)
        ratings += std::to_string(i % 3) + " ";
    for (int i = 1; i < numSublevels; ++i)
        combos += "3 ";
    return "GlobalIdeaRatingsForLevels = " + ratings + "\nGlobalNumLevel = " + std::to_string(level) +
           "\nGlobalScore = 3500\nLevelComboScoresForSublevels = " + combos +
           "\nLevelMustPlayMinigame = 0\nLevelNumSublevel = " + std::to_string(numSublevels) +
           "\nMaxCombo = 4\nMaxGlobalScore = 3500\nMaxIdeaQuality = 2\nMaxStoryShownLevel = " +
           std::to_string(level - 1) +
           "\nMaxSublevelScore = 1200\nMinSublevelTime = 90\nTrophyGained = 1 0 1 0 0 0 0\n"
           "TutorialShown = 1 1 0 1 1 1 1 1 1\n\n";
}

// One frame drawn, as the player would see it: the tour draws each screen once, so the
// drawing code meets every value the data gave.
inline void Look()
{
    EngineTesting::SetDrawing(true);
    GameInput::Frames(1);
    EngineTesting::SetDrawing(false);
}

// Opens the window over the one on top and closes it by Escape (Ok, Back or No); false when
// it did not open or did not close.
inline bool OpenAndClose(
    int id, bool modal, const std::function<bool()>& inside = [] { return true; })
{
    const int below = g_gui->GetTopWindowId();
    g_gui->PushWindow(id, modal, false);
    if (!GamePlayer::UntilTop(id))
        return false;
    Look();
    if (!inside())
        return false;
    GameInput::TapKey(HGEK_ESCAPE);
    return GamePlayer::UntilTop(below);
}

// Closes the window on top by Escape once it takes keys; false when it did not go.
inline bool CloseByEscape(int id)
{
    if (!GameInput::FramesUntil(
            [id] { return g_gui->GetTopWindowId() == id && g_gui->GetTopWindow()->IsShown() && !g_gui->IsFading(); },
            10 * SECOND))
        return false;
    GameInput::TapKey(HGEK_ESCAPE);
    return GameInput::FramesUntil([id] { return g_gui->GetTopWindowId() != id; }, 10 * SECOND);
}

// Frames until the window has come on top and gone again; false when it did not.
inline bool UntilCameAndWent(int id, int limit = 10 * SECOND)
{
    return GameInput::FramesUntil([id] { return g_gui->GetTopWindowId() == id; }, limit) &&
           GameInput::FramesUntil([id] { return g_gui->GetTopWindowId() != id; }, limit);
}

// The menu's own windows, each opened and closed, the credits over the options and one
// idea over the ideas.
inline std::string TourTheMenu()
{
    Look();
    const auto creditsOver = [] { return OpenAndClose(WND_CREDITS, false); };
    const auto ideaOver = [] {
        auto* ideas = static_cast<IdeasWnd*>(g_gui->GetWindow(WND_IDEAS));
        if (ideas->GetIdeaButtons().empty())
            return true;
        ideas->OnControlClicked(ideas->GetIdeaButtons().front());
        if (!GamePlayer::UntilTop(WND_IDEA_INFO))
            return false;
        GameInput::TapKey(HGEK_ESCAPE);
        return GamePlayer::UntilTop(WND_IDEAS);
    };
    static_cast<TrophyWnd*>(g_gui->GetWindow(WND_TROPHY))->SetTrophy(TROPHY_GROUP_6);
    const struct
    {
        int id;
        std::function<bool()> inside;
    } windows[] = {{WND_OPTIONS, creditsOver},   {WND_HIGH_SCORES, nullptr}, {WND_TROPHIES, nullptr},
                   {WND_IDEAS, ideaOver},        {WND_TROPHY, nullptr},      {WND_REALLY_QUIT, nullptr},
                   {WND_START_NEW_GAME, nullptr}};
    for (const auto& w : windows)
    {
        if (!OpenAndClose(
                w.id, false, w.inside ? w.inside : [] { return true; }))
            return "window " + std::to_string(w.id) + " over the menu did not open and close";
        if (!GamePlayer::UntilMenuActive())
            return "the menu did not come back after window " + std::to_string(w.id);
    }
    return "";
}

// In play: the hint, the game menu, a tutorial, a trophy and the no-moves pop-up.
inline std::string TourThePlay()
{
    if (!GamePlayer::UntilState(GameFieldWnd::STATE_PLAYING))
        return "the sublevel never came to play";
    GameFieldWnd* screen = GamePlayer::Screen();
    screen->OnControlClicked(screen->GetHintButton());
    GameInput::Frames(SECOND / 2);
    Look();
    if (!OpenAndClose(WND_GAME_MENU, true))
        return "the game menu did not open and close";
    screen->ShowTutorial(TUTORIAL_BOMB);
    GameInput::Frames(SECOND);
    Look();
    screen->HideTutorial();
    GameFieldWnd::OnTrophy(TROPHY_SCORE_1000K);
    if (!UntilCameAndWent(WND_GOT_TROPHY))
        return "the trophy pop-up did not come and go";
    g_gui->PushWindow(WND_NO_MOVES, false, false);
    if (!UntilCameAndWent(WND_NO_MOVES))
        return "the no-moves pop-up did not come and go";
    return "";
}

// The level's end: level complete, the bonus game played, the statistics passed, the
// minigame with its idea solved and left, back to the menu (the ending's story, the
// congratulations and the high scores after the last level).
inline std::string TourTheLevelsEnd()
{
    GamePlayer::Screen()->DebugCompleteLevel();
    if (!GamePlayer::UntilState(GameFieldWnd::STATE_BONUS_GAME))
        return "the bonus game never began";
    GameInput::Frames(SECOND);
    Look();
    GamePlayer player;
    player.PlayBonusGame();
    if (!GamePlayer::UntilState(GameFieldWnd::STATE_LEVEL_STATS))
        return "the statistics did not open";
    GameInput::Frames(SECOND);
    Look();
    if (!GamePlayer::PassStatistics())
        return "the statistics did not pass";
    bool ideaShown = false;
    if (!GamePlayer::UntilMinigamePlays(&ideaShown))
        return "the minigame never came to play";
    Look();
    MinigameWnd* minigame = GamePlayer::Minigame();
    minigame->SolveMinigame();
    if (!GameInput::FramesUntil([minigame] { return minigame->GetOkButton()->IsEnabled(); }, 10 * SECOND) ||
        !UntilCameAndWent(WND_MINIGAME_COMPLETE))
        return "the minigame did not end";
    minigame->OnControlClicked(minigame->GetOkButton());
    if (!GameInput::FramesUntil([] { return g_gui->GetTopWindowId() != WND_MINIGAME; }, 10 * SECOND))
        return "the minigame did not leave";
    if (g_gui->GetTopWindowId() == WND_IDEA_INFO && !CloseByEscape(WND_IDEA_INFO))
        return "the idea over the menu did not close";
    if (ThePlayer().IsGameCompleted())
    {
        if (!GamePlayer::UntilTop(WND_STORY))
            return "the ending's story did not open";
        for (int i = 0; i < 60 * SECOND && g_gui->GetTopWindowId() == WND_STORY; ++i)
        {
            if (i % 30 == 0)
            {
                Look();
                GamePlayer::PassStoryPage(true);
            }
            GameInput::Frames(1);
        }
        if (!UntilCameAndWent(WND_CONGRATULATIONS) || !GamePlayer::UntilTop(WND_HIGH_SCORES))
            return "the congratulations and the high scores did not follow the ending";
        GameInput::TapKey(HGEK_ESCAPE);
    }
    if (!GamePlayer::UntilMenuActive())
        return "the menu did not come back after the level";
    GameInput::Frames(SECOND);
    Look();
    GameInput::Frames(2 * SECOND);
    return "";
}

// Every screen once, as a player would open them, from the menu of a game at the last
// sublevel of its level; "" when all went round, else where it stuck.
inline std::string TourTheScreens()
{
    if (std::string stuck = TourTheMenu(); !stuck.empty())
        return stuck;
    MainMenuWnd* menu = GamePlayer::Menu();
    menu->OnControlClicked(menu->GetPlayButton());
    if (!GamePlayer::UntilTop(WND_CONTINUE_LAST_GAME))
        return "Play did not ask whether to go on";
    GameInput::TapKey(HGEK_ENTER);
    Look();
    if (!GamePlayer::UntilPlayPastTheStory(true))
        return "the level's story did not lead to play";
    if (std::string stuck = TourThePlay(); !stuck.empty())
        return stuck;
    return TourTheLevelsEnd();
}
} // namespace DamagedData
