// What the software path's screen drew, command by command. At the end of a
// frame its commands are held against the last frame's: only the tiles where
// the two differ are drawn again, onto the pixels the last frame left, and
// only those go to the window. A board sitting still costs almost nothing, and
// a picture turning slowly is drawn again once a thirtieth of a second, all such
// pictures in the same frame, unless it has turned a few pixels sooner.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/SdlGraphicsRaster.h"

namespace Raster
{
struct Command
{
    enum class Kind : uint8_t
    {
        Clear,
        Quad,
        Line // from v[0] to v[1] in v[0]'s colour
    };
    Kind kind = Kind::Quad;
    Vertex v[4];
    uintptr_t source = 0; // the picture's handle: pointers may be reused, handles are not
    const Surface* texture = nullptr;
    Blend blend = Blend::Alpha;
    bool linear = true;
    bool changing = false; // drawn from a picture that is drawn into, so never the same twice
    Rect clip;
    Rect bounds; // every pixel it may touch
    // For a turned or scaled picture with clear parts, the tiles it lays texels on, and
    // their share of the screen's; empty until a change asks for them.
    std::vector<uint8_t> footprint;
    float footprintShare = 0;
    int64_t drawnTick = 0; // the tick of the frame that drew it where it stands

    bool SameAs(const Command& other) const;
    // The same turned picture, colours and clip as other, moved too little to draw again.
    bool NearlyAs(const Command& other) const;
};

class Frame
{
public:
    // Slowly turning pictures are drawn again at least this many times a second.
    static constexpr int TURNS_SHOWN_PER_SECOND = 30;

    // Starts recording a frame for a screen of this size, shown at that time in seconds.
    void Begin(int width, int height, double time = 0.0);
    void AddClear(uint32_t color);
    void AddQuad(const Vertex v[4], uintptr_t source, const Paint& paint, bool changing, const Rect& clip);
    void AddLine(float x1, float y1, float x2, float y2, uint32_t color, const Rect& clip);
    // Where this frame differs from the last one, as rectangles; the whole screen when
    // the last one's pixels are not there to build on.
    std::vector<Rect> Damage(bool everything);
    // Draws this frame's commands within the area only.
    void Replay(Surface& dst, const Rect& area) const;
    // This frame becomes the last one.
    void Finish();

private:
    void MarkTiles(const Rect& r, std::vector<uint8_t>* tiles) const;
    // Marks the tiles a command may change: where its picture is not clear, when that is known.
    void MarkCommand(Command& c, bool current, std::vector<uint8_t>* tiles) const;
    std::vector<uint8_t> Footprint(const Command& c) const;
    std::vector<Rect> TilesToRects(const std::vector<uint8_t>& tiles) const;
    Rect Whole() const { return Rect{0, 0, m_width, m_height}; }

    int m_width = 0;
    int m_height = 0;
    int64_t m_tick = 0; // the frame's time in thirtieths of a second
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    std::vector<Command> m_current;
    std::vector<Command> m_last;
};
} // namespace Raster
