/*
 * Turns cairo vector drawing into picture files and supplies the shapes, characters and lettering
 * that the recipes share. A Canvas owns the surface and its context, drawing code paints through
 * that context, and Save writes the result; DrawStrip does the same for a grid of animation
 * frames. The Path functions only add to the current path, and the caller then fills or strokes
 * it, while the Draw functions set colours and paint by themselves. Line width, cap, join, font
 * and colour stay in the context from one call to the next unless a function saves and restores
 * them, so set what you rely on.
 */
#include "generator/Draw.h"

#include "base/MathConstants.h"
#include "generator/Recipe.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace datagen
{

namespace
{

// Pictures that the game names as .jpg are opaque backdrops; cairo writes only PNG.
bool WriteJpeg(cairo_surface_t* surface, const std::string& path)
{
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Widened to size_t before multiplying, so that a large picture does not overflow int.
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // ARGB32 keeps each pixel as one 32-bit number in the machine's byte order, so reading
            // it whole and shifting works on any machine. Rows are found by the stride, which may
            // be longer than w * 4.
            uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            unsigned char* o = &rgb[(size_t(y) * w + x) * 3];
            // Alpha is dropped, and cairo stores colours already multiplied by it, so a
            // half-transparent white comes out as mid grey. A picture saved this way should be
            // painted all over.
            o[0] = (px >> 16) & 0xFF;
            o[1] = (px >> 8) & 0xFF;
            o[2] = px & 0xFF;
        }
    return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 90) != 0;
}

} // namespace

// h is in degrees, s and v run from 0 to 1. Hsv(200, 0.75, 0.95) falls in sector 3 with f = 0.33,
// giving p = 0.24 and q = 0.71, so the result is {0.24, 0.71, 0.95}, a sky blue.
Rgb Hsv(double h, double s, double v)
{
    // Hues of 360 and more wrap round, so 370 equals 10. fmod keeps the sign, so h is expected to
    // be zero or more.
    h = std::fmod(h, 360.0) / 60.0;
    int i = int(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i)
    {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range overshoot.
Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t)
{
    return Mix(c, {1, 1, 1}, t);
}
// t is the share of black: at 0.25 each channel keeps three quarters, so 0.8 becomes 0.6. Lighter
// does the same with white.
Rgb Darker(Rgb c, double t)
{
    return Mix(c, {0, 0, 0}, t);
}
void SetColor(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

static void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Takes over the pattern, so callers can pass a freshly created one and must not use it
// afterwards. It only sets the source and paints nothing. cairo ties the pattern to the
// coordinates in force at this moment, so any scaling meant for the gradient has to come first.
void SetGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<GradientStop> stops)
{
    for (const GradientStop& stop : stops)
        AddStop(pattern, stop.at, stop.color, stop.alpha);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern); // the context keeps its own reference
}

// Like SetGradient, it takes over the pattern, but its stops are opaque and it fills the path at
// once. Pass preserve when the same path is to be outlined next.
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<std::pair<double, Rgb>> stops,
                 bool preserve)
{
    for (const auto& stop : stops)
        AddStop(pattern, stop.first, stop.second);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}

void PathPolygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (const auto& p : points)
    {
        if (first)
            cairo_move_to(cr, p.first, p.second);
        else
            cairo_line_to(cr, p.first, p.second);
        first = false;
    }
    cairo_close_path(cr);
}

// Fills the current path with a top-to-bottom gradient.
static void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false)
{
    FillPattern(cr, cairo_pattern_create_linear(0, y0, 0, y1), {{0, top}, {1, bottom}}, preserve);
}

// The surface must be declared before the context in the class, as members are initialised in that
// order and the second uses the first. Pixels start out fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface))
{
    // cairo reports failure through an error surface instead of a null pointer, and cairo_create
    // accepts that too, so one check here covers both calls.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
}

