// What the in-game effects cost per frame in the middle of a big cascade: forty pieces
// flying to the pig on parabolas, group outlines (none or forty), a dozen score banners, pair links,
// special-piece looks, the pig and the displays, on the built data. One figure for the
// update alone, one for the update and the software render of the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/ObjContainer.h"
#include "gamelogic/ExtraFeatureAnimObj.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldElem.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaGroup.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/ScoreDisplayer.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/HeadlessGame.h"

namespace
{
const float STEP = HeadlessGame::STEP;
const int FLIGHTS = 40;
const int BANNERS = 12;
const bool ALL_EDGES[6] = {true, true, true, true, true, true};

// The game's data and resources behind a headless engine.
struct Game : HeadlessGame
{
    Game() : HeadlessGame("ingamefx-bench") { LoadResources(); }
};

// The screen's standing cast: the pig, the displays and a board of pieces with looks.
void AddCast(ObjContainer& container, HGE* hge)
{
    auto* back = new Piggie(nullptr);
    back->SetPos(Vector2(860.0f, 560.0f));
    container.AddObj(back);
    auto* front = new Piggie(back);
    front->SetPos(back->GetPos());
    container.AddObj(front);
    container.AddObj(new ScoreDisplayer());
    auto* stripe = new NumBlownFishkasDisplayer(hge, "gfx/hud/star_stripe.png", Vector2(300, 40), Vector2(1000, 120));
    stripe->SetMax(40);
    container.AddObj(stripe);
    for (int i = 0; i < 80; ++i)
    {
        auto* fishka = new Fishka(1 + i % 6, nullptr);
        fishka->SetPos(Vector2(120.0f + 50.0f * (i % 10), 150.0f + 58.0f * (i / 10)));
        container.AddObj(fishka);
        if (i % 9 == 0)
            fishka->SetKind(i % 2 ? EXTRA_BOMB : EXTRA_ONECOLORED);
    }
}

// Keeps the cascade going: a new flight, outline or banner for each one that ended.
class Cascade
{
public:
    Cascade(ObjContainer& container, int outlines) : m_container(container), m_outlines(outlines) {}

    void Refill()
    {
        int flights = 0;
        int outlines = 0;
        int banners = 0;
        for (Obj* obj : m_container)
        {
            flights += dynamic_cast<ParabolicMover*>(obj) != nullptr;
            outlines += dynamic_cast<FishkaGroup*>(obj) != nullptr;
            banners += dynamic_cast<GroupScoreObj*>(obj) != nullptr;
        }
        for (; flights < FLIGHTS; ++flights)
            StartFlight();
        for (; outlines < m_outlines; ++outlines)
            AddAt(new FishkaGroup(1 + m_next % 6, ALL_EDGES));
        for (; banners < BANNERS; ++banners)
            AddAt(new GroupScoreObj(90 + m_next, m_next % 2));
    }

private:
    Vector2 NextPos()
    {
        ++m_next;
        return Vector2(120.0f + float(m_next * 37 % 500), 150.0f + float(m_next * 53 % 450));
    }

    void AddAt(Obj* obj)
    {
        obj->SetPos(NextPos());
        m_container.AddObj(obj);
    }

    void StartFlight()
    {
        auto* fishka = new Fishka(1 + m_next % 6, nullptr);
        fishka->SetPos(NextPos());
        m_container.AddObj(fishka);
        m_container.AddObj(new ParabolicMover(*fishka, Vector2(850.0f, 500.0f), 0.7f));
    }

    ObjContainer& m_container;
    int m_outlines;
    int m_next = 0;
};

void RunCascade(benchmark::State& state, bool render)
{
    Game game;
    ObjContainer container;
    // The in-game world publishes its scene; the cast stands beside it.
    InGameWorld world(container, std::make_unique<FieldConfig>("field.cfg"), nullptr);
    AddCast(container, game.Hge());
    Cascade cascade(container, int(state.range(0)));
    cascade.Refill();
    for (auto _ : state)
    {
        container.Update(STEP);
        container.ProcessRemovals();
        cascade.Refill();
        if (render)
        {
            game.Hge()->Gfx_BeginScene();
            game.Hge()->Gfx_Clear(0xFF203040);
            container.Render();
            game.Hge()->Gfx_EndScene();
        }
    }
    state.counters["objects"] = container.GetObjCount();
}

void BM_CascadeEffectsUpdate(benchmark::State& state)
{
    RunCascade(state, false);
}
void BM_CascadeEffectsFrame(benchmark::State& state)
{
    RunCascade(state, true);
}
// The argument is the number of group outlines kept on screen.
BENCHMARK(BM_CascadeEffectsUpdate)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CascadeEffectsFrame)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);
} // namespace
