#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/SdlGraphicsFrame.h"
#include "platform/SdlGraphicsRaster.h"

namespace
{
const int W = 96;
const int H = 64;

// A picture with a solid middle, a soft ring and clear corners, so every run kind shows.
Raster::Surface MakeBall()
{
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            const uint32_t alpha = d < 25 ? 0xFF : (d < 49 ? 0x80 : 0);
            pixels[size_t(y * 16 + x)] = alpha << 24 | uint32_t(x * 16) << 16 | uint32_t(y * 16);
        }
    Raster::Surface ball;
    ball.Adopt(std::move(pixels), 16, 16);
    return ball;
}

void Corners(Raster::Vertex v[4], float x, float y, float w, float h, uint32_t color = 0xFFFFFFFF)
{
    const float px[4] = {x, x + w, x + w, x}, py[4] = {y, y, y + h, y + h};
    const float u[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        v[i] = Raster::Vertex{px[i], py[i], u[i], t[i], color};
}

// A scene: what one frame records, given where the ball is and its tint.
struct Scene
{
    uint32_t clear = 0xFF102030;
    float ballX = 10, ballY = 10;
    uint32_t tint = 0xFFFFFFFF;
    bool withLine = true;
    bool withPanel = true;
};

void Record(Raster::Frame& frame, const Scene& scene, const Raster::Surface& ball)
{
    const Raster::Rect all{0, 0, W, H};
    frame.Begin(W, H);
    frame.AddClear(scene.clear);
    Raster::Vertex v[4];
    if (scene.withPanel)
    {
        Corners(v, 50, 5, 40, 30, 0x8040C040);
        frame.AddQuad(v, 0, Raster::Paint{nullptr, Raster::Blend::Alpha, true}, false, all);
    }
    Corners(v, scene.ballX, scene.ballY, 16, 16, scene.tint);
    frame.AddQuad(v, 1, Raster::Paint{&ball, Raster::Blend::Alpha, true}, false, all);
    if (scene.withLine)
        frame.AddLine(0, 60, 95, 40, 0xFFFFFF00, all);
}

std::vector<uint32_t> Pixels(const Raster::Surface& s)
{
    return std::vector<uint32_t>(s.data, s.data + size_t(s.width) * size_t(s.height));
}
} // namespace

// Drawing a frame onto the last one, only where they differ, gives what drawing it whole gives.
TEST(RasterFrame, RedrawingTheDamageEqualsDrawingWhole)
{
    const Raster::Surface ball = MakeBall();
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"ball moved", [](Scene& s) { s.ballX = 60; }},
        {"ball off the pixel grid", [](Scene& s) { s.ballY = 12.5f; }},
        {"tint changed", [](Scene& s) { s.tint = 0x80FF8080; }},
        {"clear colour changed", [](Scene& s) { s.clear = 0xFF000000; }},
        {"line gone", [](Scene& s) { s.withLine = false; }},
        {"panel gone, shifting the rest", [](Scene& s) { s.withPanel = false; }},
    };
    for (const Case& c : cases)
    {
        Scene before, after;
        c.change(after);
        Raster::Surface incremental, whole;
        incremental.Allocate(W, H);
        whole.Allocate(W, H);
        Raster::Frame frame, fresh;
        Record(frame, before, ball);
        for (const Raster::Rect& r : frame.Damage(true))
            frame.Replay(incremental, r);
        frame.Finish();
        Record(frame, after, ball);
        const std::vector<Raster::Rect> damage = frame.Damage(false);
        EXPECT_FALSE(damage.empty()) << c.name;
        for (const Raster::Rect& r : damage)
            frame.Replay(incremental, r);
        Record(fresh, after, ball);
        for (const Raster::Rect& r : fresh.Damage(true))
            fresh.Replay(whole, r);
        EXPECT_EQ(Pixels(incremental), Pixels(whole)) << c.name;
    }
}

TEST(RasterFrame, AnUnchangedFrameHasNoDamageUnlessItsPixelsAreLost)
{
    const Raster::Surface ball = MakeBall();
    Raster::Frame frame;
    Record(frame, Scene(), ball);
    frame.Finish();
    Record(frame, Scene(), ball);
    EXPECT_TRUE(frame.Damage(false).empty());
    ASSERT_EQ(frame.Damage(true).size(), 1u);
    EXPECT_EQ(frame.Damage(true)[0], (Raster::Rect{0, 0, W, H}));
}

// Upright copies at the picture's size go through the run-length path; the same quad
// nudged off the pixel grid goes through the triangle filler. Both must agree on a
// picture placed on whole pixels.
TEST(RasterQuad, RowCopyAndTriangleFillerAgreeOnWholePixels)
{
    const Raster::Surface ball = MakeBall();
    Raster::Surface copied, filled;
    copied.Allocate(W, H);
    filled.Allocate(W, H);
    const Raster::Rect all{0, 0, W, H};
    Raster::Clear(copied, all, 0xFF204060);
    Raster::Clear(filled, all, 0xFF204060);
    Raster::Vertex v[4];
    Corners(v, 20, 8, 16, 16);
    Raster::DrawQuad(copied, all, v, Raster::Paint{&ball, Raster::Blend::Alpha, false});
    // Mirrored twice over (texels and corners swapped alike) it no longer counts as a plain copy.
    std::swap(v[0], v[2]);
    std::swap(v[1], v[3]);
    Raster::DrawQuad(filled, all, v, Raster::Paint{&ball, Raster::Blend::Alpha, false});
    EXPECT_EQ(Pixels(copied), Pixels(filled));
}