Canvas::~Canvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::Save(Output& out, const std::string& relPath)
{
    // WriteJpeg reads the pixels directly, so pending drawing has to reach them first.
    cairo_surface_flush(m_surface);
    std::string full = out.Claim(relPath);
    // Only a name ending in lower-case .jpg gives a JPEG; anything else is written as PNG. The
    // length test keeps the subtraction from going below zero.
    bool jpeg = relPath.size() > 4 && relPath.compare(relPath.size() - 4, 4, ".jpg") == 0;
    bool ok =
        jpeg ? WriteJpeg(m_surface, full) : cairo_surface_write_to_png(m_surface, full.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        throw std::runtime_error("cannot write " + full);
}

// Ten frames of width 100 in at most 800 could stand 8 across, which takes (10 + 7) / 8 = 2 rows;
// spread over those rows they need (10 + 1) / 2 = 5 columns, so the strip is 5 + 5 and not 8 + 2.
// The count of frames must be at least 1, as the last step divides by the rows.
StripLayout StripLayout::Make(int frameW, int frameH, int frames, int maxWidth)
{
    // As few rows as the width allows, filled evenly: a last row of empty frames costs
    // the game as much memory as a full one.
    const int widest = std::max(1, std::min(frames, maxWidth / frameW));
    const int rows = (frames + widest - 1) / widest;
    return {frameW, frameH, frames, (frames + rows - 1) / rows};
}

void DrawStrip(Output& out, const std::string& relPath, const StripLayout& layout,
               const std::function<void(cairo_t*, int frame)>& drawFrame)
{
    Canvas canvas(layout.Width(), layout.Height());
    cairo_t* cr = canvas.cr();
    for (int f = 0; f < layout.frames; ++f)
    {
        cairo_save(cr);
        // Each frame draws with its own top-left corner as the origin, and the clip keeps halos
        // and shadows out of the neighbouring frames.
        cairo_translate(cr, layout.X(f), layout.Y(f));
        cairo_rectangle(cr, 0, 0, layout.frameW, layout.frameH);
        cairo_clip(cr);
        drawFrame(cr, f);
        // Brings back origin, clip and drawing settings for the next frame, but cairo does not
        // save the path. drawFrame must leave none behind, or it would be added to the next
        // frame's clip.
        cairo_restore(cr);
    }
    canvas.Save(out, relPath);
}

void PathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation)
{
    for (int i = 0; i < points * 2; ++i)
    {
        // Starts straight up and alternates outer and inner corners; a five-pointed star has ten,
        // 36 degrees apart.
        double a = rotation - PI / 2 + i * PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void PathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is held to half the shorter side, so asking for more gives a pill: 20 by 8 with
    // radius 12 uses 4.
    r = std::min({r, w / 2, h / 2});
    // Without this, cairo would draw a line from the last point of an earlier shape to the first
    // corner. The straight sides need no calls, as each arc is joined to the one before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

// Only builds the path, scaled by s, and the caller paints it. Start with no open path: several
// shapes begin with an arc, which cairo would join to a leftover point. None adds nothing.
void PathGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s)
{
    switch (g)
    {
    case Glyph::Dot:
        cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * PI);
        break;
    case Glyph::Ring:
        cairo_arc(cr, cx, cy, s * 0.6, 0, 2 * PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the other way, so the two windings cancel and a fill leaves the
        // hole open.
        cairo_arc_negative(cr, cx, cy, s * 0.32, 2 * PI, 0);
        break;
    case Glyph::Star:
        PathStar(cr, cx, cy, s * 0.72, s * 0.32, 5);
        break;
    case Glyph::Drop:
        cairo_move_to(cr, cx, cy - s * 0.75);
        cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.35, cx + s * 0.55, cy - s * 0.05, cx + s * 0.5, cy + s * 0.25);
        // The arc starts and ends exactly where the side curves meet it, at 0.5 s either side and
        // 0.25 s down; move them together.
        cairo_arc(cr, cx, cy + s * 0.25, s * 0.5, 0, PI);
        cairo_curve_to(cr, cx - s * 0.55, cy - s * 0.05, cx - s * 0.2, cy - s * 0.35, cx, cy - s * 0.75);
        cairo_close_path(cr);
        break;
    case Glyph::Leaf:
        cairo_move_to(cr, cx - s * 0.6, cy + s * 0.6);
        cairo_curve_to(cr, cx - s * 0.7, cy - s * 0.3, cx - s * 0.1, cy - s * 0.7, cx + s * 0.65, cy - s * 0.65);
        cairo_curve_to(cr, cx + s * 0.7, cy + s * 0.1, cx + s * 0.3, cy + s * 0.7, cx - s * 0.6, cy + s * 0.6);
        cairo_close_path(cr);
        break;
    case Glyph::Diamond:
        cairo_move_to(cr, cx, cy - s * 0.72);
        cairo_line_to(cr, cx + s * 0.5, cy);
        cairo_line_to(cr, cx, cy + s * 0.72);
        cairo_line_to(cr, cx - s * 0.5, cy);
        cairo_close_path(cr);
        break;
    case Glyph::Heart:
        cairo_move_to(cr, cx, cy + s * 0.62);
        cairo_curve_to(cr, cx - s * 0.9, cy, cx - s * 0.55, cy - s * 0.75, cx, cy - s * 0.3);
        cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.75, cx + s * 0.9, cy, cx, cy + s * 0.62);
        cairo_close_path(cr);
        break;
    case Glyph::Triangle:
        cairo_move_to(cr, cx, cy - s * 0.62);
        cairo_line_to(cr, cx + s * 0.62, cy + s * 0.45);
        cairo_line_to(cr, cx - s * 0.62, cy + s * 0.45);
        cairo_close_path(cr);
        break;
    case Glyph::Square:
        PathRoundedRect(cr, cx - s * 0.45, cy - s * 0.45, s * 0.9, s * 0.9, s * 0.15);
        break;
    case Glyph::Cross: {
        double a = s * 0.2, b = s * 0.62;
        cairo_move_to(cr, cx - a, cy - b);
        cairo_line_to(cr, cx + a, cy - b);
        cairo_line_to(cr, cx + a, cy - a);
        cairo_line_to(cr, cx + b, cy - a);
        cairo_line_to(cr, cx + b, cy + a);
        cairo_line_to(cr, cx + a, cy + a);
        cairo_line_to(cr, cx + a, cy + b);
        cairo_line_to(cr, cx - a, cy + b);
        cairo_line_to(cr, cx - a, cy + a);
        cairo_line_to(cr, cx - b, cy + a);
        cairo_line_to(cr, cx - b, cy - a);
        cairo_line_to(cr, cx - a, cy - a);
        cairo_close_path(cr);
        break;
    }
    case Glyph::Moon:
        // The outer arc goes round the left side and the inner one, from a centre moved right,
        // comes back the opposite way, leaving a crescent open to the right.
        cairo_arc(cr, cx, cy, s * 0.62, PI * 0.3, PI * 1.7);
        cairo_arc_negative(cr, cx + s * 0.32, cy - s * 0.05, s * 0.48, PI * 1.45, PI * 0.55);
        cairo_close_path(cr);
        break;
    case Glyph::Flower:
        for (int i = 0; i < 5; ++i)
        {
            double a = i * 2 * PI / 5 - PI / 2;
            // Petals and centre are separate circles turning the same way, so a fill merges their
            // overlaps into one shape without holes.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.36 * std::cos(a), cy + s * 0.36 * std::sin(a), s * 0.26, 0, 2 * PI);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * PI);
        break;
    case Glyph::None:
        break;
    }
}

