// Pieces and their effects: one glossy gem per colour code with its glyph,
// the whitened, golden and one-coloured looks, the special-piece overlays
// (bomb, stone block, white flash, golden shine, rainbow ring), the group
// outline edge, the one-coloured ray, the pair link, the turning ring, the
// shining star and the pig's light. Frame strips run left to right, row by row.
#include "base/MathConstants.h"
#include "generator/Pieces.h"
#include "generator/Recipe.h"

#include <cmath>
#include <cstdio>

namespace datagen
{

namespace
{

const int CELL = 64;       // frame size of a piece
// Cells 58 apart leave a 4 pixel gap between two gems of radius 27.
const double GEM_R = 27;   // gem radius inside a 64 frame (cells are 58 apart)
const double APOTHEM = 29; // half the distance between neighbouring cells

// One row of the colour table. The index is the code minus one, so moving a row changes the colour
// and glyph of every picture made for that code.
struct PieceColor
{
    Rgb rgb;
    Glyph glyph;
};

// Colour codes 1..12; the hues follow the tuning file's colour lists (code 8 is the pearl white).
const PieceColor COLORS[] = {
    {{0.91, 0.26, 0.26}, Glyph::Heart},  {{1.0, 0.58, 0.16}, Glyph::Star},  {{1.0, 0.85, 0.15}, Glyph::Moon},
    {{0.33, 0.78, 0.27}, Glyph::Leaf},   {{0.22, 0.52, 0.95}, Glyph::Drop}, {{0.62, 0.34, 0.88}, Glyph::Diamond},
    {{1.0, 0.42, 0.7}, Glyph::Flower},   {{0.93, 0.93, 0.9}, Glyph::Ring},  {{0.2, 0.82, 0.82}, Glyph::Triangle},
    {{0.68, 0.45, 0.26}, Glyph::Square}, {{0.55, 0.6, 0.68}, Glyph::Cross}, {{0.15, 0.3, 0.6}, Glyph::Dot},
};
const int NUM_COLORS = sizeof COLORS / sizeof COLORS[0];
// Stops the build when a row is added to or taken from the table without changing the shared
// count.
static_assert(NUM_COLORS == NUM_PIECE_COLORS);

// Smooth step with no speed at either end: 0 gives 0, 0.25 gives about 0.16, 0.5 gives 0.5 and 1
// gives 1. It does not clamp, so t must already lie within 0..1.
double Ease(double t)
{
    return t * t * (3 - 2 * t);
}

void Single(Output& out, const std::string& path, int w, int h, const std::function<void(cairo_t*)>& draw)
{
    Canvas c(w, h);
    draw(c.cr());
    c.Save(out, path);
}

// Turns the frame number into a time t that reaches exactly 0 on the first frame and 1 on the
// last. A strip that loops therefore has to shorten its own turn, or its last frame would repeat
// its first. A single frame gets t = 0, which avoids dividing by zero.
void Strip(Output& out, const std::string& path, int w, int h, int frames,
           const std::function<void(cairo_t*, double t)>& draw)
{
    DrawStrip(out, path, StripLayout::Make(w, h, frames),
              [&](cairo_t* cr, int f) { draw(cr, frames > 1 ? double(f) / (frames - 1) : 0.0); });
}

// Whitened look: the same gem washed to a pearly white that keeps a hint of its hue.
Rgb Whitened(Rgb c)
{
    return Mix(c, {0.97, 0.97, 1.0}, 0.8);
}

} // namespace

// Strokes 36 arcs of 10 degrees each. The hue belongs to the segment and not to its angle, so
// changing the rotation carries the colours round. The path must be empty on entry, since
// cairo_arc joins a leftover current point to its start with a line. The paint reaches r + width /
// 2 from the centre.
void RainbowRing(cairo_t* cr, double cx, double cy, double r, double width, double rotation, double alpha)
{
    const int SEGMENTS = 36;
    for (int i = 0; i < SEGMENTS; ++i)
    {
        // The extra 0.02 radians laps each arc over the next, about half a pixel at radius 28, so
        // no hairline gaps show between segments.
        double a0 = rotation + i * 2 * PI / SEGMENTS, a1 = a0 + 2 * PI / SEGMENTS + 0.02;
        cairo_arc(cr, cx, cy, r, a0, a1);
        SetColor(cr, Hsv(i * 360.0 / SEGMENTS, 0.75, 1.0), alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

void Sparkle(cairo_t* cr, double cx, double cy, double size, double alpha)
{
    PathStar(cr, cx, cy, size, size * 0.18, 4);
    cairo_set_source_rgba(cr, 1, 1, 0.92, alpha);
    cairo_fill(cr);
}

// Codes count from 1 and wrap past the end of the table: 12 gives the last row and 13 the first
// again. The code must be at least 1, because 0 would give index -1.
Rgb PieceRgb(int code)
{
    return COLORS[(code - 1) % NUM_COLORS].rgb;
}

void DrawPiece(cairo_t* cr, double cx, double cy, double radius, int code)
{
    const PieceColor& pc = COLORS[(code - 1) % NUM_COLORS];
    DrawGem(cr, cx, cy, radius, pc.rgb, pc.glyph);
}

// Only the body colour is washed out; the glyph stays that of the code, so the piece can still be
// told apart by its shape.
void DrawWhitenedPiece(cairo_t* cr, double cx, double cy, double radius, int code)
{
    const PieceColor& pc = COLORS[(code - 1) % NUM_COLORS];
    DrawGem(cr, cx, cy, radius, Whitened(pc.rgb), pc.glyph);
}

// Every length is a share of r, so the bomb scales as one. The spark, 0..1, sizes the flame at the
// fuse's tip. At full spark the glow reaches 1.5 r above cy, which for the idle bomb (cy 34, r 22)
// is y = 1, just inside the frame.
void DrawBomb(cairo_t* cr, double cx, double cy, double r, double spark)
{
    DrawSphere(cr, cx, cy + r * 0.1, r * 0.85, {0.22, 0.22, 0.28}, 0.9);
    cairo_rectangle(cr, cx - r * 0.2, cy - r * 0.85, r * 0.4, r * 0.25);
    SetColor(cr, {0.45, 0.45, 0.5});
    cairo_fill(cr);
    // The fuse starts at 0.8 r above the centre, inside the cap that spans 0.85 r to 0.6 r, so no
    // gap opens between them.
    cairo_move_to(cr, cx, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 1.1, cx + r * 0.4, cy - r * 1.0, cx + r * 0.5, cy - r * 1.05);
    cairo_set_line_width(cr, r * 0.1);
    SetColor(cr, {0.6, 0.45, 0.3});
    cairo_stroke(cr);
    if (spark > 0)
    {
        SetGradient(
            cr,
            cairo_pattern_create_radial(cx + r * 0.5, cy - r * 1.05, 0, cx + r * 0.5, cy - r * 1.05, r * 0.45 * spark),
            {{0, {1, 1, 0.7}, 1}, {0.4, {1, 0.6, 0.1}, 0.8}, {1, {1, 0.3, 0}, 0}});
        // The circle has the gradient's own outer radius, where the last stop is fully
        // transparent, so the glow has no visible rim.
        cairo_arc(cr, cx + r * 0.5, cy - r * 1.05, r * 0.45 * spark, 0, 2 * PI);
        cairo_fill(cr);
        Sparkle(cr, cx + r * 0.5, cy - r * 1.05, r * 0.35 * spark, 1);
    }
}

// The slab is filled at 0.8 opacity so the piece beneath still shows; outline, bands and rivets
// are opaque on top. The crack, 0..1, comes last so that it runs over the bands, and 0 leaves the
// block whole.
void DrawStoneBlock(cairo_t* cr, double cx, double cy, double r, double crack)
{
    // A grey stone slab with iron bands laid over the piece.
    PathPolygon(cr, {{cx - r, cy - r * 0.55},
                     {cx - r * 0.55, cy - r},
                     {cx + r * 0.6, cy - r * 0.95},
                     {cx + r, cy - r * 0.5},
                     {cx + r * 0.95, cy + r * 0.6},
                     {cx + r * 0.5, cy + r},
                     {cx - r * 0.6, cy + r * 0.95},
                     {cx - r, cy + r * 0.5}});
    SetGradient(cr, cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r),
                {{0, {0.75, 0.75, 0.78}, 0.8}, {1, {0.42, 0.42, 0.47}, 0.8}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.25, 0.25, 0.3, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int side : {-1, 1})
    {
        // The two bands run parallel, both falling 0.6 r from left to right: the upper from -0.65
        // r to -0.05 r, the lower from 0.05 r to 0.65 r, measured from cy.
        cairo_move_to(cr, cx - r * 0.95, cy + side * r * 0.35 - r * 0.3);
        cairo_line_to(cr, cx + r * 0.95, cy + side * r * 0.35 + r * 0.3);
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_source_rgba(cr, 0.35, 0.3, 0.28, 1);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i)
    {
        double a = i * PI / 2 + PI / 4;
        cairo_arc(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62, r * 0.08, 0, 2 * PI);
        cairo_set_source_rgba(cr, 0.85, 0.8, 0.7, 1);
        cairo_fill(cr);
    }
    if (crack > 0)
    {
        cairo_move_to(cr, cx - r * 0.1, cy - r * 0.9);
        cairo_line_to(cr, cx + r * 0.1, cy - r * 0.3);
        cairo_line_to(cr, cx - r * 0.15, cy + r * 0.2);
        // Only this last point moves as the crack grows, while the opacity rises along with it: at
        // 0.5 the line is half opaque and ends 0.45 r below the centre, at 1 it ends at 0.9 r.
        cairo_line_to(cr, cx + r * 0.05, cy + r * 0.9 * crack);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, crack);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

namespace
{

void MakeGems(Output& out)
{
    for (int code = 1; code <= NUM_COLORS; ++code)
    {
        const PieceColor& pc = COLORS[code - 1];
        Single(out, Numbered("gfx/fishka/color%02d.png", code), CELL, CELL,
               [&](cairo_t* cr) { DrawPiece(cr, 32, 31, GEM_R, code); });
        Single(out, Numbered("gfx/fishka/white%02d.png", code), CELL, CELL,
               [&](cairo_t* cr) { DrawWhitenedPiece(cr, 32, 31, GEM_R, code); });
        // The one-coloured look: the gem inside a slowly turning rainbow ring.
        Strip(out, Numbered("gfx/fishka/onecolor%02d.png", code), CELL, CELL, 16, [&](cairo_t* cr, double t) {
            // The gem shrinks to a radius of about 23 to make room for the ring, whose inner edge
            // lies at 28 - 2.5 = 25.5.
            DrawGem(cr, 32, 31, GEM_R * 0.85, pc.rgb, pc.glyph);
            // With t = f / 15 the factor 15 / 16 makes the angle f / 16 of a turn. The last frame
            // stops one step short of the first, so the loop runs on without a doubled frame.
            RainbowRing(cr, 32, 31, GEM_R + 1, 5, t * 2 * PI * 15 / 16, 1.0);
        });
    }
    // A single strip serves without a colour code: a plain pearl sphere with no glyph, and a
    // fainter ring.
    Strip(out, "gfx/fishka/onecolor_white.png", CELL, CELL, 16, [&](cairo_t* cr, double t) {
        DrawSphere(cr, 32, 31, GEM_R * 0.85, {0.97, 0.97, 1.0});
        RainbowRing(cr, 32, 31, GEM_R + 1, 5, t * 2 * PI * 15 / 16, 0.6);
    });
}

// The golden piece: a coin that turns about its upright axis, and its pale twin.
void MakeGolden(Output& out)
{
    for (int white = 0; white < 2; ++white)
        Strip(out, white ? "gfx/fishka/golden_white.png" : "gfx/fishka/golden.png", CELL, CELL, 16,
              [&](cairo_t* cr, double t) {
                  // The strip covers half a turn, which is enough because the absolute cosine
                  // repeats there. Frame 0 is full width and frame 8 is the narrowest at 0.35. The
                  // floor also keeps the scale above zero, which cairo would reject as an invalid
                  // matrix.
                  double squash = 0.35 + 0.65 * std::fabs(std::cos(t * PI * 15 / 16));
                  cairo_save(cr);
                  cairo_translate(cr, 32, 31);
                  cairo_scale(cr, squash, 1);
                  DrawCoin(cr, 0, 0, GEM_R);
                  cairo_restore(cr);
                  if (white)
                  {
                      cairo_arc(cr, 32, 31, GEM_R, 0, 2 * PI);
                      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
                      cairo_fill(cr);
                  }
              });
}

// The effect layer of every piece: idle (empty), touch sparkle, press ring, group glow, wrap fade.
void MakeFishkaAnimations(Output& out)
{
    Single(out, "gfx/fishka/fx_idle.png", CELL, CELL, [](cairo_t*) {});
    Strip(out, "gfx/fishka/fx_sparkle.png", CELL, CELL, 12, [](cairo_t* cr, double t) {
        // The sine is 0 at both ends, so the sparkles grow out of nothing and vanish again by the
        // last frame.
        double a = std::sin(t * PI);
        Sparkle(cr, 22, 20, 4 + 14 * a, a);
        // The second sparkle's size runs 1.4 times as fast: it peaks near t = 0.36 and is back to
        // 3 pixels from about t = 0.71, while its opacity still follows the first one.
        Sparkle(cr, 42, 38, 3 + 8 * std::sin(std::min(1.0, t * 1.4) * PI), 0.8 * a);
    });
    Strip(out, "gfx/fishka/fx_pressed.png", CELL, CELL, 10, [](cairo_t* cr, double t) {
        // The ring widens from 21.6 to about 31 pixels while its line thins from 5 to 1 and fades
        // out completely.
        cairo_arc(cr, 32, 31, GEM_R * (0.8 + 0.35 * t), 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9 * (1 - t));
        cairo_set_line_width(cr, 4 * (1 - t) + 1);
        cairo_stroke(cr);
    });
    Strip(out, "gfx/fishka/fx_group.png", CELL, CELL, 12, [](cairo_t* cr, double t) {
        double a = std::sin(t * PI);
        // A hollow glow: clear up to 13.5 pixels from the centre, strongest near 26, and clear
        // again at 31. Both end stops are transparent, so painting the whole frame leaves the
        // middle and the corners empty.
        SetGradient(cr, cairo_pattern_create_radial(32, 31, GEM_R * 0.5, 32, 31, GEM_R * 1.15),
                    {{0, {1, 1, 0.85}, 0}, {0.7, {1, 1, 0.85}, 0.6 * a}, {1, {1, 1, 0.85}, 0}});
        cairo_paint(cr);
    });
    // Held at a phase: 0 clear, 1 a full veil, so a piece wrapping round a partial ring fades across.
    Strip(out, "gfx/fishka/fx_wrap.png", CELL, CELL, 16, [](cairo_t* cr, double t) {
        cairo_arc(cr, 32, 31, GEM_R, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * t);
        cairo_fill(cr);
    });
}

// Debris of a breaking overlay: chunks flying out and fading.
void Debris(cairo_t* cr, double t, Rgb color, unsigned seed)
{
    // The function runs afresh for each frame, so the fixed seed is what gives a chunk the same
    // direction, speed and size in all of them. A changing seed would make the chunks jump about.
    Rand rnd(seed);
    for (int i = 0; i < 10; ++i)
    {
        // The order of these three draws shapes the picture; swapping them or adding another
        // between them changes every chunk.
        double a = rnd.Range(0, 2 * PI), speed = rnd.Range(14, 30), size = rnd.Range(3, 7);
        // Chunks fly out in a straight line, and the term in t squared pulls them down by up to 10
        // pixels.
        double x = 32 + std::cos(a) * speed * t, y = 31 + std::sin(a) * speed * t + 10 * t * t;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + t * 4);
        cairo_rectangle(cr, -size / 2, -size / 2, size, size);
        // The path keeps its turned shape after the restore, so only the transform is undone
        // before the fill.
        cairo_restore(cr);
        SetColor(cr, color, 1 - t);
        cairo_fill(cr);
    }
}

// The fireball grows from 6 to 32 pixels, half the frame. Every opacity falls to 0 at t = 1, so
// the last frame is empty and nothing pops off when the strip ends.
void Burst(cairo_t* cr, double t)
{
    double r = 6 + 26 * Ease(t);
    SetGradient(cr, cairo_pattern_create_radial(32, 32, 0, 32, 32, r),
                {{0, {1, 1, 0.8}, 1 - t}, {0.5, {1, 0.6, 0.1}, 0.9 * (1 - t)}, {1, {0.6, 0.2, 0.05}, 0}});
    cairo_arc(cr, 32, 32, r, 0, 2 * PI);
    cairo_fill(cr);
    PathStar(cr, 32, 32, r * 1.1, r * 0.5, 8, t);
    cairo_set_source_rgba(cr, 1, 0.9, 0.4, 0.7 * (1 - t));
    cairo_fill(cr);
}

// The special-piece overlays, in the model's animation order 0..11.
void MakeExtraFeatures(Output& out)
{
    Single(out, "gfx/fishka/extra_none.png", CELL, CELL, [](cairo_t*) {});
    Strip(out, "gfx/fishka/bomb_born.png", CELL, CELL, 10, [](cairo_t* cr, double t) {
        // The scale starts at 0.2, swells just past 1 near t = 0.9 and settles at 1. There the
        // bomb stands at (32, 34) with radius 22, exactly where the idle strip draws it.
        double s = 0.2 + 0.8 * Ease(t) + 0.12 * std::sin(t * PI);
        cairo_translate(cr, 32, 32);
        cairo_scale(cr, s, s);
        DrawBomb(cr, 0, 2, 22, t);
    });
    // The spark beats twice in the strip, four frames a beat: 0.7, 1.0, 0.7, 0.4 and again.
    Strip(out, "gfx/fishka/bomb_idle.png", CELL, CELL, 8,
          [](cairo_t* cr, double t) { DrawBomb(cr, 32, 34, 22, 0.7 + 0.3 * std::sin(t * 2 * PI * 7 / 8 * 2)); });
    Strip(out, "gfx/fishka/bomb_die.png", CELL, CELL, 12, [](cairo_t* cr, double t) {
        Burst(cr, t);
        Debris(cr, t, {0.2, 0.2, 0.25}, 3);
    });
    Strip(out, "gfx/fishka/block_born.png", CELL, CELL, 10, [](cairo_t* cr, double t) {
        double drop = (1 - Ease(t)) * -30;
        // The block is drawn into a group and faded as one picture. Fading its parts one by one
        // would let the slab's outline show through the bands and rivets.
        cairo_push_group(cr);
        DrawStoneBlock(cr, 32, 31 + drop, 27, 0);
        cairo_pop_group_to_source(cr);
        // Full opacity comes at t = 0.5, while the block is still 15 pixels above its resting
        // place.
        cairo_paint_with_alpha(cr, std::min(1.0, t * 2));
    });
    Single(out, "gfx/fishka/block_idle.png", CELL, CELL, [](cairo_t* cr) { DrawStoneBlock(cr, 32, 31, 27, 0); });
    Strip(out, "gfx/fishka/block_die.png", CELL, CELL, 12, [](cairo_t* cr, double t) {
        // Frames 0 to 3 show the crack growing, and from frame 4 the block is gone and its debris
        // flies. Each phase stretches its own part of t back to 0..1.
        if (t < 0.35)
        {
            DrawStoneBlock(cr, 32, 31, 27, t / 0.35);
            return;
        }
        Debris(cr, (t - 0.35) / 0.65, {0.6, 0.6, 0.65}, 9);
    });
    Strip(out, "gfx/fishka/white_born.png", CELL, CELL, 12, [](cairo_t* cr, double t) {
        double r = GEM_R * (0.3 + 0.9 * Ease(t));
        cairo_arc(cr, 32, 31, r, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * (1 - t));
        cairo_fill(cr);
        Sparkle(cr, 32, 31, 6 + 20 * std::sin(t * PI), 1 - t);
    });
    Strip(out, "gfx/fishka/golden_shine.png", CELL, CELL, 16, [](cairo_t* cr, double t) {
        // The sine is negative in the second half, so frames 8 to 15 are empty and the shine
        // pauses before it sweeps across again.
        double a = std::max(0.0, std::sin(t * 2 * PI));
        Sparkle(cr, 20 + 24 * t, 16 + 26 * t, 10 * a, a);
    });
    // The one-coloured ring is drawn light so the colour tint of the piece shows through.
    Strip(out, "gfx/fishka/onecolor_born.png", CELL, CELL, 10, [](cairo_t* cr, double t) {
        cairo_arc(cr, 32, 31, GEM_R * (0.4 + 0.7 * Ease(t)), 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4 + 0.6 * t);
        cairo_set_line_width(cr, 3 + 4 * (1 - t));
        cairo_stroke(cr);
    });
    Strip(out, "gfx/fishka/onecolor_idle.png", CELL, CELL, 16, [](cairo_t* cr, double t) {
        cairo_arc(cr, 32, 31, GEM_R + 1, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k)
        {
            // Three sparkles 120 degrees apart ride on the ring's line, one sixteenth of a turn
            // further in each frame.
            double a = t * 2 * PI * 15 / 16 + k * 2 * PI / 3;
            Sparkle(cr, 32 + std::cos(a) * (GEM_R + 1), 31 + std::sin(a) * (GEM_R + 1), 6, 1);
        }
    });
    Strip(out, "gfx/fishka/onecolor_die.png", CELL, CELL, 10, [](cairo_t* cr, double t) {
        cairo_arc(cr, 32, 31, GEM_R * (1 + 0.2 * t), 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 1 - t);
        cairo_set_line_width(cr, 4 + 6 * t);
        cairo_stroke(cr);
    });
}

// One frame shows the top edge of a cell; the game rotates it onto each bordering edge.
void MakeGroupOutline(Output& out)
{
    // Half the side of a regular hexagon with this apothem: 29 / 1.732 is about 16.7, so the line
    // spans one whole edge and meets the next at the corners.
    double half = APOTHEM / std::sqrt(3.0);
    Strip(out, "gfx/fishka/group_edge.png", CELL, CELL, 16, [half](cairo_t* cr, double t) {
        // Scaling the sine by 1.6 and cutting it at 1 holds the edge at full strength from frame 4
        // to frame 11, with short fades on either side.
        double a = std::min(1.0, std::sin(t * PI) * 1.6);
        // This gives y = 4.5, a little inside the cell's edge at 3.
        double y = 32 - APOTHEM + 1.5;
        cairo_move_to(cr, 32 - half, y);
        cairo_line_to(cr, 32 + half, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45 * a);
        // The path is kept so that the same line is stroked twice: a wide faint glow first, then
        // the bright narrow core over it.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, a);
        cairo_stroke(cr);
    });
}

// A horizontal beam, stretched by the game between two pieces; drawn light for the colour tint.
void MakeOnecoloredRay(Output& out)
{
    Strip(out, "gfx/fishka/onecolor_ray.png", 64, 24, 10, [](cairo_t* cr, double t) {
        double a = std::sin(t * PI);
        SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, 24),
                    {{0, {1, 1, 1}, 0}, {0.5, {1, 1, 1}, a}, {1, {1, 1, 1}, 0}});
        // The beam opens from nothing to almost 20 pixels high about the middle line and closes
        // again. It does not vary along x, so stretching it sideways leaves its look unchanged.
        cairo_rectangle(cr, 0, 12 - 10 * a, 64, 20 * a);
        cairo_fill(cr);
    });
}

// The link of a pair: it hangs from the first piece's centre down to its neighbour (58 px).
void MakePairLink(Output& out)
{
    Strip(out, "gfx/fishka/pair_link.png", 32, 128, 8, [](cairo_t* cr, double t) {
        for (int i = 0; i < 4; ++i)
        {
            // The frame's middle, y = 64, is the first piece's centre. The links sit at 72, 84.5,
            // 97 and 109.5 and end at about 117, short of the neighbour's centre at 122. At 12.5
            // apart, links 14 high overlap like a chain.
            double y = 64 + 8 + i * 12.5;
            cairo_save(cr);
            cairo_translate(cr, 16, y);
            cairo_scale(cr, i % 2 ? 0.45 : 1.0, 1);
            cairo_arc(cr, 0, 0, 7, 0, 2 * PI);
            // Restoring before the strokes keeps the line equally thick all round; under the
            // squashed scale the narrow links would get thin sides.
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.55, 0.45, 0.3, 1);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 0.85, 0.4, 1);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        Sparkle(cr, 16, 70 + 50 * t, 5, std::sin(t * PI));
    });
}

// The ring the player turns: it runs through the centres of the six neighbours.
void MakeRotator(Output& out)
{
    Strip(out, "gfx/fishka/rotator.png", 192, 192, 16, [](cairo_t* cr, double t) {
        // The distance between neighbouring cells, so the circle meets the neighbours' centres
        // only while this matches the cell spacing.
        const double R = 58;
        cairo_arc(cr, 96, 96, R, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.35);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        cairo_arc(cr, 96, 96, R, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int k = 0; k < 2; ++k)
        {
            // The two arrowheads sit opposite each other and move a sixth of a turn divided by 16,
            // or 3.75 degrees, in each frame.
            double a = t * 2 * PI * 15 / 16 / 6 + k * PI;
            cairo_save(cr);
            cairo_translate(cr, 96 + std::cos(a) * R, 96 + std::sin(a) * R);
            // A quarter turn more than the arrowhead's own angle lines it up with the circle, its
            // tip leading the way it moves, clockwise on screen.
            cairo_rotate(cr, a + PI / 2);
            PathPolygon(cr, {{-8, -6}, {8, 0}, {-8, 6}});
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 0.8, 0.25, 1);
            cairo_fill(cr);
        }
    });
}

void MakeShiningStar(Output& out)
{
    Strip(out, "gfx/hud/shining_star.png", 64, 64, 16, [](cairo_t* cr, double t) {
        // One beat over the 16 frames, between 0.7 and 1.0 of full size; it scales both radii
        // alike, so the star keeps its shape.
        double pulse = 0.85 + 0.15 * std::sin(t * 2 * PI * 15 / 16);
        SetGradient(cr, cairo_pattern_create_radial(32, 32, 0, 32, 32, 30),
                    {{0, {1, 1, 0.7}, 0.8}, {1, {1, 0.9, 0.3}, 0}});
        cairo_paint(cr);
        PathStar(cr, 32, 33, 22 * pulse, 10 * pulse, 5, t * 0.3);
        cairo_set_source_rgb(cr, 1, 0.82, 0.2);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.6, 0.35, 0.05);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Sparkle(cr, 24, 24, 8 * std::sin(t * PI), 1);
    });
}

