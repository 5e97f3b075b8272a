#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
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

// The corners of a size x size picture centred at (cx, cy), turned by angle.
void TurnedCorners(Raster::Vertex v[4], float cx, float cy, float size, float angle)
{
    const float c = std::cos(angle) * size / 2, s = std::sin(angle) * size / 2;
    const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
    const float u[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        v[i] = Raster::Vertex{cx + c * dx[i] - s * dy[i], cy + s * dx[i] + c * dy[i], u[i], t[i], 0xFFFFFFFF};
}

// A scene: what one frame records, given where the ball is, its turn and its tint.
struct Scene
{
    uint32_t clear = 0xFF102030;
    float ballX = 10, ballY = 10;
    float angle = 0;
    uint32_t tint = 0xFFFFFFFF;
    bool withLine = true;
    bool withPanel = true;
    double time = 0; // seconds
};

void Record(Raster::Frame& frame, const Scene& scene, const Raster::Surface& ball)
{
    const Raster::Rect all{0, 0, W, H};
    frame.Begin(W, H, scene.time);
    frame.AddClear(scene.clear);
    Raster::Vertex v[4];
    if (scene.withPanel)
    {
        Corners(v, 50, 5, 40, 30, 0x8040C040);
        frame.AddQuad(v, 0, Raster::Paint{nullptr, Raster::Blend::Alpha, true}, false, all);
    }
    Corners(v, scene.ballX, scene.ballY, 16, 16, scene.tint);
    if (scene.angle != 0)
    {
        TurnedCorners(v, scene.ballX + 8, scene.ballY + 8, 16, scene.angle);
        for (Raster::Vertex& corner : v)
            corner.color = scene.tint;
    }
    frame.AddQuad(v, 1, Raster::Paint{&ball, Raster::Blend::Alpha, true}, false, all);
    if (scene.withLine)
        frame.AddLine(0, 60, 95, 40, 0xFFFFFF00, all);
}

std::vector<uint32_t> Pixels(const Raster::Surface& s)
{
    return std::vector<uint32_t>(s.data, s.data + size_t(s.width) * size_t(s.height));
}

// Draws the frame's damage, or all of it, onto the pixels and ends the frame.
std::vector<Raster::Rect> DrawDamage(Raster::Frame& frame, Raster::Surface& pixels, bool everything)
{
    const std::vector<Raster::Rect> damage = frame.Damage(everything);
    for (const Raster::Rect& r : damage)
        frame.Replay(pixels, r);
    frame.Finish();
    return damage;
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
        {"ball turned", [](Scene& s) { s.angle = 0.7f; }},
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
        DrawDamage(frame, incremental, true);
        Record(frame, after, ball);
        EXPECT_FALSE(DrawDamage(frame, incremental, false).empty()) << c.name;
        Record(fresh, after, ball);
        DrawDamage(fresh, whole, true);
        EXPECT_EQ(Pixels(incremental), Pixels(whole)) << c.name;
    }
}

// Slow turning is drawn in steps: within a thirtieth of a second, a turn that moves no corner
// by a pixel or two keeps the picture where it was; anything else, and any move of an
// upright picture, is drawn.
TEST(RasterFrame, ATurnedPictureHoldsStillUntilItHasTurnedVisibly)
{
    const Raster::Surface ball = MakeBall();
    struct Case
    {
        const char* name;
        Scene before, after;
        bool drawn;
    };
    Scene turned, turnedALittle, turnedFurther, nudged;
    turned.angle = 0.3f;
    turnedALittle.angle = 0.31f;
    turnedFurther.angle = 0.6f;
    nudged.ballX += 0.5f;
    turned.time = turnedALittle.time = turnedFurther.time = 1.0;
    Scene turnedALittleLater = turnedALittle, stillLater = turned;
    turnedALittleLater.time = stillLater.time = 1.0 + 1.5 / Raster::Frame::TURNS_SHOWN_PER_SECOND;
    Scene turnedALittleSoon = turnedALittle;
    turnedALittleSoon.time = 1.0 + 0.9 / Raster::Frame::TURNS_SHOWN_PER_SECOND;
    const Case cases[] = {
        {"turned a little", turned, turnedALittle, false},
        {"turned a little, within a thirtieth of a second", turned, turnedALittleSoon, false},
        {"turned a little, in the next thirtieth of a second", turned, turnedALittleLater, true},
        {"still, in the next thirtieth of a second", turned, stillLater, false},
        {"turned further", turned, turnedFurther, true},
        {"upright, nudged half a pixel", Scene(), nudged, true},
    };
    for (const Case& c : cases)
    {
        Raster::Frame frame;
        Record(frame, c.before, ball);
        frame.Finish();
        Record(frame, c.after, ball);
        EXPECT_EQ(!frame.Damage(false).empty(), c.drawn) << c.name;
    }
}

