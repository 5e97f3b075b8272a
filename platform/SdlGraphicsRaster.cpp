#include "platform/SdlGraphicsRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Raster
{
namespace
{
// Sorts by alpha alone: 0 is clear, 255 is solid, and anything between is mixed and has to be
// blended.
RunKind KindOf(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    return a == 0 ? RUN_CLEAR : (a == 0xFF ? RUN_SOLID : RUN_MIXED);
}

// Runs pay off while they are long; a picture of scattered alpha draws pixel by pixel.
const size_t PIXELS_PER_RUN_AT_LEAST = 8;
} // namespace

void Surface::Allocate(int w, int h)
{
    decoded.reset();
    storage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    Wrap(storage.data(), w, h, w);
    opaque = false;
    uniform = false;
    runs.clear();
    rowRuns.clear();
    surveyed = true;
    clearBlocks.clear();
    blocksMapped = true;
}

// Takes over the pixels without copying them and drops the flags, so that Survey and
// MapClearBlocks look at the new picture when it is next drawn. The old runs stay until Survey
// replaces them, so nothing may read them before that.
void Surface::Adopt(std::vector<uint32_t>&& pixels, int w, int h)
{
    decoded.reset();
    storage = std::move(pixels);
    Wrap(storage.data(), w, h, w);
    surveyed = false;
    blocksMapped = false;
    clearBlocks.clear();
}

// The same for pixels still held by the decoder's buffer. Assigning a new vector to storage gives
// its memory back, which clear() would not.
void Surface::Adopt(ImageCodec::Pixels&& pixels, int w, int h)
{
    storage = std::vector<uint32_t>();
    decoded = std::move(pixels);
    Wrap(decoded.get(), w, h, w);
    surveyed = false;
    blocksMapped = false;
    clearBlocks.clear();
}

void Surface::Survey() const
{
    if (surveyed)
        return;
    surveyed = true;
    runs.clear();
    rowRuns.assign(size_t(height) + 1, 0);
    const int w = width, h = height;
    bool solid = w > 0 && h > 0;
    bool alike = solid;
    for (int y = 0; y < h; ++y)
    {
        rowRuns[size_t(y)] = uint32_t(runs.size());
        const uint32_t* row = Row(y);
        alike = alike && std::all_of(row, row + w, [first = data[0]](uint32_t p) { return p == first; });
        for (int x = 0; x < w;)
        {
            const RunKind kind = KindOf(row[x]);
            int end = x + 1;
            while (end < w && KindOf(row[end]) == kind)
                ++end;
            runs.push_back(uint32_t(end - x) << 2 | kind);
            solid = solid && kind == RUN_SOLID;
            x = end;
        }
    }
    rowRuns[size_t(h)] = uint32_t(runs.size());
    opaque = solid;
    uniform = alike;
    if (runs.size() * PIXELS_PER_RUN_AT_LEAST > size_t(w) * size_t(h))
    {
        runs.clear();
        rowRuns.clear();
    }
}

// Marks with 1 each block in which every filtered sample reads only clear texels. All blocks start
// as clear, and each texel that shows strikes out the blocks whose samples can reach it.
void Surface::MapClearBlocks() const
{
    if (blocksMapped)
        return;
    blocksMapped = true;
    // Rounded up so that a partial block at the edge counts: a width of 20 gives 3 columns of 8.
    blockColumns = (width + CLEAR_BLOCK - 1) / CLEAR_BLOCK;
    const int blockRows = (height + CLEAR_BLOCK - 1) / CLEAR_BLOCK;
    clearBlocks.assign(size_t(blockColumns) * size_t(blockRows), 1);
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* row = Row(y);
        for (int x = 0; x < width; ++x)
        {
            // A sample reads its own texel and the next one right and down, so a texel on a
            // block's first column or row also matters to the block before. At x = 8 the columns
            // run from 7 / 8 = 0 to 8 / 8 = 1, and both are struck out; at x = 9 only column 1 is.
            if ((row[x] >> 24) == 0)
                continue;
            // This texel is read by samples in its own block and in the blocks just left and above.
            for (int by = std::max(0, (y - 1) / CLEAR_BLOCK); by <= y / CLEAR_BLOCK; ++by)
                for (int bx = std::max(0, (x - 1) / CLEAR_BLOCK); bx <= x / CLEAR_BLOCK; ++bx)
                    clearBlocks[size_t(by) * size_t(blockColumns) + size_t(bx)] = 0;
        }
    }
}

// Points the surface at pixels without owning or copying them. The pitch counts pixels, not bytes.
// The maps and their flags are left alone, so they are the caller's to set.
void Surface::Wrap(uint32_t* pixels, int w, int h, int rowPitch)
{
    data = pixels;
    width = w;
    height = h;
    pitch = rowPitch;
}

void Surface::Release()
{
    storage = std::vector<uint32_t>();
    decoded.reset();
    runs = std::vector<uint32_t>();
    rowRuns = std::vector<uint32_t>();
    clearBlocks = std::vector<uint8_t>();
    blocksMapped = true;
    data = nullptr;
    surveyed = true;
    uniform = false;
}

