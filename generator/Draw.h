// The shared drawing kit of the generator: a cairo canvas written as PNG and
// the game's recurring shapes (glossy gems, cream panels, glossy buttons,
// the sky-to-meadow backdrop, outlined text, animation strips).
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace datagen
{

class Output;

struct Rgb
{
    double r, g, b;
};

// Colour helpers: from hue (0..360), saturation and value; mixed toward another colour.
Rgb Hsv(double h, double s, double v);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);
Rgb Darker(Rgb c, double t);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// A transparent ARGB picture drawn with cairo.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Writes the picture to a data path of the output.
    void Save(Output& out, const std::string& relPath);

private:
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Frames laid out left to right, row by row, as the game cuts animations.
struct StripLayout
{
    int frameW, frameH, frames, columns;

    // At most maxWidth pixels wide.
    static StripLayout Make(int frameW, int frameH, int frames, int maxWidth = 2048);
    int Width() const { return frameW * columns; }
    int Height() const { return frameH * ((frames + columns - 1) / columns); }
    // Top-left corner of a frame.
    int X(int frame) const { return frame % columns * frameW; }
    int Y(int frame) const { return frame / columns * frameH; }
};

// Draws each frame with the origin at its top-left corner, clipped to the frame; writes the strip.
void DrawStrip(Output& out, const std::string& relPath, const StripLayout& layout,
               const std::function<void(cairo_t*, int frame)>& drawFrame);

// Glyphs each piece colour carries so colours can be told apart without hue.
enum class Glyph
{
    Dot,
    Ring,
    Star,
    Drop,
    Leaf,
    Diamond,
    Heart,
    Triangle,
    Square,
    Cross,
    Moon,
    Flower,
    None
};

void PathGlyph(cairo_t* cr, Glyph g, double cx, double cy, double size);
// A closed polygon through the points.
void PathPolygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
struct GradientStop
{
    double at;
    Rgb color;
    double alpha = 1.0;
};
// Makes a gradient with its stops the source (the pattern is consumed).
void SetGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<GradientStop> stops);
// Fills the current path with a gradient given its stops (the pattern is consumed).
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<std::pair<double, Rgb>> stops,
                 bool preserve = false);
void PathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void PathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A glossy round gem of one hue with its glyph embossed in the middle.
void DrawGem(cairo_t* cr, double cx, double cy, double radius, Rgb base, Glyph glyph);
// A glossy sphere with no glyph (pearl, bomb body, bubbles).
void DrawSphere(cairo_t* cr, double cx, double cy, double radius, Rgb base, double gloss = 1.0);
// A shining gold coin.
void DrawCoin(cairo_t* cr, double cx, double cy, double radius);

// The rounded cream panel with a darker rim that frames every dialog.
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double radius);
// A round glossy button; the icon draws centred at (0,0) in a unit of the radius, or the word is written on it.
void DrawRoundButton(cairo_t* cr, double cx, double cy, double radius, Rgb base,
                     const std::function<void(cairo_t*, double radius)>& icon);
void DrawRoundButtonWord(cairo_t* cr, double cx, double cy, double radius, Rgb base, const std::string& word);
// The options window's box, 64x64 from its top-left corner; on, it holds a green tick.
void DrawCheckBox(cairo_t* cr, double x, double y, bool on);
// A pill-shaped glossy button with a word.
void DrawWideButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& word);

// The sky-to-meadow backdrop with soft hills and clouds; the seed varies the hills.
void DrawBackdrop(cairo_t* cr, double w, double h, unsigned seed);
void DrawCloud(cairo_t* cr, double cx, double cy, double size, double alpha);

enum class Align
{
    Left,
    Center,
    Right
};
// Bold rounded text with a dark outline; (x, y) is the baseline point given by the alignment.
void DrawOutlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                      double outlineWidth, Align align = Align::Center);
// The letter size at which the text just fits a box.
double FittedTextSize(cairo_t* cr, const std::string& text, double maxW, double maxH);
// Outlined text of a letter size, centred on a point.
void DrawCentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline);
// Text fitted into a box (shrunk to fit), centred in it.
void DrawFittedText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH, Rgb fill,
                    Rgb outline);
// Text split into even lines no wider than w at a letter size; each line takes WRAPPED_LINE_HEIGHT sizes.
std::vector<std::string> WrapLines(cairo_t* cr, const std::string& text, double w, double size);
const double WRAPPED_LINE_HEIGHT = 1.25;
// Plain dark text wrapped into even lines no wider than w, from the top-left corner; returns the height used.
double DrawWrappedText(cairo_t* cr, const std::string& text, double x, double y, double w, double size, Rgb color);
// Throws unless fontconfig resolves the game's face to DejaVu Sans Bold, so no build silently draws another font.
void RequireGameFont();
// Selects the game's face (DejaVu Sans Bold) at a size.
void SelectGameFont(cairo_t* cr, double size);

// The pig mascot's face and body, centred, about 2*radius wide; mood 0 calm, 1 cheer, 2 poked.
void DrawPig(cairo_t* cr, double cx, double cy, double radius, int mood, double blink = 0);

// A rating's place on its scale: a row of `total` stars centred on a point, the first `lit` of them gold.
void DrawRatingStars(cairo_t* cr, double cx, double cy, double radius, int lit, int total);

// A light bulb standing on its screw base; glow 0 (dim) to 1 (shining with rays).
void DrawBulb(cairo_t* cr, double cx, double cy, double size, double glow);

// A small deterministic random source for scattering details.
class Rand
{
public:
    explicit Rand(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    unsigned Next();
    // Uniform in [lo, hi).
    double Range(double lo, double hi);

private:
    unsigned m_state;
};

} // namespace datagen