void DrawSphere(cairo_t* cr, double cx, double cy, double radius, Rgb base, double gloss)
{
    // Soft drop shadow keeps pieces readable on the light backdrop.
    SetGradient(
        cr, cairo_pattern_create_radial(cx, cy + radius * 0.12, radius * 0.7, cx, cy + radius * 0.12, radius * 1.08),
        {{0, {0, 0, 0}, 0.35}, {1, {0, 0, 0}, 0}});
    // The shadow reaches 1.2 radii below the centre, so leave that room on the canvas under a
    // piece.
    cairo_arc(cr, cx, cy + radius * 0.12, radius * 1.08, 0, 2 * PI);
    cairo_fill(cr);

    // The body is slightly smaller than asked, so that it and its rim, 0.96 + 0.03 of the radius,
    // stay inside it. Very small pieces get a rim of at least one unit.
    cairo_arc(cr, cx, cy, radius * 0.96, 0, 2 * PI);
    FillPattern(cr, cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius),
                {{0, Lighter(base, 0.55)}, {0.45, base}, {1, Darker(base, 0.45)}}, true);
    SetColor(cr, Darker(base, 0.6), 0.9);
    cairo_set_line_width(cr, std::max(1.0, radius * 0.06));
    cairo_stroke(cr);

    // Bounce light at the bottom and a crisp highlight at the top left.
    SetGradient(cr, cairo_pattern_create_radial(cx, cy + radius * 0.55, 0, cx, cy + radius * 0.55, radius * 0.55),
                {{0, Lighter(base, 0.5), 0.45 * gloss}, {1, Lighter(base, 0.5), 0}});
    // The light fades to nothing at the edge of this circle, so no seam shows on the body. gloss
    // scales only this and the highlight; at 0 both vanish.
    cairo_arc(cr, cx, cy + radius * 0.55, radius * 0.55, 0, 2 * PI);
    cairo_fill(cr);

    cairo_save(cr);
    cairo_translate(cr, cx - radius * 0.28, cy - radius * 0.45);
    cairo_scale(cr, 1.0, 0.62);
    // Set after the scaling so that the glow is flattened together with the circle it fills.
    SetGradient(cr, cairo_pattern_create_radial(0, 0, 0, 0, 0, radius * 0.5),
                {{0, {1, 1, 1}, 0.9 * gloss}, {1, {1, 1, 1}, 0}});
    cairo_arc(cr, 0, 0, radius * 0.5, 0, 2 * PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawGem(cairo_t* cr, double cx, double cy, double radius, Rgb base, Glyph glyph)
{
    DrawSphere(cr, cx, cy, radius, base);
    if (glyph == Glyph::None)
        return;
    double s = radius * 0.62;
    // Embossed: a dark offset copy under a light glyph; the rim is stroked first so overlapping parts stay clean.
    PathGlyph(cr, glyph, cx + radius * 0.04, cy + radius * 0.07, s);
    SetColor(cr, Darker(base, 0.65), 0.75);
    cairo_fill(cr);
    PathGlyph(cr, glyph, cx, cy, s);
    SetColor(cr, Darker(base, 0.35), 0.85);
    // The fill that follows covers the inner half of this stroke, so about 0.045 of the radius
    // shows as a rim.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.09));
    cairo_stroke_preserve(cr);
    SetColor(cr, Lighter(base, 0.8), 0.97);
    cairo_fill(cr);
}

void DrawCoin(cairo_t* cr, double cx, double cy, double radius)
{
    Rgb gold{0.98, 0.78, 0.18};
    DrawSphere(cr, cx, cy, radius, gold, 0.8);
    cairo_set_line_width(cr, radius * 0.08);
    SetColor(cr, Darker(gold, 0.35), 0.9);
    cairo_arc(cr, cx, cy, radius * 0.72, 0, 2 * PI);
    cairo_stroke(cr);
    // Moved down a little because a star's lower tips reach only 0.39 of the coin's radius below
    // its centre, against 0.48 above.
    PathStar(cr, cx, cy + radius * 0.03, radius * 0.48, radius * 0.2, 5);
    SetColor(cr, Darker(gold, 0.3), 0.9);
    cairo_fill_preserve(cr);
    SetColor(cr, Lighter(gold, 0.6));
    cairo_set_line_width(cr, radius * 0.04);
    cairo_stroke(cr);
}

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The rim follows the shorter side but is never under 4: a 760 by 420 panel gets 14.7. Shadow,
    // rim and face all stay inside the given rectangle, so a caller can pass the whole canvas.
    double rim = std::max(4.0, std::min(w, h) * 0.035);
    // Shadow, brown rim, then the cream face with a soft top light.
    PathRoundedRect(cr, x + rim * 0.6, y + rim, w - rim * 0.6, h - rim, radius);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.0, 0.3);
    cairo_fill(cr);
    PathRoundedRect(cr, x, y, w - rim * 0.6, h - rim, radius);
    FillVertical(cr, y, y + h, {0.78, 0.52, 0.28}, {0.55, 0.33, 0.16});
    // The face ends one rim inside the brown shape on all four sides. The extra 0.6 across and 1
    // down in these sizes is the strip left for the shadow.
    double ix = x + rim, iy = y + rim, iw = w - rim * 2.6, ih = h - rim * 3;
    PathRoundedRect(cr, ix, iy, iw, ih, std::max(2.0, radius - rim));
    FillVertical(cr, iy, iy + ih, {1.0, 0.98, 0.9}, {0.98, 0.9, 0.74}, true);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, std::max(1.5, rim * 0.3));
    cairo_stroke(cr);
}