// Rectangles that don't meet give a reversed one, not a zeroed one, so test the result with
// IsEmpty before using its size.
Rect Intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool IsEmpty(const Rect& r)
{
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

namespace
{
// a * b / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t a, uint32_t b)
{
    // The 128 rounds to nearest, and adding t >> 8 turns the division by 256 into one by 255. For
    // 255 * 100: t = 25628, plus 100 is 25728, and shifted down that is 100 again, so 255 works as
    // exactly one.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Multiplies channel by channel, alpha included; a white, solid tint leaves the pixel as it was.
inline uint32_t Modulate(uint32_t s, uint32_t tint)
{
    return Pack(Mul255(s >> 24, tint >> 24), Mul255((s >> 16) & 0xFF, (tint >> 16) & 0xFF),
                Mul255((s >> 8) & 0xFF, (tint >> 8) & 0xFF), Mul255(s & 0xFF, tint & 0xFF));
}

// Lays s over d by s's alpha, with colours not multiplied by alpha beforehand. Half-clear red
// 0x80FF0000 over black 0xFF000000 gives red 128 and alpha 128 + 127 = 255, so a solid target
// stays solid.
inline void BlendAlpha(uint32_t& d, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (a == 0)
        return;
    if (a == 255)
    {
        d = s;
        return;
    }
    const uint32_t ia = 255 - a;
    // Red and blue side by side in 16-bit lanes, then green: each lane stays below 2^16.
    uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * ia + 0x800080;
    // Mul255's last step in both lanes at once. The largest sum is 255 * 255 + 128 + 254 = 65407,
    // so blue never carries into red.
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    d = ((a + Mul255(d >> 24, ia)) << 24) | rb | (g << 8);
}

// Adds the source's colour weighted by its alpha, stopping at 255. The target's alpha is kept.
inline void BlendAdd(uint32_t& d, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (a == 0)
        return;
    const auto add = [a](uint32_t dc, uint32_t sc) { return std::min<uint32_t>(255, dc + Mul255(sc, a)); };
    d = Pack(d >> 24, add((d >> 16) & 0xFF, (s >> 16) & 0xFF), add((d >> 8) & 0xFF, (s >> 8) & 0xFF),
             add(d & 0xFF, s & 0xFF));
}

template <Blend B> inline void Put(uint32_t& d, uint32_t s)
{
    if constexpr (B == Blend::Alpha)
        BlendAlpha(d, s);
    else
        BlendAdd(d, s);
}

#if defined(__SSE2__)
// Two pixels with their channels in 16-bit lanes: b, g, r, a of the first, then the second's.
using Pair = __m128i;

inline Pair Widen(uint64_t pixels)
{
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(pixels)), _mm_setzero_si128());
}

// Reads 8 bytes, so both pixels must lie in the row. The memcpy allows for a pixel address that is
// not a multiple of 8.
inline Pair LoadPair(const uint32_t* pixels)
{
    uint64_t both;
    std::memcpy(&both, pixels, sizeof(both));
    return Widen(both);
}

// Only the low half of the packed register is returned; packing p with itself merely fills the
// other half.
inline uint64_t Narrow(Pair p)
{
    return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(p, p)));
}

// round(x / 255) in each lane, for x up to 255 * 255.
inline Pair Div255(Pair x)
{
    // Sums up to 65407 pass the signed range of a 16-bit lane, but wrapping addition and the
    // logical shift treat the lanes as unsigned, so the result holds.
    const Pair t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// One weight (0..256) for each pixel's four lanes.
inline Pair Weights(uint32_t first, uint32_t second)
{
    const short f = short(first), s = short(second);
    return _mm_set_epi16(s, s, s, s, f, f, f, f);
}

// a to b by w / 256 in each lane, rounded down.
inline Pair LerpLanes(Pair a, Pair b, Pair w)
{
    // The weights add up to 256, so the sum is at most 255 * 256 = 65280 and still fits its 16
    // bits.
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(_mm_set1_epi16(256), w)), _mm_mullo_epi16(b, w)), 8);
}

