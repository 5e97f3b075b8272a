#include "platform/SdlGraphicsFrame.h"

#include <algorithm>
#include <cmath>

namespace Raster
{
namespace
{
const int TILE = 32;
// A turned picture stays where it was drawn until a corner has moved a few pixels, so slow
// turning (the main menu's sunlight and clouds) is drawn every few passes only: the more
// of the screen its drawing covers, the further, as its redraws cost that much more.
const float HOLD_PIXELS_LEAST = 2.0f;
const float HOLD_PIXELS_MOST = 5.0f;

// Upright and quarter-turned quads have edges along the axes.
bool IsTurned(const Vertex v[4])
{
    return !(v[0].y == v[1].y && v[0].x == v[3].x) && !(v[0].x == v[1].x && v[0].y == v[3].y);
}

// The pixels a shape with these corners may touch, a pixel wider all round.
Rect Around(const Vertex* v, int n, const Rect& clip)
{
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < n; ++i)
    {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    if (!std::isfinite(x0 + y0 + x1 + y1))
        return clip;
    const float LIMIT = 1e6f;
    const auto cut = [LIMIT](float f) { return int(std::clamp(f, -LIMIT, LIMIT)); };
    return Intersect(
        clip, Rect{cut(std::floor(x0)) - 1, cut(std::floor(y0)) - 1, cut(std::ceil(x1)) + 2, cut(std::ceil(y1)) + 2});
}

bool Overlaps(const Rect& a, const Rect& b)
{
    return !IsEmpty(Intersect(a, b));
}
} // namespace

bool Command::SameAs(const Command& other) const
{
    return !changing && !other.changing && kind == other.kind && std::equal(v, v + 4, other.v) &&
           source == other.source && blend == other.blend && linear == other.linear && clip == other.clip;
}

bool Command::NearlyAs(const Command& other) const
{
    if (changing || other.changing || kind != Kind::Quad || other.kind != Kind::Quad || source != other.source ||
        blend != other.blend || linear != other.linear || !(clip == other.clip) || !IsTurned(v) || !IsTurned(other.v))
        return false;
    const float hold = HOLD_PIXELS_LEAST + (HOLD_PIXELS_MOST - HOLD_PIXELS_LEAST) * other.footprintShare;
    for (int i = 0; i < 4; ++i)
        if (v[i].u != other.v[i].u || v[i].v != other.v[i].v || v[i].color != other.v[i].color ||
            !(std::fabs(v[i].x - other.v[i].x) < hold) || !(std::fabs(v[i].y - other.v[i].y) < hold))
            return false;
    return true;
}

void Frame::Begin(int width, int height, double time)
{
    m_width = width;
    m_height = height;
    m_tick = int64_t(std::floor(time * TURNS_SHOWN_PER_SECOND));
    m_current.clear();
}

void Frame::AddClear(uint32_t color)
{
    Command c;
    c.kind = Command::Kind::Clear;
    c.v[0].color = color;
    c.clip = c.bounds = Whole();
    m_current.push_back(c);
}

void Frame::AddQuad(const Vertex v[4], uintptr_t source, const Paint& paint, bool changing, const Rect& clip)
{
    Command c;
    std::copy(v, v + 4, c.v);
    c.source = source;
    c.texture = paint.texture;
    c.blend = paint.blend;
    c.linear = paint.linear;
    c.changing = changing;
    c.clip = Intersect(clip, Whole());
    c.drawnTick = m_tick;
    const size_t at = m_current.size();
    // Held within a tick: every slow turn moves on in the same frame, once a tick.
    if (at < m_last.size() && m_last[at].drawnTick == m_tick && c.NearlyAs(m_last[at]))
        std::copy(m_last[at].v, m_last[at].v + 4, c.v);
    c.bounds = Around(c.v, 4, c.clip);
    if (!IsEmpty(c.bounds))
        m_current.push_back(c);
}

void Frame::AddLine(float x1, float y1, float x2, float y2, uint32_t color, const Rect& clip)
{
    Command c;
    c.kind = Command::Kind::Line;
    c.v[0].x = x1;
    c.v[0].y = y1;
    c.v[0].color = color;
    c.v[1].x = x2;
    c.v[1].y = y2;
    c.clip = Intersect(clip, Whole());
    c.bounds = Around(c.v, 2, c.clip);
    if (!IsEmpty(c.bounds))
        m_current.push_back(c);
}

std::vector<Rect> Frame::Damage(bool everything)
{
    if (everything || m_width != m_lastWidth || m_height != m_lastHeight)
        return IsEmpty(Whole()) ? std::vector<Rect>() : std::vector<Rect>{Whole()};
    // A pixel whose commands are the same, one for one in the same order, shows the same;
    // so only the places of commands that differ (the old one's and the new one's) change.
    std::vector<uint8_t> tiles(size_t((m_width + TILE - 1) / TILE) * size_t((m_height + TILE - 1) / TILE), 0);
    const size_t n = std::max(m_current.size(), m_last.size());
    for (size_t i = 0; i < n; ++i)
    {
        Command* now = i < m_current.size() ? &m_current[i] : nullptr;
        Command* before = i < m_last.size() ? &m_last[i] : nullptr;
        if (now && before && now->SameAs(*before))
        {
            now->footprint.swap(before->footprint);
            now->footprintShare = before->footprintShare;
            continue;
        }
        if (now)
            MarkCommand(*now, true, &tiles);
        if (before)
            MarkCommand(*before, false, &tiles);
    }
    return TilesToRects(tiles);
}

void Frame::MarkCommand(Command& c, bool current, std::vector<uint8_t>* tiles) const
{
    // The last frame's pictures may be gone: only a footprint taken while they were there counts.
    if (current && c.footprint.empty() && c.kind == Command::Kind::Quad && c.texture && !c.changing && IsTurned(c.v))
    {
        c.footprint = Footprint(c);
        const auto marked = std::count(c.footprint.begin(), c.footprint.end(), uint8_t(1));
        c.footprintShare = c.footprint.empty() ? 0.0f : float(marked) / float(c.footprint.size());
    }
    if (c.footprint.size() != tiles->size())
    {
        MarkTiles(c.bounds, tiles);
        return;
    }
    for (size_t i = 0; i < tiles->size(); ++i)
        (*tiles)[i] |= c.footprint[i];
}

std::vector<uint8_t> Frame::Footprint(const Command& c) const
{
    const int columns = (m_width + TILE - 1) / TILE;
    std::vector<uint8_t> tiles(size_t(columns) * size_t((m_height + TILE - 1) / TILE), 0);
    const Rect b = Intersect(c.bounds, Whole());
    if (IsEmpty(b))
        return tiles;
    for (int ty = b.y0 / TILE; ty <= (b.y1 - 1) / TILE; ++ty)
        for (int tx = b.x0 / TILE; tx <= (b.x1 - 1) / TILE; ++tx)
        {
            const Rect tile = Intersect(Rect{tx * TILE, ty * TILE, (tx + 1) * TILE, (ty + 1) * TILE}, b);
            tiles[size_t(ty * columns + tx)] = MayShowIn(tile, c.v, *c.texture) ? 1 : 0;
        }
    return tiles;
}

void Frame::MarkTiles(const Rect& r, std::vector<uint8_t>* tiles) const
{
    const Rect c = Intersect(r, Whole());
    if (IsEmpty(c))
        return;
    const int columns = (m_width + TILE - 1) / TILE;
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty)
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx)
            (*tiles)[size_t(ty * columns + tx)] = 1;
}

