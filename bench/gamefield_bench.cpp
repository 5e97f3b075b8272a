// Cost of the in-game screen's frame with a full board: the game's own update
// (board, pieces, rotators, flights, banners, the level flow) and the whole frame
// with the software render, while scripted turns from the board's hints keep
// groups blowing and columns refilling; and the whole frame of a board sitting idle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/PlayerRotator.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "screens/GameFieldWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/MainMenuStart.h"

namespace
{
const float STEP = HeadlessGame::STEP;

// The whole game loaded headless with the in-game screen in play.
class Game : public HeadlessGame
{
public:
    Game() : HeadlessGame("gamefield-bench")
    {
        StartGui();
        SeedRandom(777);
        m_loader.Load();
        StartGameFromMenu();
        m_screen = static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD));
        for (int i = 0; i < 600 && m_screen->GetLevelState() != GameFieldWnd::STATE_PLAYING; ++i)
            g_gui->Update(STEP);
    }

    // One step of a scripted turn, driven through the screen's mouse handlers: on an idle
    // board grab the hinted ring, then drag a sector a frame, then let go.
    void Script()
    {
        if (m_screen->GetLevelState() != GameFieldWnd::STATE_PLAYING)
            return;
        if (m_stepsLeft == 0 && m_holding)
        {
            m_screen->MouseLButton(false);
            m_holding = false;
            return;
        }
        if (m_holding)
        {
            if (g_cursorRotator->GetState() != PlayerRotator::STATE_READY)
                return;
            const float dx = (g_gameLogic->GetConfig().DeltaMouseToStartRotate + 2.0f) * m_sign;
            MoveTo(m_press.x + dx, m_press.y);
            --m_stepsLeft;
            return;
        }
        if (!m_screen->GetWorld().AreAllFishkasIdle())
            return;
        const RotationMove& move = m_screen->GetWorld().GetField().FindHint();
        if (move.IsEmpty())
            return;
        m_press = m_screen->GetWorld().GetField().GetCellPos(move.GetCentre());
        m_sign = move.GetSteps() > 0 ? 1.0f : -1.0f;
        m_stepsLeft = std::abs(move.GetSteps());
        MoveTo(m_press.x, m_press.y);
        Hge()->Input_SetMousePos(m_press.x * Scale().x, m_press.y * Scale().y);
        m_screen->MouseLButton(true);
        m_holding = m_screen->GetDragState() == GameFieldWnd::DRAG_HOLDING;
        m_turns += m_holding ? 1 : 0;
    }
    int GetTurns() const { return m_turns; }
    // Keeps the sublevel going: the goal is never reached while measuring.
    void KeepPlaying() { m_screen->GetWorld().GetStats().Reset(0); }

private:
    static const Vector2& Scale() { return g_app->GetScreenOptions()->GetScale(); }
    void MoveTo(float x, float y) { m_screen->MouseMove(x * Scale().x, y * Scale().y); }

    QuilloryLoader m_loader;
    GameFieldWnd* m_screen = nullptr;
    Vector2 m_press;
    float m_sign = 1.0f;
    int m_stepsLeft = 0;
    bool m_holding = false;
    int m_turns = 0;
};

// Scripted play for the measured frames (or none: the board sits idle); render adds
// the software drawing of each.
void PlayFrames(benchmark::State& state, bool render, bool play = true)
{
    Game game;
    int frame = 0;
    for (auto _ : state)
    {
        if (play)
            game.Script();
        g_gui->Update(STEP);
        if (render)
            g_app->Render();
        if (++frame % 600 == 0)
            game.KeepPlaying();
    }
    state.counters["turns"] = game.GetTurns();
}

void BM_GameUpdate(benchmark::State& state)
{
    PlayFrames(state, false);
}

void BM_FullFrame(benchmark::State& state)
{
    PlayFrames(state, true);
}

void BM_IdleFrame(benchmark::State& state)
{
    PlayFrames(state, true, false);
}
} // namespace

BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