// Blends two pixels at once to the values BlendAlpha and BlendAdd give. Alpha 0 and 255 need no
// branch here: the arithmetic yields exactly the target or exactly the source.
template <Blend B> inline Pair PutLanes(Pair d, Pair s)
{
    // Spreads each pixel's alpha over its own four lanes.
    const Pair a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const Pair alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if constexpr (B == Blend::Alpha)
    {
        // The source's alpha lane as 255 makes the result's alpha a + da * (255 - a) / 255.
        const Pair colour =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
        return Div255(
            _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    }
    else
    {
        // The source's alpha lane is zeroed before the multiplication, so nothing is added to the
        // target's alpha.
        const Pair added = Div255(_mm_mullo_epi16(_mm_andnot_si128(alphaLanes, s), a));
        return _mm_min_epi16(_mm_add_epi16(d, added), _mm_set1_epi16(255));
    }
}

// n pixels with one colour laid over by its alpha, four at a time.
void FillMixed(uint32_t* d, int n, uint32_t color)
{
    const Pair a = _mm_set1_epi16(short(color >> 24));
    const Pair alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // The colour's share, its alpha lane as 255 so that the result's alpha is a + da * (255 - a) / 255.
    const Pair colour = _mm_or_si128(_mm_andnot_si128(alphaLanes, Widen(uint64_t(color) << 32 | color)),
                                     _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const Pair share = _mm_mullo_epi16(colour, a);
    const Pair rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const auto put = [&](Pair dst) { return Div255(_mm_add_epi16(share, _mm_mullo_epi16(dst, rest))); };
    int i = 0;
    for (; i + 3 < n; i += 4)
    {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const Pair low = put(_mm_unpacklo_epi8(four, _mm_setzero_si128()));
        const Pair high = put(_mm_unpackhi_epi8(four, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
    for (; i < n; ++i)
        d[i] = uint32_t(Narrow(put(Widen(d[i]))));
}

template <bool Tinted> inline Pair TintLanes(Pair s, Pair tint)
{
    return Tinted ? Div255(_mm_mullo_epi16(s, tint)) : s;
}

// n pixels laid over d.
template <Blend B, bool Tinted> void PutMixed(uint32_t* d, const uint32_t* s, int n, uint32_t tint)
{
    const Pair tintLanes = Widen(uint64_t(tint) << 32 | tint);
    int i = 0;
    for (; i + 1 < n; i += 2)
    {
        const uint64_t out = Narrow(PutLanes<B>(LoadPair(d + i), TintLanes<Tinted>(LoadPair(s + i), tintLanes)));
        std::memcpy(d + i, &out, sizeof(out));
    }
    if (i < n)
        d[i] = uint32_t(Narrow(PutLanes<B>(Widen(d[i]), TintLanes<Tinted>(Widen(s[i]), tintLanes))));
}
#else
template <Blend B, bool Tinted> void PutMixed(uint32_t* d, const uint32_t* s, int n, uint32_t tint)
{
    for (int i = 0; i < n; ++i)
        Put<B>(d[i], Tinted ? Modulate(s[i], tint) : s[i]);
}

void FillMixed(uint32_t* d, int n, uint32_t color)
{
    for (int i = 0; i < n; ++i)
        BlendAlpha(d[i], color);
}
#endif

// The writers below don't check their coordinates; they rely on a rectangle that has been through
// this cut.
Rect Bounds(const Surface& s, const Rect& clip)
{
    return Intersect(Rect{0, 0, s.width, s.height}, clip);
}

// ---- Upright rectangles at the picture's own size ----

template <Blend B> void FillRows(const Surface& dst, const Rect& r, uint32_t color)
{
    for (int y = r.y0; y < r.y1; ++y)
    {
        uint32_t* d = dst.Row(y);
        if (B == Blend::Alpha && (color >> 24) == 0xFF)
            std::fill(d + r.x0, d + r.x1, color);
        else if (B == Blend::Alpha && (color >> 24) != 0)
            FillMixed(d + r.x0, r.x1 - r.x0, color);
        else
            for (int x = r.x0; x < r.x1; ++x)
                Put<B>(d[x], color);
    }
}

void FillRect(const Surface& dst, const Rect& clip, const Rect& area, uint32_t color, Blend blend)
{
    const Rect r = Intersect(Bounds(dst, clip), area);
    if (IsEmpty(r))
        return;
    if (blend == Blend::Alpha)
        FillRows<Blend::Alpha>(dst, r, color);
    else
        FillRows<Blend::Add>(dst, r, color);
}

// The picture's texel (sx, sy) lands on the pixel (dx, dy).
struct Placement
{
    int sx, sy, dx, dy;
};

// Meant for solid source pixels only. Without a tint, laying them over is a plain copy; a tint may
// lower their alpha, and adding needs the target's colour, so those cases are blended.
template <Blend B, bool Tinted> void PutPixels(uint32_t* d, const uint32_t* s, int n, uint32_t tint)
{
    if (!Tinted && B == Blend::Alpha)
    {
        std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
        return;
    }
    PutMixed<B, Tinted>(d, s, n, tint);
}

// Texels [from, from + n) of a picture row drawn at d, clear runs skipped, solid ones copied.
template <Blend B, bool Tinted>
void PutRuns(uint32_t* d, const uint32_t* s, const uint32_t* run, int from, int n, uint32_t tint)
{
    // The walk starts at the row's first run even when from is further in. With runs of 4 clear
    // and 10 solid, from = 6 and n = 5, the second run covers 4 to 14, is cut to 6 to 11, and its
    // 5 texels land at d + 0.
    const int to = from + n;
    for (int pos = 0; pos < to; ++run)
    {
        const int length = int(*run >> 2), kind = int(*run & 3);
        const int a = std::max(pos, from), b = std::min(pos + length, to);
        // Moves on before the skip below, so that runs left of from and clear runs still count
        // towards the position.
        pos += length;
        if (a >= b || kind == RUN_CLEAR)
            continue;
        if (kind == RUN_SOLID)
            PutPixels<B, Tinted>(d + (a - from), s + a, b - a, tint);
        else
            PutMixed<B, Tinted>(d + (a - from), s + a, b - a, tint);
    }
}

template <Blend B, bool Tinted>
void BlitRows(const Surface& dst, const Surface& src, const Placement& at, const Rect& r, uint32_t tint)
{
    // What the clip cuts off the left is skipped in the picture too: with sx = 10, dx = -3 and a
    // clip starting at 0, the first texel is 10 + 3 = 13.
    const int n = r.x1 - r.x0, from = at.sx + (r.x0 - at.dx);
    for (int y = r.y0; y < r.y1; ++y)
    {
        const int sy = at.sy + y - at.dy;
        const uint32_t* s = src.Row(sy);
        uint32_t* d = dst.Row(y) + r.x0;
        // Runs come first, as they can skip clear stretches. Without them a solid picture is still
        // copied by rows, and only the rest is blended pixel by pixel. Blit's Survey must have run
        // for these tests to mean anything.
        if (!src.runs.empty())
            PutRuns<B, Tinted>(d, s, src.runs.data() + src.rowRuns[size_t(sy)], from, n, tint);
        else if (src.opaque)
            PutPixels<B, Tinted>(d, s + from, n, tint);
        else
            PutMixed<B, Tinted>(d, s + from, n, tint);
    }
}

// Draws a picture at its own size. The w x h texels from at must lie inside the picture, which
// FindPlainRectangle has checked; only the target side is cut here.
void Blit(const Surface& dst, const Rect& clip, const Surface& src, const Placement& at, int w, int h, uint32_t tint,
          Blend blend)
{
    const Rect r = Intersect(Bounds(dst, clip), Rect{at.dx, at.dy, at.dx + w, at.dy + h});
    if (IsEmpty(r))
        return;
    // After the test for an empty rectangle, so a picture that is clipped away is not surveyed.
    src.Survey();
    const bool tinted = tint != 0xFFFFFFFF;
    if (blend == Blend::Alpha)
        tinted ? BlitRows<Blend::Alpha, true>(dst, src, at, r, tint)
               : BlitRows<Blend::Alpha, false>(dst, src, at, r, tint);
    else
        tinted ? BlitRows<Blend::Add, true>(dst, src, at, r, tint) : BlitRows<Blend::Add, false>(dst, src, at, r, tint);
}

// ---- Everything else: triangles sampled at pixel centres ----

// A value spread linearly over a triangle: value = c + dx * x + dy * y.
struct Plane
{
    float c = 0, dx = 0, dy = 0;
    float At(float x, float y) const { return c + dx * x + dy * y; }
};

// Solves for the plane through three corners. With corners (0,0), (10,0), (0,10) and values 0, 20,
// 0, dx is 20 * 10 / 100 = 2, dy is 0, and x = 3 gives 6. A triangle without area divides by zero:
// FillTriangle turns those away first, and MayShowIn tests the results.
Plane MakePlane(const Vertex* p[3], const float value[3])
{
    const float x1 = p[1]->x - p[0]->x, y1 = p[1]->y - p[0]->y;
    const float x2 = p[2]->x - p[0]->x, y2 = p[2]->y - p[0]->y;
    const float inv = 1.0f / (x1 * y2 - x2 * y1);
    const float a1 = value[1] - value[0], a2 = value[2] - value[0];
    Plane plane;
    plane.dx = (a1 * y2 - a2 * y1) * inv;
    plane.dy = (a2 * x1 - a1 * x2) * inv;
    plane.c = value[0] - plane.dx * p[0]->x - plane.dy * p[0]->y;
    return plane;
}

// Where an edge crosses a row's centre line, the same for both triangles that share it.
float EdgeX(const Vertex* p, const Vertex* q, float y)
{
    // Both triangles of a quad may name their shared edge in opposite directions. Putting its ends
    // in one order makes both compute the same float, so the seam has neither gaps nor pixels
    // drawn twice.
    if (q->y < p->y || (q->y == p->y && q->x < p->x))
        std::swap(p, q);
    // Level edges would divide by zero; FillTriangle only asks for an edge whose ends lie on
    // different sides of the row's centre.
    return p->x + (y - p->y) * (q->x - p->x) / (q->y - p->y);
}

// Texel places in 16.16 fixed point, stepped along a span.
int32_t ToFixed(float texels)
{
    // 30000 * 65536 is about 1.97 billion, just within a signed 32-bit number. 1.5 texels become
    // 98304.
    const float LIMIT = 30000.0f;
    return int32_t(std::clamp(texels, -LIMIT, LIMIT) * 65536.0f);
}

// a to b by w / 256, both channel pairs at once.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w)
{
    // Red and blue are shifted down into place, while alpha and green are multiplied after their
    // shift and so end up in place already. Halves round down: 0 to 255 at w = 128 gives 127.
    const uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t ag = (((a >> 8) & 0xFF00FF) * (256 - w) + ((b >> 8) & 0xFF00FF) * w) & 0xFF00FF00;
    return rb | ag;
}

// How a quad's pixels get their colour: the picture's texels within bounds and the shading.
struct Shader
{
    const Surface* texture = nullptr;
    bool linear = false;
    int bx0 = 0, by0 = 0, bx1 = 1, by1 = 1; // texels a sample may reach
    bool shaded = false;                    // the corners differ in colour
    uint32_t tint = 0xFFFFFFFF;

    // Clamping to the quad's own texels, not the whole picture's, keeps a filtered edge from
    // picking up what lies beside it on the same sheet.
    const uint32_t* Row(int y) const { return texture->Row(std::clamp(y, by0, by1 - 1)); }
    int Column(int x) const { return std::clamp(x, bx0, bx1 - 1); }
    uint32_t Nearest(int32_t u, int32_t v) const { return Row(v >> 16)[Column(u >> 16)]; }
    uint32_t Linear(int32_t u, int32_t v) const;
};

inline uint32_t Shader::Linear(int32_t u, int32_t v) const
{
    // Texel centres lie at halves, so half a texel is taken off to find the upper left of the
    // four. At 1.5 texels this gives x = 1 with weight 0, which is texel 1 unmixed.
    u -= 0x8000;
    v -= 0x8000;
    const int x = u >> 16, y = v >> 16;
    const uint32_t *top = Row(y), *bottom = Row(y + 1);
    const int left = Column(x), right = Column(x + 1);
    const uint32_t p00 = top[left], p10 = top[right], p01 = bottom[left], p11 = bottom[right];
    // Four clear texels draw nothing in either blend mode, so the mixing is skipped.
    if (((p00 | p10 | p01 | p11) >> 24) == 0)
        return 0;
    const uint32_t wx = (uint32_t(u) >> 8) & 0xFF, wy = (uint32_t(v) >> 8) & 0xFF;
    return Lerp(Lerp(p00, p10, wx), Lerp(p01, p11, wx), wy);
}

// The planes of one triangle: texel place and, when shaded, the four channels.
struct TrianglePlanes
{
    Plane u, v;
    Plane channel[4]; // a, r, g, b
};

uint32_t ShadeAt(const TrianglePlanes& planes, float x, float y)
{
    // Channels go in from alpha down to blue, each shifting the others up by a byte. The 0.5
    // rounds to nearest.
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out = (out << 8) | uint32_t(std::clamp(planes.channel[i].At(x, y) + 0.5f, 0.0f, 255.0f));
    return out;
}

#if defined(__SSE2__)
// The filtered samples at two places, each read from the 2 x 2 texels at its top left.
inline Pair SamplePair(const uint32_t* first, const uint32_t* second, std::ptrdiff_t pitch, Pair wx, Pair wy)
{
    // Each load brings a left texel and its right neighbour. Unpacking gathers both places' left
    // texels in one register and their right ones in another, so one blend serves two pixels.
    const Pair top1 = LoadPair(first), top2 = LoadPair(second);
    const Pair bottom1 = LoadPair(first + pitch), bottom2 = LoadPair(second + pitch);
    // Across first, then down, each step rounded down.
    const Pair top = LerpLanes(_mm_unpacklo_epi64(top1, top2), _mm_unpackhi_epi64(top1, top2), wx);
    const Pair bottom = LerpLanes(_mm_unpacklo_epi64(bottom1, bottom2), _mm_unpackhi_epi64(bottom1, bottom2), wx);
    return LerpLanes(top, bottom, wy);
}

// n filtered samples from u, v on by du, dv (16.16, less half a texel) laid over d.
template <Blend B, bool Tinted>
void PutSamples(uint32_t* d, int n, int32_t u, int32_t v, int32_t du, int32_t dv, const Surface& t, uint32_t tint)
{
    const std::ptrdiff_t pitch = t.pitch;
    const Pair tintLanes = Widen(uint64_t(tint) << 32 | tint);
    // Nothing is clamped here: each sample's 2 x 2 texels must lie inside the picture, as
    // StepsInside ensures for FillSpan.
    const auto texel = [&](int32_t tu, int32_t tv) { return t.data + (tv >> 16) * pitch + (tu >> 16); };
    const auto put = [&](uint64_t dst, Pair s) {
        return Narrow(PutLanes<B>(Widen(dst), TintLanes<Tinted>(s, tintLanes)));
    };
    // Both pixels' places, u then v, in 32-bit lanes: their weights are the bits below the texel.
    Pair places = _mm_set_epi32(v + dv, u + du, v, u);
    // Twice the step, as each round draws two pixels.
    const Pair step = _mm_set_epi32(2 * dv, 2 * du, 2 * dv, 2 * du);
    int i = 0;
    for (; i + 1 < n; i += 2, places = _mm_add_epi32(places, step))
    {
        const int32_t u1 = u + du * i, v1 = v + dv * i;
        // Bits 8 to 15 of a 16.16 place are the top eight bits of its fraction, a weight from 0 to
        // 255. The shuffles then spread each pixel's u weight, in lane 0 of its half, and its v
        // weight, in lane 2, over all four channels.
        const Pair w = _mm_and_si128(_mm_srli_epi32(places, 8), _mm_set1_epi32(0xFF));
        const Pair wx = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0), 0);
        const Pair wy = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 2, 2, 2));
        uint64_t both;
        std::memcpy(&both, d + i, sizeof(both));
        const uint64_t out = put(both, SamplePair(texel(u1, v1), texel(u1 + du, v1 + dv), pitch, wx, wy));
        std::memcpy(d + i, &out, sizeof(out));
    }
    // The last sample of an odd count is taken twice at the same place and one result is dropped,
    // so the place after it, which may be outside the picture, is never read.
    if (i < n)
    {
        const int32_t u1 = u + du * i, v1 = v + dv * i;
        const uint32_t wx = (uint32_t(u1) >> 8) & 0xFF, wy = (uint32_t(v1) >> 8) & 0xFF;
        d[i] = uint32_t(put(d[i], SamplePair(texel(u1, v1), texel(u1, v1), pitch, Weights(wx, wx), Weights(wy, wy))));
    }
}
#else
template <Blend B, bool Tinted>
void PutSamples(uint32_t* d, int n, int32_t u, int32_t v, int32_t du, int32_t dv, const Surface& t, uint32_t tint)
{
    const std::ptrdiff_t pitch = t.pitch;
    for (int i = 0; i < n; ++i, u += du, v += dv)
    {
        const uint32_t* top = t.data + (v >> 16) * pitch + (u >> 16);
        const uint32_t wx = (uint32_t(u) >> 8) & 0xFF, wy = (uint32_t(v) >> 8) & 0xFF;
        const uint32_t s = Lerp(Lerp(top[0], top[1], wx), Lerp(top[pitch], top[pitch + 1], wx), wy);
        Put<B>(d[i], Tinted ? Modulate(s, tint) : s);
    }
}
#endif

// True when every sample from texel (tx0, ty0) to (tx1, ty1), both inside the picture,
// falls in clear blocks.
inline bool AllClearBetween(const Surface& t, int tx0, int ty0, int tx1, int ty1)
{
    // The shifts by 3 below divide by the block size and must change along with it.
    static_assert(Surface::CLEAR_BLOCK == 8);
    const uint8_t* blocks = t.clearBlocks.data();
    const size_t columns = size_t(t.blockColumns);
    const int bx0 = tx0 >> 3, by0 = ty0 >> 3, bx1 = tx1 >> 3, by1 = ty1 >> 3;
    if (!blocks[size_t(by0) * columns + size_t(bx0)] || !blocks[size_t(by1) * columns + size_t(bx1)])
        return false;
    // A short stretch crosses at most the two other corners of the blocks at its ends.
    if (std::abs(bx1 - bx0) > 1 || std::abs(by1 - by0) > 1)
        return false;
    // A diagonal stretch may pass through the other two corners of the square. From texel (6, 7)
    // to (9, 9) the ends are in blocks (0, 0) and (1, 1), so (1, 0) and (0, 1) must be clear as
    // well.
    return blocks[size_t(by0) * columns + size_t(bx1)] && blocks[size_t(by1) * columns + size_t(bx0)];
}

// The filtered samples of a span whose every sample reads texels inside the picture's
// bounds: no clamping, and stretches that fall among clear texels are skipped whole.
template <Blend B, bool Tinted>
void FillLinearInside(uint32_t* row, int x0, int x1, int32_t u, int32_t v, int32_t du, int32_t dv, const Shader& shader)
{
    const Surface& t = *shader.texture;
    // Surfaces made by Allocate have no block map, so their spans are drawn in full.
    const bool skipClear = !t.clearBlocks.empty();
    // At one texel a pixel or less, eight samples span at most 7 texels, so their ends lie in the
    // same or neighbouring blocks. A picture shrunk further fails that test in AllClearBetween and
    // is just drawn.
    const int STRETCH = 8;
    u -= 0x8000;
    v -= 0x8000;
    for (int x = x0; x < x1; x += STRETCH)
    {
        const int n = std::min(STRETCH, x1 - x);
        const int32_t cu = u + du * (x - x0), cv = v + dv * (x - x0);
        if (!skipClear || !AllClearBetween(t, cu >> 16, cv >> 16, (cu + du * (n - 1)) >> 16, (cv + dv * (n - 1)) >> 16))
            PutSamples<B, Tinted>(row + x, n, cu, cv, du, dv, t, shader.tint);
    }
}

// The steps [first, last) of a span, from u on by du, whose filtered samples read texels
// within [lo, hi) only; an empty range when there are none.
void StepsInside(int64_t u, int64_t du, int n, int lo, int hi, int* first, int* last)
{
    // Both the texel and its right or lower neighbour must be in range. The 64-bit sum cannot
    // overflow even for steps near ToFixed's limit.
    const auto inside = [&](int i) {
        const int64_t texel = (u + du * i - 0x8000) >> 16;
        return texel >= lo && texel + 1 < hi;
    };
    int a = 0, b = n;
    // With no movement every step gives the same answer, so the trimming loops keep either the
    // whole span or nothing.
    if (du != 0)
    {
        // Where the sample crosses each bound, then stepped to the exact steps.
        const double lowAt = (double(int64_t(lo) * 65536 + 0x8000) - double(u)) / double(du);
        const double highAt = (double(int64_t(hi - 1) * 65536 + 0x8000) - double(u)) / double(du);
        const double from = std::max(0.0, std::ceil(std::min(lowAt, highAt)));
        const double to = std::min(double(n), std::floor(std::max(lowAt, highAt)) + 1.0);
        a = int(std::min(from, double(n)));
        b = std::max(a, int(std::max(to, 0.0)));
    }
    // Corrects what rounding let in, and only ever narrows the range, so no outside step remains;
    // one left out merely takes the slower way. With u at 0.5 texel, one texel a step, bounds 0 to
    // 4 and n = 4, the estimate is [0, 4), and step 3 is trimmed because it would read texel 4.
    while (a < b && !inside(a))
        ++a;
    while (b > a && !inside(b - 1))
        --b;
    *first = a;
    *last = b;
}

template <Blend B>
void FillSpanSlowly(uint32_t* row, int x0, int x1, int32_t u, int32_t v, int32_t du, int32_t dv, float y,
                    const Shader& shader, const TrianglePlanes& planes)
{
    // Takes every kind of span, since Shader clamps each sample. Without a texture the texel is
    // white, so the shading or tint alone gives the colour.
    for (int x = x0; x < x1; ++x, u += du, v += dv)
    {
        uint32_t s = !shader.texture ? 0xFFFFFFFF : (shader.linear ? shader.Linear(u, v) : shader.Nearest(u, v));
        // The channel planes already hold the corners' colours, so the tint must not be multiplied
        // in as well.
        if (shader.shaded)
            s = Modulate(s, ShadeAt(planes, float(x) + 0.5f, y));
        else if (shader.tint != 0xFFFFFFFF)
            s = Modulate(s, shader.tint);
        Put<B>(row[x], s);
    }
}

template <Blend B>
void FillSpan(uint32_t* row, int x0, int x1, float y, const Shader& shader, const TrianglePlanes& planes)
{
    // Everything is evaluated at the pixel's centre, matching the rounding by which FillTriangle
    // picks its pixels.
    const float first = float(x0) + 0.5f;
    const int32_t u = ToFixed(planes.u.At(first, y)), v = ToFixed(planes.v.At(first, y));
    const int32_t du = ToFixed(planes.u.dx), dv = ToFixed(planes.v.dx);
    if (!shader.texture || !shader.linear || shader.shaded || x1 <= x0)
    {
        FillSpanSlowly<B>(row, x0, x1, u, v, du, dv, y, shader, planes);
        return;
    }
    // The middle of the span reads texels well inside the picture; only its ends are clamped.
    int ua = 0, ub = 0, va = 0, vb = 0;
    StepsInside(u, du, x1 - x0, shader.bx0, shader.bx1, &ua, &ub);
    StepsInside(v, dv, x1 - x0, shader.by0, shader.by1, &va, &vb);
    // The steps where both directions are inside. If the two ranges don't meet, b is raised to a,
    // the middle is empty, and the two slow calls still cover the span between them.
    const int a = std::max(ua, va), b = std::max(a, std::min(ub, vb));
    FillSpanSlowly<B>(row, x0, x0 + a, u, v, du, dv, y, shader, planes);
    // Places are whole numbers, so u + du * a is exactly where stepping a times would arrive, and
    // the three parts join without a shift.
    const int32_t ma = u + du * a, mv = v + dv * a;
    if (shader.tint == 0xFFFFFFFF)
        FillLinearInside<B, false>(row, x0 + a, x0 + b, ma, mv, du, dv, shader);
    else
        FillLinearInside<B, true>(row, x0 + a, x0 + b, ma, mv, du, dv, shader);
    FillSpanSlowly<B>(row, x0 + b, x1, u + du * b, v + dv * b, du, dv, y, shader, planes);
}

TrianglePlanes MakePlanes(const Vertex* p[3], const Shader& shader)
{
    TrianglePlanes planes;
    if (shader.texture)
    {
        // Vertices give texture places as shares of the picture, 0 to 1; the planes work in
        // texels.
        const float w = float(shader.texture->width), h = float(shader.texture->height);
        const float u[3] = {p[0]->u * w, p[1]->u * w, p[2]->u * w};
        const float v[3] = {p[0]->v * h, p[1]->v * h, p[2]->v * h};
        planes.u = MakePlane(p, u);
        planes.v = MakePlane(p, v);
    }
    if (shader.shaded)
        for (int i = 0; i < 4; ++i)
        {
            const int shift = 24 - 8 * i;
            const float c[3] = {float((p[0]->color >> shift) & 0xFF), float((p[1]->color >> shift) & 0xFF),
                                float((p[2]->color >> shift) & 0xFF)};
            planes.channel[i] = MakePlane(p, c);
        }
    return planes;
}

void FillTriangle(const Surface& dst, const Rect& clip, const Vertex& a, const Vertex& b, const Vertex& c,
                  const Shader& shader, Blend blend)
{
    const Vertex* p[3] = {&a, &b, &c};
    // From top to bottom, so p[0] to p[2] is the edge that spans every row and the other two take
    // turns at p[1].
    std::sort(p, p + 3, [](const Vertex* l, const Vertex* r) { return l->y < r->y; });
    const float area = (p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[2]->x - p[0]->x) * (p[1]->y - p[0]->y);
    // A triangle without area covers no pixel centre and would make MakePlane divide by zero.
    if (area == 0.0f || !std::isfinite(area))
        return;
    const TrianglePlanes planes = MakePlanes(p, shader);
    const Rect r = Bounds(dst, clip);
    // A row belongs to the triangle if its centre is at or below the top and above the bottom.
    // From 2.5 to 5.5 that is rows 2, 3 and 4; a shape starting at 5.5 begins with row 5, so
    // neighbours share no row. Columns follow the same rule.
    const int rowStart = std::max(r.y0, int(std::ceil(p[0]->y - 0.5f)));
    const int rowEnd = std::min(r.y1, int(std::ceil(p[2]->y - 0.5f)));
    for (int row = rowStart; row < rowEnd; ++row)
    {
        const float y = float(row) + 0.5f;
        const float xa = EdgeX(p[0], p[2], y);
        const float xb = y < p[1]->y ? EdgeX(p[0], p[1], y) : EdgeX(p[1], p[2], y);
        // Sorting by height loses the winding, so either edge may be the left one.
        const int x0 = std::max(r.x0, int(std::ceil(std::min(xa, xb) - 0.5f)));
        const int x1 = std::min(r.x1, int(std::ceil(std::max(xa, xb) - 0.5f)));
        if (blend == Blend::Alpha)
            FillSpan<Blend::Alpha>(dst.Row(row), x0, x1, y, shader, planes);
        else
            FillSpan<Blend::Add>(dst.Row(row), x0, x1, y, shader, planes);
    }
}

Shader MakeShader(const Vertex v[4], const Paint& paint)
{
    Shader shader;
    shader.texture = paint.texture;
    shader.linear = paint.linear;
    // Used only when the corners agree; otherwise the planes made from all four colours take over.
    shader.tint = v[0].color;
    shader.shaded = v[1].color != v[0].color || v[2].color != v[0].color || v[3].color != v[0].color;
    if (!paint.texture)
        return shader;
    const auto [u0, u1] = std::minmax({v[0].u, v[1].u, v[2].u, v[3].u});
    const auto [t0, t1] = std::minmax({v[0].v, v[1].v, v[2].v, v[3].v});
    const int w = paint.texture->width, h = paint.texture->height;
    // Each range holds at least one texel, even for a quad without texture width, so the clamps in
    // Shader have valid bounds. On a 64-wide picture, u from 0.25 to 0.5 gives 16 to 32, and
    // samples stay within texels 16 to 31.
    shader.bx0 = std::clamp(int(std::lround(u0 * float(w))), 0, w - 1);
    shader.bx1 = std::clamp(int(std::lround(u1 * float(w))), shader.bx0 + 1, w);
    shader.by0 = std::clamp(int(std::lround(t0 * float(h))), 0, h - 1);
    shader.by1 = std::clamp(int(std::lround(t1 * float(h))), shader.by0 + 1, h);
    return shader;
}

// ---- Telling the cheap quads apart ----

bool IsUpright(const Vertex v[4])
{
    // Expects the corners in the order top left, top right, bottom right, bottom left. Mirrored,
    // turned or empty quads fail and go the triangle way.
    return v[0].y == v[1].y && v[3].y == v[2].y && v[0].x == v[3].x && v[1].x == v[2].x && v[1].x > v[0].x &&
           v[3].y > v[0].y;
}

bool HasUprightTexels(const Vertex v[4])
{
    return v[0].v == v[1].v && v[3].v == v[2].v && v[0].u == v[3].u && v[1].u == v[2].u && v[1].u > v[0].u &&
           v[3].v > v[0].v;
}

// An upright one-coloured quad cut to whole pixels, as a plain copy places it.
struct PlainRectangle
{
    Rect area;
    Placement at{}; // where its texels come from, for a picture shown one to one
};

bool IsOneColoured(const Vertex v[4])
{
    return v[1].color == v[0].color && v[2].color == v[0].color && v[3].color == v[0].color;
}

// False unless the quad is upright, one-coloured and, with a picture, shows its texels one to one.
bool FindPlainRectangle(const Vertex v[4], const Surface* texture, PlainRectangle* plain)
{
    if (!IsOneColoured(v) || !IsUpright(v) || (texture && !HasUprightTexels(v)))
        return false;
    // The place and the size are cut to whole pixels separately, so the size doesn't depend on the
    // fraction of the place: from 10.75 to 42.75 the copy starts at 10 and is 32 wide.
    const int dx = int(v[0].x), dy = int(v[0].y);
    const int w = int(v[1].x - v[0].x), h = int(v[3].y - v[0].y);
    plain->area = Rect{dx, dy, dx + w, dy + h};
    if (!texture)
        return true;
    const float tw = float(texture->width), th = float(texture->height);
    const int sx = int(std::lround(v[0].u * tw)), sy = int(std::lround(v[0].v * th));
    const int sw = int(std::lround((v[1].u - v[0].u) * tw)), sh = int(std::lround((v[3].v - v[0].v) * th));
    plain->at = Placement{sx, sy, dx, dy};
    // A 32-texel piece drawn 32 pixels wide can be copied; at 40 pixels it needs sampling. The
    // texels must also lie inside the picture, as Blit doesn't check. The result is filled in even
    // when the answer is false, and must then be ignored.
    return sw == w && sh == h && sx >= 0 && sy >= 0 && sx + sw <= texture->width && sy + sh <= texture->height;
}

// A quad with a corner past this (or not a number) is nothing the screen could show, and its
// pixel sums would overflow an int: it is not drawn.
bool IsWithinReach(const Vertex v[4])
{
    const float REACH = 1e6f;
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(v[i].x) <= REACH && std::fabs(v[i].y) <= REACH))
            return false;
    return true;
}