std::vector<Rect> Frame::TilesToRects(const std::vector<uint8_t>& tiles) const
{
    // Runs of marked tiles along each tile row, each run grown down while the row
    // below has the same run.
    const int columns = (m_width + TILE - 1) / TILE, rows = (m_height + TILE - 1) / TILE;
    std::vector<Rect> rects;
    std::vector<size_t> open; // rects that end at the row above
    for (int ty = 0; ty < rows; ++ty)
    {
        std::vector<size_t> next;
        for (int tx = 0; tx < columns;)
        {
            if (!tiles[size_t(ty * columns + tx)])
            {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < columns && tiles[size_t(ty * columns + tx)])
                ++tx;
            const Rect run = Intersect(Rect{start * TILE, ty * TILE, tx * TILE, (ty + 1) * TILE}, Whole());
            const auto above = std::find_if(open.begin(), open.end(),
                                            [&](size_t k) { return rects[k].x0 == run.x0 && rects[k].x1 == run.x1; });
            if (above != open.end())
            {
                rects[*above].y1 = run.y1;
                next.push_back(*above);
                continue;
            }
            rects.push_back(run);
            next.push_back(rects.size() - 1);
        }
        open.swap(next);
    }
    return rects;
}

void Frame::Replay(Surface& dst, const Rect& area) const
{
    // A clear waits for the next command: a picture laid over the whole area makes it needless.
    bool clearPending = false;
    uint32_t clearColor = 0;
    for (const Command& c : m_current)
    {
        if (!Overlaps(c.bounds, area))
            continue;
        const Rect clip = Intersect(c.clip, area);
        if (c.kind == Command::Kind::Clear)
        {
            clearPending = true;
            clearColor = c.v[0].color;
            continue;
        }
        const Paint paint{c.texture, c.blend, c.linear};
        if (clearPending && !(c.kind == Command::Kind::Quad && CoversAll(area, clip, c.v, paint)))
            Clear(dst, area, clearColor);
        clearPending = false;
        if (c.kind == Command::Kind::Quad)
            DrawQuad(dst, clip, c.v, paint);
        else
            DrawLine(dst, clip, c.v[0].x, c.v[0].y, c.v[1].x, c.v[1].y, c.v[0].color);
    }
    if (clearPending)
        Clear(dst, area, clearColor);
}

void Frame::Finish()
{
    m_last.swap(m_current);
    m_current.clear();
    m_lastWidth = m_width;
    m_lastHeight = m_height;
}
} // namespace Raster