// A big, mostly clear picture turning redraws only the tiles where its texels land, now
// and before, and the pixels come out as drawing each frame whole would leave them.
TEST(RasterFrame, ATurnedPictureRedrawsOnlyWhereItShows)
{
    const int SIZE = 64, SW = 256, SH = 192;
    std::vector<uint32_t> texels(SIZE * SIZE, 0);
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x)
            texels[size_t(y * SIZE + x)] = 0xFFE0C040;
    Raster::Surface spot;
    spot.Adopt(std::move(texels), SIZE, SIZE);
    const Raster::Rect all{0, 0, SW, SH};
    const auto record = [&](Raster::Frame& frame, float angle) {
        frame.Begin(SW, SH);
        frame.AddClear(0xFF102030);
        Raster::Vertex v[4];
        TurnedCorners(v, SW / 2.0f, SH / 2.0f, 160, angle);
        frame.AddQuad(v, 1, Raster::Paint{&spot, Raster::Blend::Alpha, true}, false, all);
    };
    Raster::Surface incremental, whole;
    incremental.Allocate(SW, SH);
    whole.Allocate(SW, SH);
    Raster::Frame frame;
    const float angles[] = {0.2f, 0.5f, 0.8f};
    int redrawn = 0;
    for (size_t i = 0; i < std::size(angles); ++i)
    {
        record(frame, angles[i]);
        redrawn = 0;
        for (const Raster::Rect& r : DrawDamage(frame, incremental, i == 0))
            redrawn += (r.x1 - r.x0) * (r.y1 - r.y0);
    }
    EXPECT_LT(redrawn, SW * SH / 4);
    Raster::Frame fresh;
    record(fresh, angles[std::size(angles) - 1]);
    DrawDamage(fresh, whole, true);
    EXPECT_EQ(Pixels(incremental), Pixels(whole));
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

// A picture scaled past any screen (a data file's scale of 1e30) or placed at no number draws
// nothing and leaves the frame as it was; the sanitizers see no overflow on the way.
TEST(RasterQuad, CornersPastAnyScreenDrawNothing)
{
    const Raster::Surface ball = MakeBall();
    const Raster::Rect all{0, 0, W, H};
    const float huge = 1e30f;
    const struct
    {
        const char* what;
        float x, y, w, h;
    } cases[] = {
        {"scaled up", -huge, -huge, 2 * huge, 2 * huge},
        {"far off", 1e7f, 10, 16, 16},
        {"no number", std::nanf(""), 10, 16, 16},
        {"infinite", 10, 10, std::numeric_limits<float>::infinity(), 16},
    };
    for (const auto& c : cases)
        for (const Raster::Surface* texture : {&ball, static_cast<const Raster::Surface*>(nullptr)})
        {
            Raster::Surface frame;
            frame.Allocate(W, H);
            Raster::Clear(frame, all, 0xFF204060);
            const std::vector<uint32_t> before = Pixels(frame);
            Raster::Vertex v[4];
            Corners(v, c.x, c.y, c.w, c.h);
            Raster::DrawQuad(frame, all, v, Raster::Paint{texture, Raster::Blend::Alpha, false});
            EXPECT_EQ(before, Pixels(frame)) << c.what;
            EXPECT_FALSE(Raster::CoversAll(all, all, v, Raster::Paint{texture, Raster::Blend::Alpha, false})) << c.what;
        }
}

// A picture all one colour (a dimmer) draws as a fill of that colour; it must leave the
// pixels a picture that only looks uniform where it is sampled leaves.
TEST(RasterQuad, AUniformPictureDrawsAsItsColourWouldSampled)
{
    const uint32_t DIM = 0x8C102030;
    Raster::Surface uniform, lookalike;
    uniform.Adopt(std::vector<uint32_t>(8 * 8, DIM), 8, 8);
    // Two columns more, never sampled by a quad over the first eight.
    std::vector<uint32_t> texels(10 * 8, DIM);
    for (int y = 0; y < 8; ++y)
        texels[size_t(y * 10 + 9)] = 0xFFFFFFFF;
    lookalike.Adopt(std::move(texels), 10, 8);
    struct Case
    {
        const char* name;
        float x, y, w, h, angle;
        uint32_t tint;
        Raster::Blend blend;
    };
    const Case cases[] = {
        {"stretched over whole pixels", 0, 0, 64, 48, 0, 0xFFFFFFFF, Raster::Blend::Alpha},
        {"off the grid, tinted", 3.5f, 2.25f, 50, 30, 0, 0x80FF8040, Raster::Blend::Alpha},
        {"turned", 40, 30, 40, 40, 0.4f, 0xFFFFFFFF, Raster::Blend::Alpha},
        {"added", 10, 10, 60, 40, 0, 0xC0FFFFFF, Raster::Blend::Add},
    };
    const Raster::Rect all{0, 0, W, H};
    for (const Case& c : cases)
    {
        Raster::Surface fast, sampled;
        fast.Allocate(W, H);
        sampled.Allocate(W, H);
        for (Raster::Surface* s : {&fast, &sampled})
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    s->Row(y)[x] = 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | uint32_t(x + y);
        Raster::Vertex v[4];
        if (c.angle != 0)
            TurnedCorners(v, c.x, c.y, c.w, c.angle);
        else
            Corners(v, c.x, c.y, c.w, c.h);
        for (Raster::Vertex& corner : v)
            corner.color = c.tint;
        Raster::DrawQuad(fast, all, v, Raster::Paint{&uniform, c.blend, true});
        for (Raster::Vertex& corner : v)
            corner.u *= 0.8f;
        Raster::DrawQuad(sampled, all, v, Raster::Paint{&lookalike, c.blend, true});
        EXPECT_EQ(Pixels(fast), Pixels(sampled)) << c.name;
    }
}