// True means the quad is dealt with, even if the clip left nothing of it to draw.
bool DrawPlainRectangle(const Surface& dst, const Rect& clip, const Vertex v[4], const Paint& paint)
{
    PlainRectangle plain;
    if (!FindPlainRectangle(v, paint.texture, &plain))
        return false;
    const Rect& r = plain.area;
    if (!paint.texture)
        FillRect(dst, clip, r, v[0].color, paint.blend);
    else
        Blit(dst, clip, *paint.texture, plain.at, r.x1 - r.x0, r.y1 - r.y0, v[0].color, paint.blend);
    return true;
}

bool Encloses(const Rect& outer, const Rect& inner)
{
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}
} // namespace

// Overwrites, alpha included, without blending.
void Clear(Surface& dst, const Rect& area, uint32_t color)
{
    const Rect r = Bounds(dst, area);
    for (int y = r.y0; y < r.y1; ++y)
        std::fill(dst.Row(y) + r.x0, dst.Row(y) + r.x1, color);
}

bool CoversAll(const Rect& area, const Rect& clip, const Vertex v[4], const Paint& paint)
{
    PlainRectangle plain;
    return IsWithinReach(v) && paint.blend == Blend::Alpha && (v[0].color >> 24) == 0xFF &&
           (!paint.texture || paint.texture->IsOpaque()) && Encloses(clip, area) &&
           FindPlainRectangle(v, paint.texture, &plain) && Encloses(plain.area, area);
}

