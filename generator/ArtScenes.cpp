// The ten level scenes, one landmark each, and the pictures made from them:
// the minigame picture and its highlighted twin, the main-menu level card and
// the in-game frame with its window over the board.
#include "base/MathConstants.h"
#include "generator/AssetList.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"
#include "generator/Scenes.h"

#include <cmath>
#include <cstdio>

namespace datagen
{

namespace
{

// The scene functions mix S with fixed numbers such as the table top at 400, so changing S alone
// would stretch skies and hills but leave the landmarks where they are.
const double S = 512; // scenes are drawn in a 512x512 space

// Uses up the current path: cairo_fill clears it, so a shape that also needs a stroke goes through
// FillOutlined or is built again.
void Fill(cairo_t* cr, Rgb c, double alpha = 1)
{
    SetColor(cr, c, alpha);
    cairo_fill(cr);
}

// Takes the colour of the body, not of the line: the stroke itself is Darker(c, 0.55). It clears
// the path like Fill.
void Outline(cairo_t* cr, Rgb c, double width)
{
    SetColor(cr, Darker(c, 0.55));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The fill has to preserve the path, or Outline would have nothing left to stroke. The stroke is
// centred on the path, so half its width covers the fill and half lies outside.
void FillOutlined(cairo_t* cr, Rgb c, double width = 3)
{
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    Outline(cr, c, width);
}

// Paints everything inside the clip and ignores any path, so it has to be the first thing a scene
// draws.
void Sky(cairo_t* cr, Rgb top, Rgb bottom)
{
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, S),
                {{0, {top.r, top.g, top.b}}, {1, {bottom.r, bottom.g, bottom.b}}});
    cairo_paint(cr);
}

// One full sine wave across the width, closed down to the bottom edge. y grows downwards, so a
// positive sine is a crest: base 340 with amp 20 runs between 320 and 360. phase slides the crests
// sideways.
void Hill(cairo_t* cr, double base, double amp, double phase, Rgb c)
{
    cairo_move_to(cr, 0, S);
    // The bound is inclusive: 33 points, 16 units apart, put the last one exactly at x = S, and
    // the angle i * PI / 16 reaches 2 * PI there.
    for (int i = 0; i <= 32; ++i)
        cairo_line_to(cr, S * i / 32, base - amp * std::sin(phase + i * PI / 16));
    cairo_line_to(cr, S, S);
    cairo_close_path(cr);
    Fill(cr, c);
}

// A full background, so scenes call it before their landmark. The nearer hill comes last and hides
// the foot of the farther one.
void Meadow(cairo_t* cr)
{
    Sky(cr, {0.45, 0.72, 0.96}, {0.85, 0.94, 1});
    DrawCloud(cr, 110, 90, 90, 0.9);
    DrawCloud(cr, 380, 60, 70, 0.85);
    Hill(cr, 340, 20, 0.5, {0.55, 0.78, 0.42});
    Hill(cr, 400, 18, 2.0, {0.42, 0.7, 0.3});
}

// Background for the indoor scenes. The table runs from y = 400 to the bottom (400 + 112 = 512),
// and objects standing on it are drawn down to 400.
void Wall(cairo_t* cr, Rgb c)
{
    Sky(cr, Lighter(c, 0.15), Darker(c, 0.2));
    cairo_rectangle(cr, 0, 400, S, 112);
    Fill(cr, {0.55, 0.36, 0.2});
    cairo_rectangle(cr, 0, 400, S, 8);
    Fill(cr, {0.42, 0.26, 0.13});
}

// Only builds the path; the caller fills it. Each tooth takes four points, two at r and two at
// 0.82 * r, spaced PI / (2 * teeth) apart. Twelve teeth give 48 points, 7.5 degrees each.
void PathGear(cairo_t* cr, double cx, double cy, double r, int teeth)
{
    for (int i = 0; i < teeth * 4; ++i)
    {
        double a = i * PI / (teeth * 2);
        double rr = (i % 4 < 2) ? r : r * 0.82;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // Without a new sub-path the arc would be joined to the rim by a straight line. The hole also
    // runs against the direction of the teeth, so it stays open under either fill rule.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.3, 2 * PI, 0);
}

void Windmill(cairo_t* cr)
{
    Meadow(cr);
    PathPolygon(cr, {{230, 380}, {250, 200}, {300, 200}, {320, 380}});
    FillOutlined(cr, {0.95, 0.9, 0.8});
    PathPolygon(cr, {{240, 205}, {275, 170}, {310, 205}});
    FillOutlined(cr, {0.8, 0.3, 0.25});
    PathRoundedRect(cr, 262, 330, 26, 50, 12);
    FillOutlined(cr, {0.5, 0.3, 0.15});
    // Each sail is drawn along the x axis and turned about the hub at 275, 210, to 45, 135, 225
    // and 315 degrees. The save and restore keep the turns from adding up.
    for (int i = 0; i < 4; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, 275, 210);
        cairo_rotate(cr, PI / 4 + i * PI / 2);
        cairo_rectangle(cr, 8, -14, 120, 28);
        FillOutlined(cr, {0.98, 0.96, 0.9}, 2.5);
        cairo_restore(cr);
    }
    // Drawn after the sails, because they start 8 units out and this disc of radius 10 closes the
    // gap between them.
    cairo_arc(cr, 275, 210, 10, 0, 2 * PI);
    FillOutlined(cr, {0.5, 0.3, 0.15});
    for (int i = 0; i < 12; ++i)
    {
        PathGlyph(cr, Glyph::Flower, 30 + i * 42, 440 + (i % 3) * 22, 14);
        Fill(cr, Hsv(i * 47, 0.5, 1));
    }
}

void Bakery(cairo_t* cr)
{
    Wall(cr, {0.95, 0.75, 0.5});
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col)
        {
            // Bricks repeat every 90 units and odd rows shift by 45, half of that, to stagger the
            // joints. Row 0 starts at x = -20 and row 1 at 25; what sticks out of the scene is
            // clipped by DrawSceneCover.
            cairo_rectangle(cr, col * 90 + (row % 2) * 45 - 20, 30 + row * 34, 80, 26);
            Fill(cr, {0.9, 0.62, 0.4}, 0.5);
        }
    // From PI to 2 * PI an arc passes over the top, since y points down. It ends at 406, 330, and
    // the lines then carry the oven down to the table at 400.
    cairo_arc(cr, 256, 330, 150, PI, 2 * PI);
    cairo_line_to(cr, 406, 400);
    cairo_line_to(cr, 106, 400);
    cairo_close_path(cr);
    FillOutlined(cr, {0.75, 0.42, 0.3}, 4);
    cairo_arc(cr, 256, 360, 70, PI, 2 * PI);
    cairo_line_to(cr, 326, 400);
    cairo_line_to(cr, 186, 400);
    cairo_close_path(cr);
    SetGradient(cr, cairo_pattern_create_radial(256, 400, 10, 256, 380, 80),
                {{0, {1, 0.95, 0.5}}, {1, {0.9, 0.3, 0.1}}});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, 100 + i * 105, 455);
        // Squashes the circle into a loaf 23 units high either side of its centre. The scale is
        // undone before the outline is stroked, so the pen stays equally thick all round; the path
        // keeps its squashed shape.
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 42, 0, 2 * PI);
        cairo_restore(cr);
        FillOutlined(cr, {0.85, 0.58, 0.28});
        for (int k = -1; k <= 1; ++k)
        {
            cairo_move_to(cr, 100 + i * 105 + k * 16 - 6, 448);
            cairo_line_to(cr, 100 + i * 105 + k * 16 + 6, 462);
        }
        Outline(cr, {0.85, 0.58, 0.28}, 3);
    }
}

