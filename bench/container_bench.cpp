// What one window's object container costs per frame: the update walk, the
// removal step and the depth-sorted draw, and the making and dropping of
// many short-lived objects (pieces, sparkles, banners).
#include <benchmark/benchmark.h>

#include "framework/ObjContainer.h"

namespace
{
// Moves a little each frame and "draws" by touching its placement, so the
// figures are the container's own and not the renderer's.
class DriftingObj : public Obj
{
public:
    DriftingObj(float z, float* sink) : m_sink(sink) { SetZ(z); }
    void Update(float dt) override { SetPos(GetPos() + Vector2(dt, dt * 0.5f)); }
    void Render() override { *m_sink += GetPos().x + GetAlpha(); }

private:
    float* m_sink;
};

// Layers as a busy game screen has them: mostly standing pieces, some
// held and blowing ones, banners and the pig on top.
float LayerOf(int i)
{
    static const float LAYERS[] = {1.0f,  1.0f, 1.0f, 1.0f, 2.0f, 3.5f, 7.03f, 13.0f, 15.0f + (i % 97) / 1000.0f,
                                   17.0f, 20.0f};
    return LAYERS[i % (sizeof(LAYERS) / sizeof(LAYERS[0]))];
}

void FillContainer(ObjContainer& container, int count, float* sink)
{
    for (int i = 0; i < count; ++i)
        container.AddObj(new DriftingObj(LayerOf(i), sink));
}

void BM_UpdateAndDraw(benchmark::State& state)
{
    float sink = 0.0f;
    ObjContainer container;
    FillContainer(container, int(state.range(0)), &sink);
    for (auto _ : state)
    {
        container.Update(0.016f);
        container.ProcessRemovals();
        container.Render();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateAndDraw)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A frame of a cascade: a twentieth of the objects die and as many new ones come.
void BM_FrameWithTurnover(benchmark::State& state)
{
    float sink = 0.0f;
    const int count = int(state.range(0));
    ObjContainer container;
    FillContainer(container, count, &sink);
    int next = 0;
    for (auto _ : state)
    {
        int killed = 0;
        for (Obj* obj : container)
            if (killed < count / 20 && (obj->GetId() & 7) == (next & 7))
            {
                obj->Kill();
                ++killed;
            }
        container.Update(0.016f);
        container.ProcessRemovals();
        for (int i = 0; i < killed; ++i)
            container.AddObj(new DriftingObj(LayerOf(next + i), &sink));
        container.Render();
        ++next;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithTurnover)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Churn(benchmark::State& state)
{
    float sink = 0.0f;
    const int count = int(state.range(0));
    ObjContainer container;
    for (auto _ : state)
    {
        FillContainer(container, count, &sink);
        for (Obj* obj : container)
            obj->Kill();
        container.ProcessRemovals();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Churn)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