// Shadow, cream disc, coloured disc at 0.88 of the radius, then a flattened gloss; the icon or
// word has to be drawn after it.
static void DrawButtonBody(cairo_t* cr, double cx, double cy, double radius, Rgb base)
{
    cairo_arc(cr, cx + radius * 0.04, cy + radius * 0.1, radius, 0, 2 * PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
    SetColor(cr, {1, 0.97, 0.88});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius * 0.88, 0, 2 * PI);
    FillVertical(cr, cy - radius, cy + radius, Lighter(base, 0.35), Darker(base, 0.25));
    cairo_save(cr);
    cairo_translate(cr, cx, cy - radius * 0.42);
    cairo_scale(cr, 1.0, 0.5);
    cairo_arc(cr, 0, 0, radius * 0.7, 0, 2 * PI);
    SetGradient(cr, cairo_pattern_create_linear(0, -radius * 0.7, 0, radius * 0.7),
                {{0, {1, 1, 1}, 0.75}, {1, {1, 1, 1}, 0.05}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawRoundButton(cairo_t* cr, double cx, double cy, double radius, Rgb base,
                     const std::function<void(cairo_t*, double radius)>& icon)
{
    DrawButtonBody(cr, cx, cy, radius, base);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The icon draws around 0,0 and gets 0.55 of the button's radius to work in. The save and
    // restore around it undo whatever line settings it changes.
    icon(cr, radius * 0.55);
    cairo_restore(cr);
}

void DrawRoundButtonWord(cairo_t* cr, double cx, double cy, double radius, Rgb base, const std::string& word)
{
    DrawButtonBody(cr, cx, cy, radius, base);
    DrawFittedText(cr, word, cx, cy, radius * 1.5, radius * 0.7, {1, 1, 1}, Darker(base, 0.6));
}

void DrawCheckBox(cairo_t* cr, double x, double y, bool on)
{
    const Rgb TICK{0.3, 0.72, 0.25};
    PathRoundedRect(cr, x + 6, y + 8, 50, 50, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    PathRoundedRect(cr, x + 4, y + 4, 50, 50, 12);
    FillPattern(cr, cairo_pattern_create_linear(0, y + 4, 0, y + 54), {{0, {1, 0.99, 0.93}}, {1, {0.96, 0.88, 0.72}}},
                true);
    SetColor(cr, {0.55, 0.33, 0.16});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The tick below is drawn over the finished box, so both states share the same frame.
    if (!on)
        return;
    cairo_move_to(cr, x + 14, y + 30);
    cairo_line_to(cr, x + 26, y + 44);
    cairo_line_to(cr, x + 50, y + 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Darker(TICK, 0.4));
    // Two strokes over one path: 11 wide in dark green, then 7 in green, which leaves a dark edge
    // 2 wide.
    cairo_set_line_width(cr, 11);
    cairo_stroke_preserve(cr);
    SetColor(cr, TICK);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void DrawWideButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& word)
{
    // Half the height makes round ends. The body is 0.92 of the height and the shadow the same
    // size, 0.08 lower, so together they fill the height exactly.
    double r = h / 2;
    PathRoundedRect(cr, x + 2, y + h * 0.08, w - 2, h * 0.92, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    PathRoundedRect(cr, x, y, w - 2, h * 0.92, r);
    SetColor(cr, {1, 0.97, 0.88});
    cairo_fill(cr);
    double b = h * 0.07;
    PathRoundedRect(cr, x + b, y + b, w - 2 - 2 * b, h * 0.92 - 2 * b, r - b);
    FillVertical(cr, y, y + h, Lighter(base, 0.35), Darker(base, 0.25));
    PathRoundedRect(cr, x + b * 2.5, y + b * 1.5, w - 2 - 5 * b, h * 0.35, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // The word is centred at 0.46 of the height, the middle of the body without its shadow.
    DrawFittedText(cr, word, x + w / 2, y + h * 0.46, w * 0.82, h * 0.55, {1, 1, 1}, Darker(base, 0.6));
}

// The puffs go into one path and are filled once; filling them one by one would make their
// overlaps more opaque than the rest.
void DrawCloud(cairo_t* cr, double cx, double cy, double size, double alpha)
{
    const double puffs[][3] = {
        {-0.55, 0.1, 0.32}, {-0.2, -0.12, 0.42}, {0.22, -0.05, 0.38}, {0.55, 0.12, 0.28}, {0, 0.15, 0.35}};
    for (const auto& p : puffs)
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * PI);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void DrawBackdrop(cairo_t* cr, double w, double h, unsigned seed)
{
    // Clouds, hills and flowers take their numbers from this one sequence, so adding or removing a
    // draw changes everything painted after it, even with the same seed.
    Rand rnd(seed);
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                {{0, {0.45, 0.72, 0.96}}, {0.55, {0.78, 0.9, 1.0}}, {1, {0.98, 0.96, 0.85}}});
    cairo_paint(cr);
    // Sun glow.
    SetGradient(cr, cairo_pattern_create_radial(w * 0.82, h * 0.16, 0, w * 0.82, h * 0.16, h * 0.35),
                {{0, {1, 1, 0.85}, 0.9}, {0.2, {1, 0.97, 0.7}, 0.6}, {1, {1, 0.95, 0.7}, 0}});
    // Paints the whole picture, but the glow's last stop is transparent and carries on outwards,
    // so nothing beyond its radius changes.
    cairo_paint(cr);
    for (int i = 0; i < 5; ++i)
        DrawCloud(cr, rnd.Range(0, w), rnd.Range(h * 0.06, h * 0.35), rnd.Range(w * 0.08, w * 0.16), 0.75);
    // Three rolling meadow layers, far to near.
    const Rgb greens[] = {{0.56, 0.78, 0.45}, {0.45, 0.72, 0.33}, {0.36, 0.64, 0.26}};
    for (int layer = 0; layer < 3; ++layer)
    {
        // The layers rest at 0.6, 0.7 and 0.8 of the height. Each is filled down to the bottom
        // edge, so the far-to-near order lets the nearer hill cover the one behind.
        double base = h * (0.6 + 0.1 * layer);
        double phase = rnd.Range(0, 2 * PI), amp = h * rnd.Range(0.03, 0.06), freq = rnd.Range(1.2, 2.4);
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 64; ++i)
        {
            double x = w * i / 64.0;
            // 65 points make the curve look smooth, and the last falls exactly on the right edge.
            // freq is the number of waves across the width.
            cairo_line_to(cr, x, base - amp * std::sin(phase + freq * 2 * PI * i / 64.0));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillVertical(cr, base - amp, h, Lighter(greens[layer], 0.15), Darker(greens[layer], 0.15));
    }
    // A few flowers on the near meadow.
    for (int i = 0; i < 40; ++i)
    {
        double x = rnd.Range(0, w), y = rnd.Range(h * 0.84, h);
        Rgb c = Hsv(rnd.Range(0, 360), 0.45, 1.0);
        PathGlyph(cr, Glyph::Flower, x, y, h * 0.012);
        SetColor(cr, c, 0.85);
        cairo_fill(cr);
    }
}

// fontconfig answers with its nearest font when the wanted one is absent, so a match alone proves
// nothing; the family and weight that came back are compared with those asked for.
void RequireGameFont()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    // Both substitutions must run before the match, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* family = nullptr;
    int weight = 0;
    // The family text belongs to the match, so it is compared before the match is destroyed, and
    // only once the lookup has succeeded.
    bool ok = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
              FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
              std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" && weight >= FC_WEIGHT_BOLD;
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!ok)
        throw std::runtime_error("the font DejaVu Sans Bold is missing: install fonts-dejavu-core");
}

// cairo would quietly replace a missing font, which is the case RequireGameFont turns into an
// error. The choice stays in the context for later measuring and drawing.
void SelectGameFont(cairo_t* cr, double size)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

void DrawOutlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                      double outlineWidth, Align align)
{
    SelectGameFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // y is the baseline and x the left end, middle or right end of the text, measured by its
    // advance: centred on 316 with an advance of 200, it starts at 216.
    double ox = align == Align::Left ? x : align == Align::Right ? x - ext.x_advance : x - ext.x_advance / 2;
    // Drops any path left over, which would otherwise be outlined along with the letters.
    cairo_new_path(cr);
    cairo_move_to(cr, ox, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke lies half inside the letters, and the fill then covers that half; doubling the
    // width leaves outlineWidth visible outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    SetColor(cr, outline);
    cairo_stroke_preserve(cr);
    // The gradient runs from the top of the tallest letter down to the baseline. Parts below it,
    // such as the tail of a g, keep the plain fill colour.
    FillVertical(cr, y + ext.y_bearing, y, Lighter(fill, 0.4), fill);
}

// Measures once at size 100 and scales: a text 500 wide and 73 high in a box of 172 by 34 gives
// 34.4 by width and 46.6 by height, so 34.4. Tails below the baseline and the outline are not
// counted. The context is left at size 100, so select the font again before drawing.
double FittedTextSize(cairo_t* cr, const std::string& text, double maxW, double maxH)
{
    SelectGameFont(cr, 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The lower limit of 1 avoids dividing by zero for an empty or blank text.
    return std::min(100 * maxW / std::max(1.0, ext.width), 100 * maxH / std::max(1.0, -ext.y_bearing));
}

void DrawCentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline)
{
    SelectGameFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the visible letters, not the baseline. If they start 30 above it and are 40 high,
    // their middle is 10 above, so the baseline goes to cy + 10.
    double baseline = cy - (ext.y_bearing + ext.height / 2);
    DrawOutlinedText(cr, text, cx, baseline, size, fill, outline, std::max(1.5, size * 0.08), Align::Center);
}

void DrawFittedText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH, Rgb fill,
                    Rgb outline)
{
    DrawCentredText(cr, text, cx, cy, FittedTextSize(cr, text, maxW, maxH), fill, outline);
}

namespace
{

// Words filled greedily into lines no wider than w, in the current font.
std::vector<std::string> FillLines(cairo_t* cr, const std::string& text, double w)
{
    // Splits at spaces only, and an empty text gives no lines. The widths depend on the font and
    // size already selected, so WrapLines sets those first.
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find(' ', pos);
        std::string word = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, candidate.c_str(), &ext);
        // A single word wider than w is not broken; it gets a line of its own and sticks out. The
        // second test also stops an empty line from being stored before it.
        if (ext.x_advance > w && !line.empty())
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = candidate;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

std::vector<std::string> WrapLines(cairo_t* cr, const std::string& text, double w, double size)
{
    SelectGameFont(cr, size);
    // The narrowest width that needs no more lines evens them out, so no word is left alone at the end.
    const size_t count = FillLines(cr, text, w).size();
    // Bisection: hi always holds a width that needs no more than count lines, while lo is too
    // narrow or still 0. Four words of width 100 in 350 would fall 3 + 1, ignoring spaces; the
    // search shrinks towards 200, where they fall 2 + 2. Twenty halvings bring the error to a
    // millionth of w.
    double lo = 0, hi = w;
    for (int i = 0; i < 20; ++i)
    {
        const double mid = (lo + hi) / 2;
        (FillLines(cr, text, mid).size() > count ? lo : hi) = mid;
    }
    // Uses hi and not the last middle value, which may have been too narrow.
    return FillLines(cr, text, hi);
}

// y is the top of the block, and the returned height lets a caller place what follows: one line
// height per line, or 0 for an empty text. The font is the one WrapLines leaves selected.
double DrawWrappedText(cairo_t* cr, const std::string& text, double x, double y, double w, double size, Rgb color)
{
    const std::vector<std::string> lines = WrapLines(cr, text, w, size);
    SetColor(cr, color);
    const double top = y;
    for (const std::string& line : lines)
    {
        // Each line needs its own start, because cairo_show_text leaves the current point at the
        // end of what it wrote. The last one remains, so begin a new path before adding an arc to
        // stroke.
        cairo_move_to(cr, x, y + size);
        cairo_show_text(cr, line.c_str());
        y += WRAPPED_LINE_HEIGHT * size;
    }
    return y - top;
}

// Sizes scale with r, and the parts are painted from back to front. mood 1 cheers, 2 is poked and
// other values are calm; blink goes from 0, open, to 1, shut.
void DrawPig(cairo_t* cr, double cx, double cy, double r, int mood, double blink)
{
    Rgb pink{1.0, 0.68, 0.74}, deep{0.86, 0.42, 0.52};
    auto blob = [&](double x, double y, double rx, double ry, Rgb c) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        // Restoring before the paint keeps the ellipse but drops the scaling, so the outline has
        // the same width all round and the gradient uses the caller's units.
        cairo_restore(cr);
        FillPattern(cr, cairo_pattern_create_radial(x - rx * 0.3, y - ry * 0.4, 0, x, y, std::max(rx, ry)),
                    {{0, Lighter(c, 0.35)}, {1, Darker(c, 0.12)}}, true);
        SetColor(cr, Darker(deep, 0.35));
        cairo_set_line_width(cr, r * 0.035);
        cairo_stroke(cr);
    };
    // Ears, head, snout.
    for (int side : {-1, 1})
    {
        double ex = cx + side * r * 0.62, ey = cy - r * 0.7;
        cairo_move_to(cr, ex - side * r * 0.3, ey + r * 0.2);
        // The ears go under the head, which hides their lower edge. Cheering lifts the tips by a
        // tenth of r.
        cairo_line_to(cr, ex + side * r * 0.18, ey - r * 0.32 - (mood == 1 ? r * 0.1 : 0));
        cairo_line_to(cr, ex + side * r * 0.25, ey + r * 0.28);
        cairo_close_path(cr);
        SetColor(cr, deep);
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(deep, 0.35));
        cairo_set_line_width(cr, r * 0.035);
        cairo_stroke(cr);
    }
    blob(cx, cy, r * 0.95, r * 0.85, pink);
    // Cheeks.
    for (int side : {-1, 1})
    {
        cairo_arc(cr, cx + side * r * 0.6, cy + r * 0.2, r * 0.15, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 0.4, 0.5, 0.35);
        cairo_fill(cr);
    }
    // Big eyes.
    for (int side : {-1, 1})
    {
        double ex = cx + side * r * 0.34, ey = cy - r * 0.22;
        // Never quite 0: a shut eye stays visible as a thin line, and cairo_scale with a zero
        // factor would put the whole context into an error state.
        double open = std::max(0.08, 1.0 - blink);
        if (mood == 2)
        {
            cairo_set_line_width(cr, r * 0.07);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Squeezed shut: ">" and "<".
            cairo_move_to(cr, ex + side * r * 0.12, ey - r * 0.12);
            cairo_line_to(cr, ex - side * r * 0.1, ey);
            cairo_line_to(cr, ex + side * r * 0.12, ey + r * 0.12);
            SetColor(cr, {0.25, 0.1, 0.12});
            cairo_stroke(cr);
            // Squeezed eyes need no white or pupil, so blink has no effect in this mood.
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1, open);
        cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * PI);
        cairo_restore(cr);
        SetColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        SetColor(cr, {0.3, 0.12, 0.15});
        cairo_set_line_width(cr, r * 0.03);
        cairo_stroke(cr);
        // The pupil shrinks with the eye and is left out once the lid is nearly down, where it
        // would stick out of the slit.
        if (open > 0.3)
        {
            cairo_arc(cr, ex + side * r * 0.03, ey + r * 0.03, r * 0.12 * open, 0, 2 * PI);
            SetColor(cr, {0.15, 0.08, 0.1});
            cairo_fill(cr);
            cairo_arc(cr, ex + side * r * 0.03 - r * 0.04, ey - r * 0.02, r * 0.04, 0, 2 * PI);
            SetColor(cr, {1, 1, 1});
            cairo_fill(cr);
        }
    }
    blob(cx, cy + r * 0.28, r * 0.34, r * 0.24, Lighter(deep, 0.2));
    for (int side : {-1, 1})
    {
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.13, cy + r * 0.28);
        cairo_scale(cr, r * 0.06, r * 0.1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        SetColor(cr, Darker(deep, 0.5));
        cairo_fill(cr);
    }
    // Mouth: a smile, a wide cheer or a little "o" when poked.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.05);
    SetColor(cr, Darker(deep, 0.5));
    if (mood == 1)
    {
        cairo_move_to(cr, cx - r * 0.28, cy + r * 0.55);
        cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.8, cx + r * 0.15, cy + r * 0.8, cx + r * 0.28, cy + r * 0.55);
        cairo_close_path(cr);
        // Replaces the line colour set above, because the cheering mouth is filled and not
        // stroked.
        SetColor(cr, {0.6, 0.15, 0.2});
        cairo_fill(cr);
    }
    else if (mood == 2)
    {
        cairo_arc(cr, cx, cy + r * 0.63, r * 0.08, 0, 2 * PI);
        cairo_stroke(cr);
    }
    else
    {
        // From 45 to 135 degrees is the bottom of the circle, as y grows downwards; its ends come
        // out just below the snout.
        cairo_arc(cr, cx, cy + r * 0.42, r * 0.22, PI * 0.25, PI * 0.75);
        cairo_stroke(cr);
    }
}