void WaterWheel(cairo_t* cr)
{
    Meadow(cr);
    cairo_move_to(cr, 0, 400);
    cairo_curve_to(cr, 150, 380, 350, 430, S, 410);
    cairo_line_to(cr, S, 480);
    cairo_curve_to(cr, 350, 500, 150, 460, 0, 490);
    cairo_close_path(cr);
    Fill(cr, {0.35, 0.62, 0.9});
    cairo_rectangle(cr, 270, 230, 160, 170);
    FillOutlined(cr, {0.9, 0.82, 0.65});
    PathPolygon(cr, {{255, 235}, {350, 160}, {445, 235}});
    FillOutlined(cr, {0.6, 0.35, 0.25});
    // Only stroked, so the house and river show through the wheel. A width of 14 on radius 95
    // makes a rim from 88 to 102.
    cairo_arc(cr, 210, 360, 95, 0, 2 * PI);
    Outline(cr, {0.75, 0.5, 0.3}, 14);
    for (int i = 0; i < 12; ++i)
    {
        double a = i * PI / 6;
        cairo_move_to(cr, 210, 360);
        cairo_line_to(cr, 210 + 95 * std::cos(a), 360 + 95 * std::sin(a));
        cairo_set_line_width(cr, 6);
        SetColor(cr, {0.55, 0.35, 0.2});
        cairo_stroke(cr);
        // Only the centre of the paddle follows the angle; the square itself stays upright. At
        // radius 100 it straddles the rim.
        cairo_rectangle(cr, 210 + 100 * std::cos(a) - 9, 360 + 100 * std::sin(a) - 9, 18, 18);
        FillOutlined(cr, {0.7, 0.45, 0.25}, 2);
    }
    for (int i = 0; i < 6; ++i)
    {
        cairo_arc(cr, 150 + i * 25, 455 + (i % 2) * 8, 6, 0, 2 * PI);
        Fill(cr, {1, 1, 1}, 0.7);
    }
}

