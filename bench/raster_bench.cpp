// Cost of the engine's own software drawing, path by path, into a 1024 x 768
// screen: a board's worth of round pieces upright, turned and scaled, big turned
// pictures over most of the screen, an opaque backdrop over the whole screen, and
// a picture with a clear middle over it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SdlGraphicsRaster.h"

namespace
{
const int WIDTH = 1024;
const int HEIGHT = 768;
const int PIECE = 64;

// A round piece: solid inside, a soft rim, clear corners.
Raster::Surface MakePiece()
{
    std::vector<uint32_t> pixels(PIECE * PIECE);
    for (int y = 0; y < PIECE; ++y)
        for (int x = 0; x < PIECE; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - PIECE / 2.0f, float(y) + 0.5f - PIECE / 2.0f);
            const float cover = std::fmin(1.0f, std::fmax(0.0f, PIECE / 2.0f - 1.0f - d + 1.0f));
            pixels[size_t(y * PIECE + x)] = uint32_t(cover * 255.0f) << 24 | 0x3080E0u;
        }
    Raster::Surface piece;
    piece.Adopt(std::move(pixels), PIECE, PIECE);
    return piece;
}

// A full-screen picture: opaque, or with a clear rectangle in the middle (a frame).
Raster::Surface MakeScreenPicture(bool clearMiddle)
{
    std::vector<uint32_t> pixels(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const bool clear = clearMiddle && x > 120 && x < 680 && y > 100 && y < 660;
            pixels[size_t(y) * WIDTH + size_t(x)] = clear ? 0 : 0xFF000000u | uint32_t(x * 7 + y * 3);
        }
    Raster::Surface picture;
    picture.Adopt(std::move(pixels), WIDTH, HEIGHT);
    return picture;
}

// The corners of a w x h picture centred at (cx, cy), turned by angle and scaled.
void Place(Raster::Vertex v[4], float cx, float cy, float w, float h, float angle, float scale)
{
    const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = cx + c * dx[i] - s * dy[i];
        v[i].y = cy + s * dx[i] + c * dy[i];
        v[i].u = u[i];
        v[i].v = t[i];
        v[i].color = 0xFFFFFFFF;
    }
}

// A board of pieces, 180 of them as in play, each turned and scaled as asked.
void DrawPieces(benchmark::State& state, float angle, float scale)
{
    Raster::Surface screen;
    screen.Allocate(WIDTH, HEIGHT);
    const Raster::Surface piece = MakePiece();
    const Raster::Rect clip{0, 0, WIDTH, HEIGHT};
    Raster::Paint paint;
    paint.texture = &piece;
    const int count = 180;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            Raster::Vertex v[4];
            Place(v, float(40 + (i % 15) * 58), float(40 + (i / 15) * 58), PIECE, PIECE, angle * float(i % 6), scale);
            Raster::DrawQuad(screen, clip, v, paint);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_UprightPieces(benchmark::State& state)
{
    DrawPieces(state, 0.0f, 1.0f);
}

void BM_TurnedPieces(benchmark::State& state)
{
    DrawPieces(state, 0.3f, 1.0f);
}

void BM_ScaledPieces(benchmark::State& state)
{
    DrawPieces(state, 0.0f, 1.15f);
}

// A big picture made of a few soft spots on clear texels (light rays, clouds): spots
// of the given radius on a grid of the given step.
Raster::Surface MakeSpots(int size, int step, int radius)
{
    std::vector<uint32_t> pixels(size_t(size) * size_t(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const int dx = x % step - step / 2, dy = y % step - step / 2;
            const float d = std::sqrt(float(dx * dx + dy * dy)) / float(radius);
            if (d < 1.0f)
                pixels[size_t(y) * size_t(size) + size_t(x)] = uint32_t((1.0f - d) * 200.0f) << 24 | 0xFFF0C0u;
        }
    Raster::Surface picture;
    picture.Adopt(std::move(pixels), size, size);
    return picture;
}

// One turned picture over most of the screen, as the main menu's sunlight (small, scaled
// up, soft almost everywhere) and clouds (drawn at size, mostly clear).
void DrawTurnedPicture(benchmark::State& state, const Raster::Surface& picture, float scale)
{
    Raster::Surface screen;
    screen.Allocate(WIDTH, HEIGHT);
    const Raster::Rect clip{0, 0, WIDTH, HEIGHT};
    Raster::Paint paint;
    paint.texture = &picture;
    float angle = 0.1f;
    for (auto _ : state)
    {
        Raster::Vertex v[4];
        Place(v, 560, 440, float(picture.width), float(picture.height), angle, scale);
        Raster::DrawQuad(screen, clip, v, paint);
        angle += 0.002f;
        benchmark::ClobberMemory();
    }
}

void BM_TurnedLight(benchmark::State& state)
{
    DrawTurnedPicture(state, MakeSpots(512, 64, 60), 2.0f);
}

void BM_TurnedClouds(benchmark::State& state)
{
    DrawTurnedPicture(state, MakeSpots(800, 200, 40), 1.0f);
}

// The screen's back layers: an opaque backdrop, then a frame with a clear middle.
void BM_Backdrop(benchmark::State& state)
{
    Raster::Surface screen;
    screen.Allocate(WIDTH, HEIGHT);
    const Raster::Surface backdrop = MakeScreenPicture(false), frame = MakeScreenPicture(true);
    const Raster::Rect clip{0, 0, WIDTH, HEIGHT};
    Raster::Vertex v[4];
    Place(v, WIDTH / 2.0f, HEIGHT / 2.0f, WIDTH, HEIGHT, 0.0f, 1.0f);
    for (auto _ : state)
    {
        Raster::Paint paint;
        paint.texture = &backdrop;
        Raster::DrawQuad(screen, clip, v, paint);
        paint.texture = &frame;
        Raster::DrawQuad(screen, clip, v, paint);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_UprightPieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedPieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledPieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedLight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedClouds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Backdrop)->Unit(benchmark::kMicrosecond);
