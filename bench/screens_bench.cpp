// The slowest frame of each screen as a player meets it, drawn in software as on
// a desktop without a graphics card: a fresh game played by mouse through the
// main menu, the records, the story, a sublevel with its bonus game and
// statistics, the minigame and the menu after it (tests/support/ScreenRoute.h).
// The counters per screen: its slowest frame from the one after the frame that
// opened it ("_ms"), that opening frame ("_open_ms", behind black or over the
// screen below, where its pictures are made ready) and the pictures decoded
// inside its frames ("_decodes"), each the worst of the runs. The time is the
// slowest frame of all screens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/HeadlessGame.h"
#include "tests/support/ScreenRoute.h"

namespace
{
void BM_ScreenFrames(benchmark::State& state)
{
    std::map<std::string, ScreenTally> worst;
    for (auto _ : state)
    {
        HeadlessGame game("screens-bench");
        HeadlessGame::StartGui();
        ScreenRoute route;
        if (!route.Play())
            state.SkipWithError(route.GetStuck().c_str());
        double slowest = 0;
        for (const auto& [name, t] : route.GetTallies())
        {
            ScreenTally& w = worst[name];
            w.slowest = std::max(w.slowest, t.slowest);
            w.opening = std::max(w.opening, t.opening);
            w.decodes = std::max(w.decodes, t.decodes);
            slowest = std::max(slowest, t.slowest);
        }
        state.SetIterationTime(slowest);
    }
    for (const auto& [name, t] : worst)
    {
        state.counters[name + "_ms"] = t.slowest * 1000.0;
        state.counters[name + "_open_ms"] = t.opening * 1000.0;
        state.counters[name + "_decodes"] = double(t.decodes);
    }
}
} // namespace

BENCHMARK(BM_ScreenFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