// The pig's flash, tinted by the colour of the pieces it swallows.
void MakePigLight(Output& out)
{
    Strip(out, "gfx/pig/light.png", 128, 128, 12, [](cairo_t* cr, double t) {
        double a = std::sin(t * PI);
        // The glow's radius grows from 30 to 64 and so just touches the frame's sides in the last
        // frame, where its opacity is already 0.
        SetGradient(cr, cairo_pattern_create_radial(64, 64, 0, 64, 64, 30 + 34 * t),
                    {{0, {1, 1, 1}, 0.9 * a}, {1, {1, 1, 1}, 0}});
        cairo_paint(cr);
        for (int k = 0; k < 8; ++k)
        {
            double ang = k * PI / 4 + t;
            // Each move starts a separate line, so the eight rays share one path and one stroke
            // without being joined. They lengthen outwards from 20 and turn by one radian over the
            // strip.
            cairo_move_to(cr, 64 + std::cos(ang) * 20, 64 + std::sin(ang) * 20);
            cairo_line_to(cr, 64 + std::cos(ang) * (30 + 30 * t), 64 + std::sin(ang) * (30 + 30 * t));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * a);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
}

} // namespace

// The functions above are local to this source and named nowhere else in it, so these entries are
// what links them to the generator.
DATAGEN_RECIPE(MakeGems);
DATAGEN_RECIPE(MakeGolden);
DATAGEN_RECIPE(MakeFishkaAnimations);
DATAGEN_RECIPE(MakeExtraFeatures);
DATAGEN_RECIPE(MakeGroupOutline);
DATAGEN_RECIPE(MakeOnecoloredRay);
DATAGEN_RECIPE(MakePairLink);
DATAGEN_RECIPE(MakeRotator);
DATAGEN_RECIPE(MakeShiningStar);
DATAGEN_RECIPE(MakePigLight);

} // namespace datagen
