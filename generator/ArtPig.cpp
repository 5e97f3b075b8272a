// The pig mascot in two parts that the game draws around the flying pieces:
// the back part (the pig and the inside of the basket it holds) and the front
// part (the basket's front wall and the pig's hands on its rim). Each part has
// four animations with matching frames: idle, cheer ("bingo"), poke and loop.
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"

#include <cmath>

namespace datagen
{

namespace
{

const int FRAME = 256;
const Rgb PINK{1.0, 0.68, 0.74}, DEEP{0.86, 0.42, 0.52}, WICKER{0.82, 0.6, 0.32};
const double BASKET_Y = 172; // the basket's opening, where the pieces drop in

struct Pose
{
    double dy = 0, squash = 1, tilt = 0, blink = 0;
    int mood = 0;
};

struct Animation
{
    const char* name;
    int frames;
    Pose (*pose)(double t);
};

Pose Idle(double t)
{
    Pose p;
    p.dy = 3 * std::sin(t * 2 * PI * 15 / 16);
    p.blink = t > 0.75 && t < 0.85 ? 1 : 0;
    return p;
}

Pose Bingo(double t)
{
    Pose p;
    p.mood = 1;
    double hop = std::sin(std::min(1.0, t * 2) * PI);
    p.dy = -34 * hop;
    p.squash = t < 0.08 || (t > 0.5 && t < 0.6) ? 0.9 : 1.0 + 0.05 * hop;
    return p;
}

Pose Poke(double t)
{
    Pose p;
    p.mood = t < 0.7 ? 2 : 0;
    p.squash = 1 - 0.14 * std::sin(t * PI) * std::cos(t * 3 * PI);
    p.tilt = 0.08 * std::sin(t * 4 * PI) * (1 - t);
    return p;
}

Pose Loop(double t)
{
    Pose p;
    p.mood = 1;
    p.tilt = 0.12 * std::sin(t * 2 * PI * 15 / 16);
    p.dy = -8 * std::fabs(std::sin(t * 2 * PI * 15 / 16));
    return p;
}

const Animation ANIMATIONS[] = {{"idle", 16, Idle}, {"bingo", 16, Bingo}, {"poke", 12, Poke}, {"loop", 16, Loop}};

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
}

void FillAndRim(cairo_t* cr, Rgb c)
{
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(DEEP, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The pose turns and squashes the whole figure about its feet.
void ApplyPose(cairo_t* cr, const Pose& p)
{
    // Room above the head for the cheering hop.
    cairo_translate(cr, 128, 250);
    cairo_scale(cr, 0.86, 0.86);
    cairo_translate(cr, -128, -250);
    cairo_translate(cr, 128, 240 + p.dy);
    cairo_rotate(cr, p.tilt);
    cairo_scale(cr, 2 - p.squash, p.squash);
    cairo_translate(cr, -128, -240);
}

void DrawBack(cairo_t* cr, const Pose& p)
{
    ApplyPose(cr, p);
    for (int side : {-1, 1})
    {
        Ellipse(cr, 128 + side * 40, 236, 22, 12);
        FillAndRim(cr, DEEP);
    }
    Ellipse(cr, 128, 180, 82, 62);
    FillAndRim(cr, PINK);
    DrawPig(cr, 128, 88, 64, p.mood, p.blink);
    // The basket's inside and back rim.
    Ellipse(cr, 128, BASKET_Y, 74, 20);
    SetColor(cr, Darker(WICKER, 0.55));
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(WICKER, 0.2));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void DrawFront(cairo_t* cr, const Pose& p)
{
    ApplyPose(cr, p);
    cairo_move_to(cr, 54, BASKET_Y);
    cairo_curve_to(cr, 54, BASKET_Y + 22, 202, BASKET_Y + 22, 202, BASKET_Y);
    cairo_line_to(cr, 190, 228);
    cairo_curve_to(cr, 170, 240, 86, 240, 66, 228);
    cairo_close_path(cr);
    SetGradient(cr, cairo_pattern_create_linear(0, BASKET_Y, 0, 236),
                {{0, {Lighter(WICKER, 0.2).r, Lighter(WICKER, 0.2).g, Lighter(WICKER, 0.2).b}},
                 {1, {Darker(WICKER, 0.25).r, Darker(WICKER, 0.25).g, Darker(WICKER, 0.25).b}}});
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(WICKER, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Weave.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col)
        {
            double x = 72 + col * 19 + (row % 2) * 9, y = BASKET_Y + 18 + row * 15;
            Ellipse(cr, x, y, 7, 4);
            SetColor(cr, Darker(WICKER, 0.35), 0.6);
            cairo_fill(cr);
        }
    cairo_move_to(cr, 54, BASKET_Y);
    cairo_curve_to(cr, 54, BASKET_Y + 22, 202, BASKET_Y + 22, 202, BASKET_Y);
    SetColor(cr, Lighter(WICKER, 0.35));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int side : {-1, 1})
    {
        Ellipse(cr, 128 + side * 74, BASKET_Y + 4, 14, 12);
        FillAndRim(cr, PINK);
    }
}

void MakePig(Output& out)
{
    for (const Animation& a : ANIMATIONS)
        for (int front = 0; front < 2; ++front)
        {
            std::string path = std::string("gfx/pig/") + (front ? "front_" : "back_") + a.name + ".png";
            DrawStrip(out, path, StripLayout::Make(FRAME, FRAME, a.frames), [&](cairo_t* cr, int f) {
                Pose p = a.pose(double(f) / (a.frames - 1));
                if (front)
                    DrawFront(cr, p);
                else
                    DrawBack(cr, p);
            });
        }
}

} // namespace

DATAGEN_HEAVY_RECIPE(MakePig);

} // namespace datagen
