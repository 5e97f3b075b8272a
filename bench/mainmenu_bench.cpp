// Cost of the main menu's frame, drawn in software as on a desktop without a
// graphics card: the sunlight and the clouds turn every frame, so most of the
// screen changes each time; the menu's own update alone for comparison.
#include <benchmark/benchmark.h>

#include "framework/Application.h"
#include "framework/GameGui.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/HeadlessGame.h"

namespace
{
const float STEP = HeadlessGame::STEP;

// The whole game loaded headless, resting on the main menu the loader opens.
class Menu : public HeadlessGame
{
public:
    Menu() : HeadlessGame("mainmenu-bench")
    {
        g_gui = new GameGui();
        m_loader.Load();
        // Past the menu's fade in.
        for (int i = 0; i < 120; ++i)
            g_gui->Update(STEP);
    }
    ~Menu()
    {
        delete g_gui;
        g_gui = nullptr;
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