// False is a promise that the quad lays nothing visible on the area; true only means it might.
// Frame's footprints depend on that: a tile wrongly left out would not be redrawn.
bool MayShowIn(const Rect& area, const Vertex v[4], const Surface& texture)
{
    texture.MapClearBlocks();
    if (texture.clearBlocks.empty())
        return true;
    // The texels the area's corners map to, through the planes of both triangles.
    const float w = float(texture.width), h = float(texture.height);
    float u0 = w, u1 = 0, t0 = h, t1 = 0;
    // The same split as in DrawQuad, as each triangle has its own mapping. A plane is linear, so
    // its extremes over the area are at the area's corners.
    const int TRIANGLES[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& triangle : TRIANGLES)
    {
        const Vertex* p[3] = {&v[triangle[0]], &v[triangle[1]], &v[triangle[2]]};
        const float us[3] = {p[0]->u * w, p[1]->u * w, p[2]->u * w}, ts[3] = {p[0]->v * h, p[1]->v * h, p[2]->v * h};
        const Plane pu = MakePlane(p, us), pt = MakePlane(p, ts);
        for (const float x : {float(area.x0), float(area.x1)})
            for (const float y : {float(area.y0), float(area.y1)})
            {
                const float u = pu.At(x, y), t = pt.At(x, y);
                // A triangle without area gives no usable mapping, so the answer is the cautious
                // one.
                if (!std::isfinite(u) || !std::isfinite(t))
                    return true;
                u0 = std::min(u0, u), u1 = std::max(u1, u), t0 = std::min(t0, t), t1 = std::max(t1, t);
            }
    }
    // A sample reads the texel on either side of its place, clamped into the picture.
    const auto column = [&](float u) { return int(std::clamp(u, 0.0f, w - 1.0f)); };
    const auto row = [&](float t) { return int(std::clamp(t, 0.0f, h - 1.0f)); };
    // One texel more on each side for the filter's reach: texels 9.5 to 14 widen to 8.5 to 15,
    // which is still block 1 alone.
    const int bx0 = column(u0 - 1.0f) / Surface::CLEAR_BLOCK, bx1 = column(u1 + 1.0f) / Surface::CLEAR_BLOCK;
    const int by0 = row(t0 - 1.0f) / Surface::CLEAR_BLOCK, by1 = row(t1 + 1.0f) / Surface::CLEAR_BLOCK;
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            if (!texture.clearBlocks[size_t(by) * size_t(texture.blockColumns) + size_t(bx)])
                return true;
    return false;
}

