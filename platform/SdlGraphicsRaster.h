// Software drawing into 32-bit pixel buffers (0xAARRGGBB, straight alpha):
// what the engine draws with when no graphics card does it. Upright pictures
// at their own size, most of a frame, are plain row copies; everything else
// (turned, scaled, mirrored, shaded or bent quads) goes through one triangle
// filler that samples the picture at each pixel's centre.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ImageCodec.h"

namespace Raster
{
enum class Blend
{
    Copy,  // the source replaces what is there
    Alpha, // the source laid over by its alpha
    Add    // the source, weighted by its alpha, added
};

// A picture or a place to draw: owned pixels, or someone else's (the window's).
struct Surface
{
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&&) = default;
    Surface& operator=(Surface&&) = default;

    // Owned pixels, transparent black.
    void Allocate(int w, int h);
    // Takes the pixels over (w * h of them) as a picture that does not change.
    void Adopt(std::vector<uint32_t>&& pixels, int w, int h);
    void Adopt(ImageCodec::Pixels&& pixels, int w, int h);
    // Notes, once, whether all pixels are opaque or all alike and where each row is clear,
    // solid or in between: done when a picture is first drawn, as many are loaded and never shown.
    void Survey() const;
    bool IsOpaque() const
    {
        Survey();
        return opaque;
    }
    // Every pixel the same (a dimmer): drawn stretched, it is that colour wherever it lands.
    bool IsUniform() const
    {
        Survey();
        return uniform;
    }
    // Notes, once, which blocks of CLEAR_BLOCK texels (and the texels just right of and
    // below them, which a filtered sample there also reads) are all clear: a turned or
    // scaled picture skips the samples that fall in them.
    void MapClearBlocks() const;
    // Draws into pixels owned elsewhere; pitch counts pixels.
    void Wrap(uint32_t* pixels, int w, int h, int pitch);
    // Frees owned pixels; the size stays known.
    void Release();
    uint32_t* Row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * pitch; }

    int width = 0;
    int height = 0;
    int pitch = 0;
    uint32_t* data = nullptr;
    std::vector<uint32_t> storage;
    ImageCodec::Pixels decoded; // a decoded picture's, kept as the decoder made them
    // What Survey notes. Runs of pixels alike in alpha, row after row: length << 2 | kind
    // (RUN_CLEAR, RUN_SOLID, RUN_MIXED); rowRuns[y] is where row y's runs start. Empty for
    // surfaces drawn into.
    mutable bool surveyed = true;
    mutable bool opaque = false;  // every pixel has full alpha
    mutable bool uniform = false; // every pixel is data[0]
    mutable std::vector<uint32_t> runs;
    mutable std::vector<uint32_t> rowRuns;
    // What MapClearBlocks notes, block by block, row after row; empty until then, and
    // for surfaces drawn into.
    static constexpr int CLEAR_BLOCK = 8;
    mutable bool blocksMapped = true;
    mutable std::vector<uint8_t> clearBlocks;
    mutable int blockColumns = 0;
};

enum RunKind : uint32_t
{
    RUN_CLEAR,
    RUN_SOLID,
    RUN_MIXED
};

// Half-open pixel rectangle.
struct Rect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rect&) const = default;
};
Rect Intersect(const Rect& a, const Rect& b);
bool IsEmpty(const Rect& r);

// A corner of a quad: place in pixels, picture place in 0..1, colour 0xAARRGGBB.
struct Vertex
{
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t color = 0xFFFFFFFF;
    bool operator==(const Vertex&) const = default;
};

// What a quad is drawn with: a picture (none for plain colour), its blend, its filter.
struct Paint
{
    const Surface* texture = nullptr;
    Blend blend = Blend::Alpha;
    bool linear = true;
};

// Sets every pixel of the area to the colour.
void Clear(Surface& dst, const Rect& area, uint32_t color);
// True when the quad, clipped, still lays opaque pixels over all of the area, so a
// clear of the area just before it may be skipped.
bool CoversAll(const Rect& area, const Rect& clip, const Vertex v[4], const Paint& paint);
// False when every sample the quad takes of the picture within the area reads clear
// texels only, so drawing it there changes nothing.
bool MayShowIn(const Rect& area, const Vertex v[4], const Surface& texture);
// A quad corner by corner round its edge, tinted by its corners' colours.
void DrawQuad(Surface& dst, const Rect& clip, const Vertex v[4], const Paint& paint);
// A one-pixel line with both ends, laid over by its colour's alpha.
void DrawLine(Surface& dst, const Rect& clip, float x1, float y1, float x2, float y2, uint32_t color);

// Where a picture lands enlarged: its top-left corner at (x, y), each of its pixels
// scale pixels wide and high.
struct Enlargement
{
    int x = 0, y = 0;
    float scale = 1;
};
// The pixels of dst within the area, filtered from src as it lands there enlarged
// (src at least 2 x 2 pixels); pixels beyond src's edges take its edge.
void Enlarge(const Surface& src, const Enlargement& to, Surface& dst, const Rect& area);
} // namespace Raster