void Clockmaker(cairo_t* cr)
{
    Wall(cr, {0.55, 0.42, 0.32});
    struct G
    {
        double x, y, r;
        int teeth;
        Rgb c;
    };
    // Centre, outer radius, tooth count and colour of each gear. Later entries are drawn over
    // earlier ones where they overlap.
    const G GEARS[] = {{150, 200, 95, 12, {0.85, 0.65, 0.25}},
                       {300, 140, 60, 9, {0.75, 0.75, 0.8}},
                       {330, 300, 80, 11, {0.8, 0.5, 0.25}},
                       {420, 190, 40, 7, {0.9, 0.75, 0.35}},
                       {80, 350, 50, 8, {0.7, 0.7, 0.75}}};
    // The fill rule is state of the context, not of one shape. Even-odd leaves the hub holes open,
    // and it is set back to winding before the clock face.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const G& g : GEARS)
    {
        PathGear(cr, g.x, g.y, g.r, g.teeth);
        FillOutlined(cr, g.c, 3);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_arc(cr, 256, 430, 62, 0, 2 * PI);
    FillOutlined(cr, {0.98, 0.95, 0.85}, 6);
    for (int i = 0; i < 12; ++i)
    {
        double a = i * PI / 6;
        cairo_arc(cr, 256 + 50 * std::cos(a), 430 + 50 * std::sin(a), 4, 0, 2 * PI);
        Fill(cr, {0.3, 0.2, 0.15});
    }
    // Each hand begins with its own move to the centre, so one stroke draws both without joining
    // their tips.
    cairo_move_to(cr, 256, 430);
    cairo_line_to(cr, 256, 385);
    cairo_move_to(cr, 256, 430);
    cairo_line_to(cr, 285, 440);
    cairo_set_line_width(cr, 5);
    // The round cap is not reset here; the restore in DrawSceneCover drops it once the scene is
    // done.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, {0.3, 0.2, 0.15});
    cairo_stroke(cr);
}

void Lighthouse(cairo_t* cr)
{
    Sky(cr, {0.98, 0.6, 0.45}, {1, 0.88, 0.7});
    // Centred at 300 with radius 60, so it reaches 360. The sea drawn next starts at 330 and hides
    // the lowest 30 units, which makes the sun look half set.
    cairo_arc(cr, 120, 300, 60, 0, 2 * PI);
    Fill(cr, {1, 0.92, 0.6});
    cairo_rectangle(cr, 0, 330, S, 182);
    Fill(cr, {0.25, 0.5, 0.78});
    for (int i = 0; i < 8; ++i)
    {
        cairo_move_to(cr, 20 + i * 64, 360 + (i % 3) * 40);
        cairo_rel_curve_to(cr, 10, -8, 20, -8, 30, 0);
        Outline(cr, {1, 1, 1}, 3);
    }
    cairo_move_to(cr, 300, 512);
    cairo_curve_to(cr, 320, 390, 470, 380, 512, 370);
    cairo_line_to(cr, 512, 512);
    cairo_close_path(cr);
    Fill(cr, {0.5, 0.45, 0.4});
    PathPolygon(cr, {{370, 400}, {385, 150}, {435, 150}, {450, 400}});
    FillOutlined(cr, {0.98, 0.96, 0.92});
    for (int i = 0; i < 3; ++i)
    {
        double y = 180 + i * 75;
        // cairo_save does not store the path, so this rectangle is still current afterwards and
        // becomes the clip. Filling the whole tower shape through it gives a band that follows the
        // sloping sides. The restore matters: clips only shrink, and the next band would meet an
        // empty one.
        cairo_rectangle(cr, 370, y, 80, 32);
        cairo_save(cr);
        cairo_clip(cr);
        PathPolygon(cr, {{370, 400}, {385, 150}, {435, 150}, {450, 400}});
        Fill(cr, {0.85, 0.2, 0.2});
        cairo_restore(cr);
    }
    // The beam goes before the lamp room, which then covers its tip at 410, 120.
    PathPolygon(cr, {{410, 120}, {150, 60}, {150, 180}});
    Fill(cr, {1, 1, 0.7}, 0.5);
    cairo_rectangle(cr, 388, 110, 44, 40);
    FillOutlined(cr, {1, 0.92, 0.5});
    PathPolygon(cr, {{380, 110}, {410, 85}, {440, 110}});
    FillOutlined(cr, {0.3, 0.3, 0.35});
    PathPolygon(cr, {{90, 420}, {210, 420}, {190, 450}, {110, 450}});
    FillOutlined(cr, {0.7, 0.35, 0.2});
    PathPolygon(cr, {{150, 418}, {150, 340}, {200, 410}});
    FillOutlined(cr, {1, 1, 1}, 2);
}

void Orchard(cairo_t* cr)
{
    Meadow(cr);
    const double TREES[][2] = {{90, 250}, {240, 220}, {410, 260}};
    for (const auto& t : TREES)
    {
        cairo_rectangle(cr, t[0] - 12, t[1], 24, 140);
        FillOutlined(cr, {0.5, 0.32, 0.18});
        // Five overlapping discs at steps of 1.3 radians go nearly once round an ellipse and merge
        // into one crown. They cover the top of the trunk, so the trunk comes first.
        for (int k = 0; k < 5; ++k)
        {
            cairo_arc(cr, t[0] + std::cos(k * 1.3) * 40, t[1] - 30 + std::sin(k * 1.3) * 30, 55, 0, 2 * PI);
            Fill(cr, {0.3 + k * 0.02, 0.62, 0.25});
        }
        for (int k = 0; k < 7; ++k)
        {
            cairo_arc(cr, t[0] + std::cos(k * 0.9 + 0.5) * 55, t[1] - 30 + std::sin(k * 0.9 + 0.5) * 40, 9, 0, 2 * PI);
            FillOutlined(cr, {0.9, 0.15, 0.15}, 2);
        }
    }
    PathRoundedRect(cr, 300, 370, 110, 120, 30);
    FillOutlined(cr, {0.72, 0.48, 0.25});
    for (int i = 0; i < 3; ++i)
    {
        cairo_rectangle(cr, 300, 385 + i * 38, 110, 7);
        Fill(cr, {0.35, 0.35, 0.4});
    }
    for (int i = 0; i < 5; ++i)
    {
        cairo_arc(cr, 120 + i * 28, 470 - (i % 2) * 14, 13, 0, 2 * PI);
        FillOutlined(cr, {0.95, 0.25, 0.2}, 2);
    }
}

void Railway(cairo_t* cr)
{
    Sky(cr, {0.5, 0.75, 0.98}, {0.9, 0.96, 1});
    // Each row holds the x of the summit, its y and half the width at the foot: the first peak
    // spans -80 to 320 at y = 380.
    const double PEAKS[][3] = {{120, 120, 200}, {300, 80, 240}, {460, 140, 180}};
    for (const auto& p : PEAKS)
    {
        PathPolygon(cr, {{p[0] - p[2], 380}, {p[0], p[1]}, {p[0] + p[2], 380}});
        Fill(cr, {0.5, 0.52, 0.62});
        PathPolygon(cr, {{p[0] - p[2] * 0.3, p[1] + 70},
                         {p[0], p[1]},
                         {p[0] + p[2] * 0.3, p[1] + 70},
                         {p[0] + 10, p[1] + 55},
                         {p[0] - 12, p[1] + 68}});
        Fill(cr, {1, 1, 1});
    }
    Hill(cr, 390, 10, 1.0, {0.45, 0.7, 0.35});
    cairo_arc(cr, 400, 400, 60, PI, 2 * PI);
    cairo_line_to(cr, 460, 440);
    cairo_line_to(cr, 340, 440);
    cairo_close_path(cr);
    Fill(cr, {0.2, 0.18, 0.2});
    // The fill used up the arch, so the arc is built again, this time without the sides and floor,
    // to stroke only the curved stone rim.
    cairo_arc(cr, 400, 400, 60, PI, 2 * PI);
    Outline(cr, {0.7, 0.65, 0.6}, 14);
    for (int i = 0; i < 20; ++i)
    {
        cairo_rectangle(cr, i * 26, 440, 12, 30);
        Fill(cr, {0.45, 0.3, 0.2});
    }
    cairo_rectangle(cr, 0, 446, S, 5);
    cairo_rectangle(cr, 0, 460, S, 5);
    Fill(cr, {0.5, 0.5, 0.55});
    PathRoundedRect(cr, 90, 370, 140, 70, 10);
    FillOutlined(cr, {0.85, 0.2, 0.2});
    cairo_rectangle(cr, 180, 335, 50, 40);
    FillOutlined(cr, {0.85, 0.2, 0.2});
    cairo_rectangle(cr, 110, 340, 20, 32);
    FillOutlined(cr, {0.3, 0.3, 0.35});
    for (int i = 0; i < 3; ++i)
    {
        cairo_arc(cr, 115 + i * 50, 445, 18, 0, 2 * PI);
        FillOutlined(cr, {0.25, 0.25, 0.3});
    }
    // Smoke from the chimney: each puff sits 20 further left and 30 higher than the last and grows
    // from 30 to 42 to 54.
    for (int i = 0; i < 3; ++i)
        DrawCloud(cr, 120 - i * 20, 310 - i * 30, 30 + i * 12, 0.8);
}

void Observatory(cairo_t* cr)
{
    Sky(cr, {0.06, 0.08, 0.25}, {0.25, 0.2, 0.45});
    // A constant seed, because the scene is drawn anew for each picture: the plain minigame
    // picture and its highlighted twin need their stars in the same places.
    Rand rnd(8);
    for (int i = 0; i < 70; ++i)
    {
        PathStar(cr, rnd.Range(0, S), rnd.Range(0, 330), rnd.Range(2, 6), 1.2, 4);
        Fill(cr, {1, 1, 0.85}, rnd.Range(0.5, 1));
    }
    cairo_arc(cr, 400, 90, 40, 0, 2 * PI);
    Fill(cr, {1, 0.97, 0.8});
    // A disc close to the sky colour, shifted by 20, bites a crescent out of the moon. It is
    // opaque, so its colour has to suit the sky there.
    cairo_arc(cr, 420, 80, 36, 0, 2 * PI);
    Fill(cr, {0.1, 0.1, 0.3});
    Hill(cr, 400, 25, 0.2, {0.15, 0.25, 0.25});
    cairo_rectangle(cr, 150, 290, 210, 120);
    FillOutlined(cr, {0.85, 0.85, 0.9});
    cairo_arc(cr, 255, 290, 105, PI, 2 * PI);
    cairo_close_path(cr);
    FillOutlined(cr, {0.7, 0.75, 0.85});
    cairo_save(cr);
    cairo_translate(cr, 255, 250);
    // A negative angle turns anticlockwise on screen, so the tube, which points up before the
    // turn, leans left by about 40 degrees.
    cairo_rotate(cr, -0.7);
    PathRoundedRect(cr, -20, -150, 40, 170, 8);
    FillOutlined(cr, {0.35, 0.4, 0.6});
    cairo_restore(cr);
    PathRoundedRect(cr, 230, 340, 50, 70, 20);
    FillOutlined(cr, {0.95, 0.8, 0.4});
}

void BalloonFair(cairo_t* cr)
{
    Meadow(cr);
    struct B
    {
        double x, y, r, hue;
    };
    const B BALLOONS[] = {{120, 170, 70, 0}, {300, 120, 55, 210}, {420, 230, 45, 50}, {230, 290, 38, 290}};
    for (const B& b : BALLOONS)
    {
        // Six vertical stripes, each a third of the radius wide, span the diameter and are clipped
        // to the circle. The clip is undone before the outline, or the outer half of that stroke
        // would be lost.
        for (int k = 0; k < 6; ++k)
        {
            cairo_save(cr);
            cairo_arc(cr, b.x, b.y, b.r, 0, 2 * PI);
            cairo_clip(cr);
            cairo_rectangle(cr, b.x - b.r + k * b.r / 3, b.y - b.r, b.r / 3, b.r * 2);
            Fill(cr, Hsv(b.hue + (k % 2) * 30, k % 2 ? 0.2 : 0.75, 1));
            cairo_restore(cr);
        }
        cairo_arc(cr, b.x, b.y, b.r, 0, 2 * PI);
        Outline(cr, Hsv(b.hue, 0.75, 1), 3);
        // The ropes start at 0.6 and 0.8 of the radius, which lies exactly on the circle (0.36 +
        // 0.64 = 1). They end at 0.2, just inside the basket's half width of 0.22.
        cairo_move_to(cr, b.x - b.r * 0.6, b.y + b.r * 0.8);
        cairo_line_to(cr, b.x - b.r * 0.2, b.y + b.r * 1.4);
        cairo_move_to(cr, b.x + b.r * 0.6, b.y + b.r * 0.8);
        cairo_line_to(cr, b.x + b.r * 0.2, b.y + b.r * 1.4);
        Outline(cr, {0.6, 0.5, 0.4}, 3);
        cairo_rectangle(cr, b.x - b.r * 0.22, b.y + b.r * 1.4, b.r * 0.44, b.r * 0.3);
        FillOutlined(cr, {0.7, 0.5, 0.3}, 2);
    }
    for (int i = 0; i < 8; ++i)
    {
        PathPolygon(cr, {{i * 70, 420}, {i * 70 + 35, 420}, {i * 70 + 17, 445}});
        Fill(cr, Hsv(i * 45, 0.7, 1));
    }
}

void Laboratory(cairo_t* cr)
{
    Wall(cr, {0.55, 0.45, 0.7});
    cairo_rectangle(cr, 40, 330, 432, 22);
    FillOutlined(cr, {0.6, 0.4, 0.25});
    // The second number is a hue, not a y: all flasks stand at the same height, with their base on
    // the bench top at 330.
    const double FLASKS[][2] = {{90, 120}, {150, 40}, {380, 200}, {430, 300}};
    for (const auto& f : FLASKS)
    {
        PathPolygon(
            cr,
            {{f[0] - 8, 270}, {f[0] - 8, 290}, {f[0] - 28, 330}, {f[0] + 28, 330}, {f[0] + 8, 290}, {f[0] + 8, 270}});
        FillOutlined(cr, Hsv(f[1], 0.6, 1), 3);
    }
    DrawBulb(cr, 256, 210, 260, 1.0);
    for (int i = 0; i < 3; ++i)
    {
        cairo_move_to(cr, 60 + i * 30, 450);
        cairo_curve_to(cr, 120, 380, 200, 420, 240, 330);
        Outline(cr, {0.3, 0.3, 0.35}, 4);
    }
}

// The position here is the scene number used everywhere: it picks the text in SceneIdea, and the
// file number is one higher, so Windmill is picture01 and bg01. Reordering means reordering IDEAS
// as well.
void (*const SCENES[])(cairo_t*) = {Windmill, Bakery,  WaterWheel,  Clockmaker,  Lighthouse,
                                    Orchard,  Railway, Observatory, BalloonFair, Laboratory};
const int NUM_SCENES = sizeof SCENES / sizeof SCENES[0];
// Catches a scene added or removed without changing NUM_LEVEL_SCENES, but not a change of order.
static_assert(NUM_SCENES == NUM_LEVEL_SCENES);

} // namespace

