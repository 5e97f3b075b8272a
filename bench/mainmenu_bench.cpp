// Cost of the main menu's frame, drawn in software as on a desktop without a
// graphics card: the sunlight and the clouds turn every frame, so most of the
// screen changes each time; the menu's own update alone for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/Application.h"
#include "framework/GameGui.h"
#include "screens/MainMenuWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/PlayerProgress.h"

namespace
{
const float STEP = HeadlessGame::STEP;

// The whole game loaded headless, resting on the main menu the loader opens.
class Menu : public HeadlessGame
{
public:
    Menu() : HeadlessGame("mainmenu-bench")
    {
        StartGui();
        m_loader.Load();
        // Past the menu's fade in.
        for (int i = 0; i < 120; ++i)
            g_gui->Update(STEP);
    }

private:
    QuilloryLoader m_loader;
};

void MenuFrames(benchmark::State& state, bool render)
{
    Menu menu;
    for (auto _ : state)
    {
        g_gui->Update(STEP);
        if (render)
            g_app->Render();
    }
}

void BM_MenuUpdate(benchmark::State& state)
{
    MenuFrames(state, false);
}

void BM_MenuFrame(benchmark::State& state)
{
    MenuFrames(state, true);
}
} // namespace

BENCHMARK(BM_MenuUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The menu's moving scenery as a window shows it: engine passes at the pace of the
// windowed loop (its frame cap sleeps 5-6 ms a pass), each drawn in software. The
// counters: frames that changed the screen per second of the menu ("shown_per_s"), and,
// while the planet turns on after a level, frames that changed the planet's own pixels
// per second of its turn once the screen's fade-in is over ("planet_per_s"); the time is
// that of a pass.
namespace
{
const float PASS = 1.0f / 150.0f;

// The loaded game on the main menu, run by engine passes.
class MenuPasses : public HeadlessGame
{
public:
    MenuPasses() : HeadlessGame("menu-scenery-bench", PASS)
    {
        StartGui();
        m_loader.Load();
        EngineTesting::RunFrames(int(2.0f / PASS));
    }

private:
    QuilloryLoader m_loader;
};

void BM_MenuScenery(benchmark::State& state)
{
    MenuPasses menu;
    const uint64_t shownBefore = EngineTesting::CountFramesShown();
    for (auto _ : state)
        EngineTesting::RunFrames(1);
    const double seconds = double(state.iterations()) * PASS;
    state.counters["shown_per_s"] = double(EngineTesting::CountFramesShown() - shownBefore) / seconds;
}

// The pixels of the planet's left half a little inside its rim (the pig's bubble may lie
// over its right), read from the last frame.
std::vector<DWORD> PlanetRim(const MainMenuWnd& wnd)
{
    const Vector2 centre = wnd.GetPlanet()->GetPos();
    const float radius = wnd.GetPlanet()->GetSize().x * 0.4f;
    std::vector<DWORD> pixels;
    for (int i = 0; i < 64; ++i)
    {
        const float a = 1.6f + float(i) * 0.049f; // from a quarter turn to three quarters
        pixels.push_back(
            EngineTesting::ReadPixel(int(centre.x + radius * std::cos(a)), int(centre.y + radius * std::sin(a))));
    }
    return pixels;
}

void BM_PlanetTurn(benchmark::State& state)
{
    MenuPasses menu;
    auto* wnd = static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU));
    int changes = 0, passes = 0;
    for (auto _ : state)
    {
        // As the minigame leaves a completed level: the menu opens afresh and turns the planet on.
        state.PauseTiming();
        g_gui->PopWindow(WND_MAIN_MENU);
        FinishLevel(g_gameLogic->GetPlayer());
        wnd->ResetPlanetTimer();
        g_gui->PushWindow(WND_MAIN_MENU, false, false);
        EngineTesting::RunFrames(1);
        std::vector<DWORD> before = PlanetRim(*wnd);
        state.ResumeTiming();
        while (wnd->IsPlanetTurning())
        {
            EngineTesting::RunFrames(1);
            state.PauseTiming();
            std::vector<DWORD> now = PlanetRim(*wnd);
            // The screen's fade-in changes every pixel by itself.
            if (!g_gui->IsFading())
            {
                changes += now != before ? 1 : 0;
                ++passes;
            }
            before = std::move(now);
            state.ResumeTiming();
        }
    }
    state.counters["planet_per_s"] = double(changes) / (double(passes) * PASS);
}
} // namespace

BENCHMARK(BM_MenuScenery)->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(BM_PlanetTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
