// The game menu's and the options window's pictures, their icon buttons and
// the credits text. Places in these pictures match the windows' layout in
// "gui.cfg": the panels are centred on the 1024x768 design screen.
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"

#include <cmath>

namespace datagen
{

namespace
{

const Rgb DARK{0.25, 0.12, 0.05}, TITLE{1, 0.8, 0.3}, LABEL{1, 0.93, 0.75}, BLUE{0.25, 0.5, 0.9},
    GREEN{0.3, 0.72, 0.25}, TEAL{0.4, 0.7, 0.75}, ORANGE{0.95, 0.6, 0.2};

// An icon's white shape with a dark rim, as the menu button's bars are drawn.
void StrokeAndFillIcon(cairo_t* cr, Rgb base, double r)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.22);
    SetColor(cr, Darker(base, 0.6));
    cairo_stroke_preserve(cr);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

void HouseIcon(cairo_t* cr, double r)
{
    PathPolygon(cr, {{0, -r * 0.95},
                     {r * 0.95, -r * 0.05},
                     {r * 0.62, -r * 0.05},
                     {r * 0.62, r * 0.8},
                     {r * 0.18, r * 0.8},
                     {r * 0.18, r * 0.3},
                     {-r * 0.18, r * 0.3},
                     {-r * 0.18, r * 0.8},
                     {-r * 0.62, r * 0.8},
                     {-r * 0.62, -r * 0.05},
                     {-r * 0.95, -r * 0.05}});
    StrokeAndFillIcon(cr, BLUE, r);
}

void GearIcon(cairo_t* cr, double r)
{
    const int TEETH = 8;
    cairo_new_path(cr);
    for (int i = 0; i < TEETH * 2; ++i)
    {
        const double a0 = i * PI / TEETH, a1 = (i + 1) * PI / TEETH;
        const double radius = i % 2 ? r * 0.68 : r * 0.95;
        cairo_arc(cr, 0, 0, radius, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, r * 0.3, 2 * PI, 0);
    StrokeAndFillIcon(cr, ORANGE, r);
}

// A curved arrow turning back: return to play.
void BackIcon(cairo_t* cr, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, 0, r * 0.1, r * 0.62, -PI * 0.95, PI * 0.55);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.52);
    SetColor(cr, Darker(GREEN, 0.6));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.3);
    SetColor(cr, {1, 1, 1});
    cairo_stroke(cr);
    PathPolygon(cr, {{-r * 1.0, -r * 0.55}, {-r * 0.2, -r * 0.05}, {-r * 1.05, r * 0.45}});
    StrokeAndFillIcon(cr, GREEN, r);
}

// A star for the people who made the game.
void StarIcon(cairo_t* cr, double r)
{
    PathStar(cr, 0, r * 0.05, r * 0.95, r * 0.42, 5);
    StrokeAndFillIcon(cr, TEAL, r);
}

void MakeIconButtons(Output& out)
{
    struct Icon
    {
        const char* path;
        Rgb color;
        void (*draw)(cairo_t*, double);
    };
    const Icon ICONS[] = {
        {"gfx/buttons/home.png", BLUE, HouseIcon},
        {"gfx/buttons/gear.png", ORANGE, GearIcon},
        {"gfx/buttons/back.png", GREEN, BackIcon},
        {"gfx/buttons/info.png", TEAL, StarIcon},
    };
    for (const Icon& icon : ICONS)
    {
        Canvas c(80, 80);
        DrawRoundButton(c.cr(), 39, 38, 36, icon.color, icon.draw);
        c.Save(out, icon.path);
    }
}

// The game menu's title over its whole 512x256 panel, with each button's name under
// its place (buttons at x 392, 512 and 632, y 420 on the design screen).
void MakeGameMenuTitle(Output& out)
{
    Canvas c(512, 256);
    cairo_t* cr = c.cr();
    DrawFittedText(cr, "Game menu", 256, 52, 440, 52, TITLE, DARK);
    const char* NAMES[] = {"Main menu", "Options", "Back to play"};
    for (int i = 0; i < 3; ++i)
        DrawOutlinedText(cr, NAMES[i], 136 + i * 120, 228, 17, LABEL, DARK, 2);
    c.Save(out, "gfx/dialogs/title_game_menu.png");
}

// The options panel: 1024x512 centred on the design screen (its top at design y 128), the
// cream part 760x420; three rows with their empty boxes where the check marks show
// (centred at design x 668, y 300, 372 and 444) and the Credits name left of its button,
// whose row (y 520) keeps the round buttons inside the cream part.
void MakeOptionsPanel(Output& out)
{
    const double TOP = 128;
    Canvas c(1024, 512);
    cairo_t* cr = c.cr();
    DrawPanel(cr, 132, 46, 760, 420, 36);
    DrawFittedText(cr, "Options", 512, 96, 420, 44, TITLE, DARK);
    const char* ROWS[] = {"Music", "Sound effects", "Full screen"};
    for (int i = 0; i < 3; ++i)
    {
        const double y = 300 + i * 72 - TOP;
        DrawOutlinedText(cr, ROWS[i], 300, y + 13, 36, LABEL, DARK, 3, Align::Left);
        DrawCheckBox(cr, 668 - 32, y - 32, false);
    }
    DrawOutlinedText(cr, "Credits", 340, 520 - TOP + 11, 30, LABEL, DARK, 2.5, Align::Right);
    c.Save(out, "gfx/dialogs/options.png");
}

// Who made the game and what it is built with, on the 1024x512 panel between its title and Ok.
void MakeCreditsText(Output& out)
{
    Canvas c(680, 256);
    cairo_t* cr = c.cr();
    DrawOutlinedText(cr, "kestrun's Quillory Game", 340, 30, 28, {1, 0.6, 0.7}, {0.45, 0.1, 0.2}, 2.5);
    DrawOutlinedText(cr, "Design, code, pictures, sounds and music: the kestrun team", 340, 64, 19, LABEL, DARK, 2);
    DrawOutlinedText(cr, "Made with free software, with thanks:", 340, 100, 19, LABEL, DARK, 2);
    const char* LINES[] = {
        "SDL 2 (window, input, sound) - zlib licence",    "stb_image by Sean Barrett - public domain",
        "DejaVu Sans Bold font - Bitstream Vera licence", "cairo (pictures) - LGPL 2.1 or MPL 1.1",
        "Ogg Vorbis (sounds, music) - BSD licence",
    };
    for (int i = 0; i < 5; ++i)
        DrawOutlinedText(cr, LINES[i], 340, 128 + i * 24, 16, {1, 1, 1}, DARK, 1.8);
    c.Save(out, "gfx/dialogs/credits.png");
}

} // namespace

DATAGEN_RECIPE(MakeIconButtons);
DATAGEN_RECIPE(MakeGameMenuTitle);
DATAGEN_RECIPE(MakeOptionsPanel);
DATAGEN_RECIPE(MakeCreditsText);

} // namespace datagen
