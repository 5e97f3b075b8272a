// Test and benchmark helper: the loaded game played through every screen a
// player meets, by mouse at the fixed frame step, with a tally of each
// screen's frames. The route: the loading into the main menu (a while, for the
// title's flash), the high scores, trophies and ideas opened from it, a new
// game's story read page by page, a whole sublevel with its bonus game and
// statistics, the game menu's way back to the main menu, the minigame with its
// idea, and the menu's planet turning on after it. A screen's frames count from
// the one after the frame that opened it (that one still shows what lay before,
// or black, and makes the screen's pictures ready) until another screen opens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "framework/GameGui.h"
#include "platform/EngineTesting.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/GamePlayer.h"

// One screen's frames along the route.
struct ScreenTally
{
    double slowest = 0;   // seconds, of the frames after the opening one
    double opening = 0;   // seconds, of the frames that opened it
    uint64_t decodes = 0; // pictures decoded inside its frames after the opening one
    int frames = 0;
};

class ScreenRoute
{
public:
    // The screens told apart, by the windows that show them.
    static constexpr const char* MENU = "menu";
    static constexpr const char* RECORDS = "records";
    static constexpr const char* STORY = "story";
    static constexpr const char* GAME = "game";
    static constexpr const char* MINIGAME = "minigame";

    ScreenRoute() : m_decodes(EngineTesting::CountDecodesWhileDrawing())
    {
        EngineTesting::SetFrameObserver([this](double seconds) { Count(seconds); });
    }
    ~ScreenRoute() { EngineTesting::SetFrameObserver({}); }
    ScreenRoute(const ScreenRoute&) = delete;
    ScreenRoute& operator=(const ScreenRoute&) = delete;

    // Plays the route on a started game with its window manager and a fresh profile; false,
    // with the step that got stuck, when the game did not go where the route leads.
    bool Play()
    {
        QuilloryLoader loader;
        loader.Load();
        GameInput::Frames(8 * SECOND); // the title flashes after six seconds
        for (const char* button : {"BtnHighScoresPos", "BtnTrophiesPos", "BtnIdeasPos"})
        {
            GameInput::ClickAt(GamePlayer::GuiPos("MainMenu", button));
            GameInput::Frames(2 * SECOND);
            GameInput::TapKey(HGEK_ESCAPE);
            if (!Step(GamePlayer::UntilTop(WND_MAIN_MENU), "a records window did not close"))
                return false;
            GameInput::Frames(SECOND);
        }
        GamePlayer::ClickPlay();
        GamePlayer player;
        if (!Step(GamePlayer::UntilPlayPastTheStory(true), "the story did not lead to play") ||
            !Step(player.PlaySublevel(), player.GetStuck().c_str()))
            return false;
        GameInput::Frames(3 * SECOND);
        return LeaveForMenu() && PlayMinigame();
    }

    const std::map<std::string, ScreenTally>& GetTallies() const { return m_tallies; }
    const std::string& GetStuck() const { return m_stuck; }

private:
    static constexpr int SECOND = GamePlayer::SECOND;

    bool Step(bool done, const char* what)
    {
        if (!done)
            m_stuck = what;
        return done;
    }

    // The game menu's way from play to the main menu.
    bool LeaveForMenu()
    {
        if (!Step(GamePlayer::UntilState(GameFieldWnd::STATE_PLAYING) && GamePlayer::UntilTop(WND_GAME_FIELD),
                  "the next sublevel did not start"))
            return false;
        GameInput::TapKey(HGEK_ESCAPE);
        if (!Step(GamePlayer::UntilTop(WND_GAME_MENU), "the game menu did not open"))
            return false;
        GameInput::ClickAt(GamePlayer::GuiPos("GameMenuWnd", "BtnMainMenuPos"));
        if (!Step(GamePlayer::UntilMenuActive(), "the game menu did not lead to the main menu"))
            return false;
        GameInput::Frames(2 * SECOND);
        return true;
    }

    // The level's sublevels taken as played, then Play: the continue question, the
    // minigame with its idea, solved, and the menu with its planet turning on.
    bool PlayMinigame()
    {
        Player& progress = GamePlayer::ThePlayer();
        for (; !progress.IsLastSublevel(); progress.NextSublevel())
            progress.SetSublevelStats(60, 1000, 4);
        progress.SetSublevelStats(60, 1000, 4);
        progress.SetMustPlayMinigame();
        GamePlayer::ClickPlay();
        if (!Step(GamePlayer::UntilTop(WND_CONTINUE_LAST_GAME), "Play asked nothing"))
            return false;
        GameInput::TapKey(HGEK_ENTER);
        bool ideaShown = false;
        if (!Step(GamePlayer::UntilMinigamePlays(&ideaShown), "the minigame did not start") ||
            !Step(GamePlayer::SolveMinigameAndLeave() >= 0, "the minigame did not end"))
            return false;
        GameInput::Frames(4 * SECOND);
        return true;
    }

    // The screen of the topmost window that shows one; null before the first.
    static const char* ScreenOnTop()
    {
        static const struct
        {
            const char* name;
            std::initializer_list<int> windows;
        } SCREENS[] = {
            {MENU, {WND_MAIN_MENU}},    {RECORDS, {WND_HIGH_SCORES, WND_TROPHIES, WND_IDEAS, WND_IDEA_INFO}},
            {STORY, {WND_STORY}},       {GAME, {WND_GAME_FIELD}},
            {MINIGAME, {WND_MINIGAME}},
        };
        for (hgeGUIObject* ctrl = g_gui->GetTopWindow(); ctrl; ctrl = ctrl->prev)
            for (const auto& screen : SCREENS)
                if (std::find(screen.windows.begin(), screen.windows.end(), ctrl->id) != screen.windows.end())
                    return screen.name;
        return nullptr;
    }

    void Count(double seconds)
    {
        const char* screen = ScreenOnTop();
        const uint64_t decodes = EngineTesting::CountDecodesWhileDrawing();
        if (screen)
        {
            ScreenTally& t = m_tallies[screen];
            ++t.frames;
            if (screen != m_last)
                t.opening = std::max(t.opening, seconds);
            else
            {
                t.slowest = std::max(t.slowest, seconds);
                t.decodes += decodes - m_decodes;
            }
        }
        m_last = screen;
        m_decodes = decodes;
    }

    std::map<std::string, ScreenTally> m_tallies;
    std::string m_stuck;
    const char* m_last = nullptr;
    uint64_t m_decodes;
};