void DrawQuad(Surface& dst, const Rect& clip, const Vertex v[4], const Paint& paint)
{
    if (!IsWithinReach(v))
        return;
    // Every sample of a picture all one colour is that colour: the corners carry it instead.
    if (paint.texture && IsOneColoured(v) && paint.texture->IsUniform())
    {
        Vertex plain[4];
        for (int i = 0; i < 4; ++i)
        {
            plain[i] = v[i];
            plain[i].color = Modulate(paint.texture->data[0], v[i].color);
        }
        DrawQuad(dst, clip, plain, Paint{nullptr, paint.blend, paint.linear});
        return;
    }
    if (DrawPlainRectangle(dst, clip, v, paint))
        return;
    if (paint.texture)
        paint.texture->MapClearBlocks();
    const Shader shader = MakeShader(v, paint);
    FillTriangle(dst, clip, v[0], v[1], v[2], shader, paint.blend);
    FillTriangle(dst, clip, v[0], v[2], v[3], shader, paint.blend);
}

void DrawLine(Surface& dst, const Rect& clip, float x1, float y1, float x2, float y2, uint32_t color)
{
    const Rect r = Bounds(dst, clip);
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    if (!std::isfinite(length))
        return;
    const int steps = int(std::ceil(length));
    for (int i = 0; i <= steps; ++i)
    {
        const float t = steps ? float(i) / float(steps) : 0.0f;
        const int x = int(std::floor(x1 + dx * t)), y = int(std::floor(y1 + dy * t));
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            BlendAlpha(dst.Row(y)[x], color);
    }
}
namespace
{
// Where each pixel of a row (or column) of the enlarged picture samples the picture: the
// left of the two pixels it reads and the weight (0..256) of the right one.
struct Taps
{
    std::vector<int> first;
    std::vector<uint32_t> weight;
};

Taps MakeTaps(int from, int to, int origin, float scale, int size)
{
    Taps taps;
    for (int d = from; d < to; ++d)
    {
        const float at = (float(d - origin) + 0.5f) / scale - 0.5f;
        int first = int(std::floor(at));
        uint32_t weight = uint32_t(std::lround((at - float(first)) * 256.0f));
        if (first < 0)
            first = 0, weight = 0;
        if (first > size - 2)
            first = size - 2, weight = 256;
        taps.first.push_back(first);
        taps.weight.push_back(std::min<uint32_t>(weight, 256));
    }
    return taps;
}

// One row of src filtered across to the area's columns.
void FilterAcross(const uint32_t* row, const Taps& columns, uint32_t* out)
{
    const size_t n = columns.first.size();
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 1 < n; i += 2)
    {
        const Pair a = LoadPair(row + columns.first[i]), b = LoadPair(row + columns.first[i + 1]);
        const Pair w = Weights(columns.weight[i], columns.weight[i + 1]);
        const uint64_t both = Narrow(LerpLanes(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), w));
        std::memcpy(out + i, &both, sizeof(both));
    }
