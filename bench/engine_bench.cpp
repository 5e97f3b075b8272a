// Cost of one headless frame in the engine layer: a 1024 x 768 window on the
// software renderer with many sprites, upright and turned, and the frame copy
// tests read back. Every frame moves its drawing a little, as a frame that
// shows the same as the last one is not drawn again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "platform/hgesprite.h"
#include "tests/support/HeadlessEngine.h"

namespace
{
// The headless engine at the game's design size, with one texture to draw.
class Engine : public HeadlessEngine
{
public:
    Engine() : HeadlessEngine(1024, 768)
    {
        EngineTesting::SetFixedStep(1.0f / 60.0f);
        m_texture = Hge()->Texture_Create(64, 64);
    }
    HTEXTURE Texture() const { return m_texture; }

private:
    HTEXTURE m_texture;
};

void DrawSprites(benchmark::State& state, bool turned)
{
    Engine engine;
    HGE* hge = engine.Hge();
    hgeSprite sprite(engine.Texture(), 0, 0, 64, 64);
    sprite.SetHotSpot(32, 32);
    const int count = int(state.range(0));
    int frame = 0;
    for (auto _ : state)
    {
        const float shift = float(++frame % 2);
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        for (int i = 0; i < count; ++i)
            sprite.RenderEx(float((i * 37) % 1024) + shift, float((i * 53) % 768), turned ? float(i) * 0.1f : 0.0f,
                            1.0f);
        hge->Gfx_EndScene();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_UprightSprites(benchmark::State& state)
{
    DrawSprites(state, false);
}
void BM_TurnedSprites(benchmark::State& state)
{
    DrawSprites(state, true);
}
} // namespace

BENCHMARK(BM_UprightSprites)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedSprites)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

namespace
{
// Whole-screen work of a fading screen: a plain colour over everything, and a large picture stretched.
void BM_ScreenFill(benchmark::State& state)
{
    Engine engine;
    HGE* hge = engine.Hge();
    hgeSprite plain(0, 0, 0, 1, 1);
    int frame = 0;
    for (auto _ : state)
    {
        plain.SetColor(++frame % 2 ? 0x80FFFFFF : 0x81FFFFFF);
        hge->Gfx_BeginScene();
        plain.RenderStretch(0, 0, 1024, 768);
        hge->Gfx_EndScene();
    }
}

void BM_StretchedPicture(benchmark::State& state)
{
    Engine engine;
    HGE* hge = engine.Hge();
    hge->System_SetState(HGE_TEXTUREFILTER, state.range(0) != 0);
    const HTEXTURE tex = hge->Texture_Create(512, 512);
    hgeSprite picture(tex, 0, 0, 512, 512);
    int frame = 0;
    for (auto _ : state)
    {
        picture.SetColor(++frame % 2 ? 0xC0FFFFFF : 0xC1FFFFFF);
        hge->Gfx_BeginScene();
        picture.RenderStretch(100, 100, 100 + 512 * 1.15f, 100 + 512 * 1.15f);
        hge->Gfx_EndScene();
    }
}
} // namespace

BENCHMARK(BM_ScreenFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