TEST(RasterSurface, OnlyAPictureOfOneColourThroughoutIsUniform)
{
    const struct
    {
        const char* name;
        int oddTexel; // -1: none
        bool uniform;
    } cases[] = {
        {"all alike", -1, true},
        {"the first texel unlike the rest", 0, false},
        {"one texel in the first row", 3, false},
        {"the last texel", 8 * 6 - 1, false},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> texels(8 * 6, 0x8C102030);
        if (c.oddTexel >= 0)
            texels[size_t(c.oddTexel)] = 0x8C102031;
        Raster::Surface picture;
        picture.Adopt(std::move(texels), 8, 6);
        EXPECT_EQ(picture.IsUniform(), c.uniform) << c.name;
    }
}

namespace
{
// A picture of smooth ramps and a sharp edge, so filtering shows everywhere.
Raster::Surface MakeRamps(int w, int h)
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = 0xFF000000u | uint32_t(x * 255 / (w - 1)) << 16 |
                                        uint32_t(y * 255 / (h - 1)) << 8 | (x > w / 2 ? 0xFFu : 0u);
    Raster::Surface picture;
    picture.Adopt(std::move(pixels), w, h);
    return picture;
}

// The filtered value of one channel where the enlarged pixel (x, y) samples the picture.
float ReferenceSample(const Raster::Surface& src, const Raster::Enlargement& to, int x, int y, int shift)
{
    const auto tap = [&](int d, int origin, int size, int* first, float* t) {
        const float at = (float(d - origin) + 0.5f) / to.scale - 0.5f;
        *first = std::clamp(int(std::floor(at)), 0, size - 2);
        *t = std::clamp(at - float(*first), 0.0f, 1.0f);
    };
    int x0 = 0, y0 = 0;
    float tx = 0, ty = 0;
    tap(x, to.x, src.width, &x0, &tx);
    tap(y, to.y, src.height, &y0, &ty);
    const auto c = [&](int sx, int sy) { return float((src.Row(sy)[sx] >> shift) & 0xFF); };
    const float top = c(x0, y0) + (c(x0 + 1, y0) - c(x0, y0)) * tx;
    const float bottom = c(x0, y0 + 1) + (c(x0 + 1, y0 + 1) - c(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}
} // namespace

// The screen drawn small and shown enlarged: each pixel is the picture filtered where it
// samples it (within a level of rounding), a part enlarged alone comes out as in the whole,
// and an enlargement by 1 is a copy.
TEST(RasterEnlarge, PixelsAreTheFilteredPictureWhereverTheAreaLies)
{
    const Raster::Surface ramps = MakeRamps(24, 18);
    const struct
    {
        const char* name;
        Raster::Enlargement to;
    } cases[] = {
        {"by 1, in place", {0, 0, 1.0f}},
        {"by 1.875 (768 lines on 1440), off the corner", {5, 3, 1.875f}},
        {"by 2.5", {0, 2, 2.5f}},
    };
    for (const auto& c : cases)
    {
        const Raster::Rect all{0, 0, W, H};
        Raster::Surface whole, part;
        whole.Allocate(W, H);
        part.Allocate(W, H);
        Raster::Enlarge(ramps, c.to, whole, all);
        const Raster::Rect piece{7, 5, 30, 21};
        Raster::Enlarge(ramps, c.to, part, piece);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const uint32_t got = whole.Row(y)[x];
                for (int shift : {0, 8, 16})
                    ASSERT_NEAR(float((got >> shift) & 0xFF), ReferenceSample(ramps, c.to, x, y, shift), 1.0f)
                        << c.name << " at " << x << "," << y;
                const bool inPiece = x >= piece.x0 && x < piece.x1 && y >= piece.y0 && y < piece.y1;
                ASSERT_EQ(part.Row(y)[x], inPiece ? got : 0u) << c.name << " at " << x << "," << y;
                if (c.to.scale == 1.0f && x < ramps.width && y < ramps.height)
                {
                    ASSERT_EQ(got, ramps.Row(y)[x]) << c.name << " at " << x << "," << y;
                }
            }
    }
}