// The row is centred on cx: five stars of radius 10 stand 25 apart, from cx - 50 to cx + 50. With
// lit at 0 or less none is gold, and at total or more all are.
void DrawRatingStars(cairo_t* cr, double cx, double cy, double radius, int lit, int total)
{
    const double step = radius * 2.5;
    for (int i = 0; i < total; ++i)
    {
        PathStar(cr, cx + (i - (total - 1) / 2.0) * step, cy, radius, radius * 0.45, 5);
        const bool on = i < lit;
        SetColor(cr, on ? Rgb{1, 0.82, 0.2} : Rgb{0.86, 0.8, 0.7});
        cairo_fill_preserve(cr);
        SetColor(cr, on ? Rgb{0.55, 0.3, 0.05} : Rgb{0.62, 0.52, 0.42});
        cairo_set_line_width(cr, std::max(1.0, radius * 0.18));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void DrawBulb(cairo_t* cr, double cx, double cy, double size, double glow)
{
    double r = size * 0.32;
    // Halo and rays appear only above 0.5 and start at about half strength there; below that, the
    // glow shows only in the tint of the glass.
    if (glow > 0.5)
    {
        SetGradient(cr, cairo_pattern_create_radial(cx, cy - size * 0.12, 0, cx, cy - size * 0.12, size * 0.75),
                    {{0, {1, 0.95, 0.5}, 0.7 * glow}, {1, {1, 0.95, 0.5}, 0}});
        cairo_arc(cr, cx, cy - size * 0.12, size * 0.75, 0, 2 * PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, size * 0.04);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 9; ++i)
        {
            // Nine rays, 22.5 degrees apart, cover the upper half from left to right and leave the
            // base clear.
            double a = PI + i * PI / 8;
            cairo_move_to(cr, cx + std::cos(a) * size * 0.45, cy - size * 0.12 + std::sin(a) * size * 0.45);
            cairo_line_to(cr, cx + std::cos(a) * size * 0.6, cy - size * 0.12 + std::sin(a) * size * 0.6);
        }
        cairo_set_source_rgba(cr, 1, 0.85, 0.2, glow);
        cairo_stroke(cr);
    }
    Rgb glass = Mix({0.8, 0.82, 0.85}, {1, 0.92, 0.4}, glow);
    // The arc sweeps over the top from 144 to 396 degrees, leaving a gap at the bottom that the
    // next lines narrow into the neck.
    cairo_arc(cr, cx, cy - size * 0.12, r, PI * 0.8, PI * 2.2);
    cairo_line_to(cr, cx + r * 0.5, cy + size * 0.2);
    cairo_line_to(cr, cx - r * 0.5, cy + size * 0.2);
    cairo_close_path(cr);
    FillPattern(cr, cairo_pattern_create_radial(cx - r * 0.3, cy - size * 0.25, 0, cx, cy - size * 0.12, r * 1.2),
                {{0, Lighter(glass, 0.7)}, {1, glass}}, true);
    SetColor(cr, Darker(glass, 0.5));
    cairo_set_line_width(cr, size * 0.03);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
    {
        PathRoundedRect(cr, cx - r * 0.52, cy + size * 0.2 + i * size * 0.06, r * 1.04, size * 0.055, size * 0.02);
        SetColor(cr, i % 2 ? Rgb{0.55, 0.55, 0.6} : Rgb{0.75, 0.75, 0.8});
        cairo_fill(cr);
    }
}

unsigned Rand::Next()
{
    // Unsigned arithmetic wraps round by definition, which this generator relies on. Other
    // constants would change every seeded backdrop.
    m_state = m_state * 1664525u + 1013904223u;
    // The lowest bits of such a sequence repeat after very few steps, so they are thrown away.
    return m_state >> 8;
}

double Rand::Range(double lo, double hi)
{
    // Moves in millionths of the span and never reaches hi: Range(0, 360) ends at 359.99964.
    return lo + (hi - lo) * (Next() % 1000000) / 1000000.0;
}

} // namespace datagen