#endif
    for (; i < n; ++i)
        out[i] = Lerp(row[columns.first[i]], row[columns.first[i] + 1], columns.weight[i]);
}

// Two filtered rows mixed down, weight (0..256) of the lower one.
void FilterDown(const uint32_t* upper, const uint32_t* lower, uint32_t weight, uint32_t* out, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    const Pair w = _mm_set1_epi16(short(weight));
    for (; i + 1 < n; i += 2)
    {
        const uint64_t both = Narrow(LerpLanes(LoadPair(upper + i), LoadPair(lower + i), w));
        std::memcpy(out + i, &both, sizeof(both));
    }
#endif
    for (; i < n; ++i)
        out[i] = Lerp(upper[i], lower[i], weight);
}
} // namespace

void Enlarge(const Surface& src, const Enlargement& to, Surface& dst, const Rect& area)
{
    const Rect r = Bounds(dst, area);
    if (IsEmpty(r) || src.width < 2 || src.height < 2)
        return;
    const Taps columns = MakeTaps(r.x0, r.x1, to.x, to.scale, src.width);
    const Taps rows = MakeTaps(r.y0, r.y1, to.y, to.scale, src.height);
    const size_t n = size_t(r.x1 - r.x0);
    // Source rows filtered across, by the evenness of their numbers: the two rows mixed
    // into one are neighbours, so they never share a slot, and each is filtered once.
    std::vector<uint32_t> filtered[2] = {std::vector<uint32_t>(n), std::vector<uint32_t>(n)};
    int filteredRow[2] = {-1, -1};
    const auto across = [&](int row) -> const uint32_t* {
        const int k = row & 1;
        if (filteredRow[k] != row)
        {
            FilterAcross(src.Row(row), columns, filtered[k].data());
            filteredRow[k] = row;
        }
        return filtered[k].data();
    };
    for (int y = r.y0; y < r.y1; ++y)
    {
        const size_t i = size_t(y - r.y0);
        const uint32_t* upper = across(rows.first[i]);
        const uint32_t* lower = across(rows.first[i] + 1);
        FilterDown(upper, lower, rows.weight[i], dst.Row(y) + r.x0, n);
    }
}
} // namespace Raster