// Scales the square by the longer side, centres it and clips the rest, so the area is filled
// without distortion. For 1024x768 the scale is 2 and 128 units go at top and bottom, leaving only
// scene y from 64 to 448 in view. The number wraps, so 10 draws scene 0; it must not be negative.
void DrawSceneCover(cairo_t* cr, int scene, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    double k = std::max(w, h) / S;
    cairo_translate(cr, x + (w - S * k) / 2, y + (h - S * k) / 2);
    cairo_scale(cr, k, k);
    SCENES[scene % NUM_SCENES](cr);
    cairo_restore(cr);
}

// Unlike DrawSceneCover this does not wrap, so scene has to lie between 0 and NUM_LEVEL_SCENES -
// 1.
const char* SceneIdea(int scene)
{
    const char* const IDEAS[NUM_LEVEL_SCENES] = {
        "a mill that never rests", "bread for everyone", "a wheel that works all day", "gears that keep time",
        "a light for the ships",   "apples into cider",  "a train up the mountain",    "a window on the stars",
        "a ride above the hills",  "the brightest bulb"};
    return IDEAS[scene];
}

// The rounded clip and the rectangular one inside DrawSceneCover intersect, which rounds the
// corners. The clip is lifted before the border so that its full width shows, and the path is
// built again because clipping used it up.
void DrawFramedScene(cairo_t* cr, int scene, double x, double y, double w, double h, double radius)
{
    cairo_save(cr);
    PathRoundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    DrawSceneCover(cr, scene, x, y, w, h);
    cairo_restore(cr);
    PathRoundedRect(cr, x, y, w, h, radius);
    cairo_set_source_rgb(cr, 0.55, 0.33, 0.16);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

namespace
{

// The scene as the minigame shows it whole. Light from the upper left, a soft vignette
// and a wooden frame give every column of it a look of its own, so no two strips pass
// for each other and the frame's edges show where the row begins and ends.
void DrawMinigamePicture(cairo_t* cr, int scene)
{
    DrawSceneCover(cr, scene, 0, 0, S, S);
    // Warm light fades from 0.35 at the upper left corner to nothing at 1.3 * S, about 666 units
    // away, so the opposite corner at 724 gets none.
    SetGradient(cr, cairo_pattern_create_radial(0, 0, 0, 0, 0, S * 1.3),
                {{0, {1, 0.95, 0.75}, 0.35}, {1, {1, 0.95, 0.75}, 0}});
    cairo_paint(cr);
    // Clear within 154 units of the centre, then darker outwards. The corners, 362 units away,
    // reach an alpha of about 0.27.
    SetGradient(cr, cairo_pattern_create_radial(S / 2, S / 2, S * 0.3, S / 2, S / 2, S * 0.75),
                {{0, {0.2, 0.1, 0.05}, 0}, {1, {0.2, 0.1, 0.05}, 0.3}});
    cairo_paint(cr);
    const double frame = 10;
    cairo_rectangle(cr, 0, 0, S, S);
    PathRoundedRect(cr, frame, frame, S - 2 * frame, S - 2 * frame, 18);
    // With two nested outlines in the path, even-odd fills only the ring between them; the picture
    // inside stays untouched.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillPattern(cr, cairo_pattern_create_linear(0, 0, S, S), {{0, {0.78, 0.52, 0.26}}, {1, {0.5, 0.3, 0.14}}});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    PathRoundedRect(cr, frame, frame, S - 2 * frame, S - 2 * frame, 18);
    cairo_set_source_rgb(cr, 0.4, 0.22, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void MakeMinigamePictures(Output& out)
{
    for (int i = 0; i < NUM_SCENES; ++i)
    {
        Canvas pic(512, 512);
        DrawMinigamePicture(pic.cr(), i);
        pic.Save(out, Numbered("gfx/minigame/picture%02d.png", i + 1));
        // The highlighted twin, lit warm: the game cuts the selected strip from it, so every
        // strip of it must stand out over its plain one, with a golden glow at both ends.
        Canvas sel(512, 512);
        cairo_t* cr = sel.cr();
        // Drawn again from the start on its own canvas, so the twin lines up with the plain
        // picture only as long as drawing a scene twice gives the same result.
        DrawMinigamePicture(cr, i);
        // Screened, so each colour keeps its hue and only lightens.
        cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
        // Screen gives 1 - (1 - a) * (1 - b) per channel: a red of 0.4 becomes 1 - 0.6 * 0.5 =
        // 0.7, while a blue of 0.4 only reaches about 0.47. White stays white.
        cairo_set_source_rgb(cr, 0.5, 0.42, 0.12);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (double y : {0.0, 512.0 - 22})
        {
            cairo_rectangle(cr, 0, y, 512, 22);
            // Both bands are opaque at the outer edge and fade inwards, so the lower gradient runs
            // backwards, from 512 up to 490.
            SetGradient(cr, cairo_pattern_create_linear(0, y == 0 ? 0 : 512, 0, y == 0 ? 22 : 490),
                        {{0, {1, 0.8, 0.1}, 1}, {1, {1, 0.9, 0.3}, 0}});
            cairo_fill(cr);
        }
        sel.Save(out, Numbered("gfx/minigame/select%02d.png", i + 1));
    }
}

// A see-through cream panel with a thin wooden rim, laid over a scene.
void DrawLightPanel(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    PathRoundedRect(cr, x, y, w, h, radius);
    cairo_set_source_rgba(cr, 1, 0.98, 0.9, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0.16, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The minigame's backdrop: the meadow with a light board where the strips lie.
void MakeMinigameBackdrop(Output& out)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    DrawBackdrop(cr, 1024, 768, 133);
    // Leaves margins of 20 at the sides and 8 at the bottom, with 120 free above the board.
    DrawLightPanel(cr, 20, 120, 984, 640, 36);
    c.Save(out, "gfx/minigame/background.png");
}

// The first corner is at -PI / 2, straight up, so the hexagon stands on a point. r reaches to the
// corners; the flat sides are nearer, about 258 for r = 298.
void PathHexagon(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 6; ++i)
    {
        double a = -PI / 2 + i * PI / 3;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The in-game frame: the scene around a clear hexagonal window over the board,
// with a light panel on the right for the pig and the score.
void MakeLevelFrames(Output& out)
{
    for (int i = 0; i < NUM_SCENES; ++i)
    {
        std::string path = Numbered("gfx/levels/bg%02d.png", i + 1);
        int w, h;
        RequestedSize(path, w, h, 1024, 768);
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        // The layout below is written for 1024x768 and scaled to the size in w and h. The divisors
        // are doubles because an integer division would give 0 for any smaller size. Another
        // aspect ratio stretches the drawing.
        double sx = w / 1024.0, sy = h / 768.0;
        cairo_scale(cr, sx, sy);
        DrawSceneCover(cr, i, 0, 0, 1024, 768);
        DrawLightPanel(cr, 680, 40, 320, 690, 40);
        // The level's landmark as a framed picture at the top of the side panel.
        PathRoundedRect(cr, 700, 56, 280, 180, 18);
        cairo_set_source_rgb(cr, 0.62, 0.4, 0.2);
        cairo_fill(cr);
        DrawFramedScene(cr, i, 708, 64, 264, 164, 12);
        // Wooden rim, then punch the window clear.
        PathHexagon(cr, 400, 400, 298);
        cairo_set_source_rgb(cr, 0.62, 0.4, 0.2);
        cairo_fill(cr);
        PathHexagon(cr, 400, 400, 286);
        cairo_set_source_rgb(cr, 0.85, 0.62, 0.36);
        cairo_fill(cr);
        PathHexagon(cr, 400, 400, 274);
        // Painting a transparent colour normally would change nothing; CLEAR wipes colour and
        // alpha inside the path. It has to follow the scene and the rim, which would otherwise
        // fill the window again.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        c.Save(out, path);
    }
}

} // namespace

// The three functions sit in an unnamed namespace and nothing else here calls them, so these lines
// are their only link to the rest of the program.
DATAGEN_RECIPE(MakeMinigamePictures);
DATAGEN_RECIPE(MakeMinigameBackdrop);
DATAGEN_RECIPE(MakeLevelFrames);

} // namespace datagen
