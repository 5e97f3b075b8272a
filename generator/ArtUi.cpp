// Interface pictures: the window icon, the cursor, the splash and loading
// pictures, dialog panels, buttons, idea badges and trophies.
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace datagen
{

namespace
{

// Channels run from 0 to 1, as cairo takes them. GREEN holds the same values as TICK inside
// DrawCheckBox in Draw.cpp, so change both if the tick should go on matching the OK and YES
// buttons.
const Rgb GREEN{0.3, 0.72, 0.25}, RED{0.9, 0.3, 0.25}, BLUE{0.25, 0.5, 0.9}, GOLD{0.98, 0.76, 0.2},
    SILVER{0.78, 0.8, 0.86}, DARK{0.25, 0.12, 0.05};

// Large enough for the desktop's menus and docks, which take it from the icon theme too.
void MakeIcon(Output& out)
{
    Canvas c(256, 256);
    // The centre sits 12 below the middle because the ears reach 1.02 radii up and the chin only
    // 0.85 down: 140 - 114 leaves 26 above, 140 + 95 leaves 21 below.
    DrawPig(c.cr(), 128, 140, 112, 0);
    c.Save(out, "gfx/icon.png");
}

// An arrow whose tip is the top-left pixel, where the game puts the mouse point.
void MakeCursor(Output& out)
{
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    // The outline is 2 wide and so reaches one unit to each side of the path; starting at 1,1
    // keeps it on the canvas along the left edge.
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, 24);
    cairo_line_to(cr, 7, 18.5);
    cairo_line_to(cr, 11.5, 28);
    cairo_line_to(cr, 15.5, 26);
    cairo_line_to(cr, 11, 17);
    cairo_line_to(cr, 19, 17);
    cairo_close_path(cr);
    // A mitred corner would push the outline of the sharp tip above the canvas and have it cut
    // off; a round one stays within one unit of the point.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 12, 24), {{0, {1, 1, 1}}, {1, {1, 0.9, 0.65}}});
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.Save(out, "gfx/cursor.png");
}

void MakeSplashes(Output& out)
{
    {
        Canvas c(512, 256);
        DrawGem(c.cr(), 66, 124, 44, Hsv(200, 0.75, 0.95), Glyph::Star);
        // The 150 is the text's baseline, not its middle, and the size is fixed: a longer word is
        // not shrunk and would run into the gem, whose body ends at x = 110.
        DrawOutlinedText(c.cr(), "kestrun", 316, 150, 80, {1, 0.85, 0.35}, DARK, 5);
        c.Save(out, "gfx/logo/studio.png");
    }
    {
        Canvas c(600, 300);
        DrawPig(c.cr(), 95, 160, 78, 1);
        DrawOutlinedText(c.cr(), "Quillory", 390, 185, 84, {1, 0.6, 0.7}, {0.45, 0.1, 0.2}, 6);
        c.Save(out, "gfx/logo/game.png");
    }
    {
        Canvas c(480, 160);
        // The panel may fill the whole canvas because DrawPanel keeps its shadow inside the
        // rectangle it is given.
        DrawPanel(c.cr(), 0, 0, 480, 160, 30);
        DrawOutlinedText(c.cr(), "Loading...", 236, 82, 48, {1, 0.85, 0.4}, DARK, 3.5);
        const double hues[] = {0, 120, 220};
        // The gems land at x = 196, 236 and 276, centred on the same x as the word above them.
        for (int i = 0; i < 3; ++i)
            DrawGem(c.cr(), 196 + i * 40, 116, 15, Hsv(hues[i], 0.75, 0.95), Glyph::None);
        c.Save(out, "gfx/loading.png");
    }
}

void MakeDialogs(Output& out)
{
    {
        Canvas c(64, 64);
        cairo_set_source_rgba(c.cr(), 0, 0, 0, 0.55);
        cairo_paint(c.cr());
        c.Save(out, "gfx/dialogs/middlefon.png");
    }
    // w and h are the size of the picture, pw and ph that of the panel drawn in its middle; what
    // lies between them stays transparent.
    struct Panel
    {
        const char* path;
        int w, h, pw, ph;
    };
    const Panel PANELS[] = {
        {"gfx/dialogs/wnd512x256.png", 512, 256, 512, 256},
        {"gfx/dialogs/wnd1024x512.png", 1024, 512, 760, 420},
        {"gfx/dialogs/wnd1024x1024.png", 1024, 1024, 720, 700},
    };
    for (const Panel& p : PANELS)
    {
        Canvas c(p.w, p.h);
        // For the 1024x512 picture this gives x = (1024 - 760) / 2 = 132 and y = 46, the place and
        // size MakeStatsPanel in ArtStats.cpp writes out as plain numbers. Change the two together
        // if the panels should keep the same outline.
        DrawPanel(c.cr(), (p.w - p.pw) / 2.0, (p.h - p.ph) / 2.0, p.pw, p.ph, 36);
        c.Save(out, p.path);
    }
}

// Draws around the origin, since DrawRoundButton has already moved it to the button's centre. For
// the menu button r is 36 * 0.55 = 19.8, so the bars lie 10.9 apart and their dark rims, 9.9 wide,
// just miss each other.
void MenuBars(cairo_t* cr, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = -1; i <= 1; ++i)
    {
        cairo_move_to(cr, -r * 0.8, i * r * 0.55);
        cairo_line_to(cr, r * 0.8, i * r * 0.55);
    }
    cairo_set_line_width(cr, r * 0.5);
    SetColor(cr, Darker(BLUE, 0.6));
    // The path is kept so that the thinner white stroke runs along the same bars and leaves the
    // blue showing as a rim.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.28);
    SetColor(cr, {1, 1, 1});
    cairo_stroke(cr);
}

void MakeButtons(Output& out)
{
    struct Word
    {
        const char* path;
        Rgb color;
        const char* word;
    };
    const Word WORDS[] = {
        {"gfx/buttons/ok.png", GREEN, "OK"},
        {"gfx/buttons/yes.png", GREEN, "YES"},
        {"gfx/buttons/no.png", RED, "NO"},
    };
    for (const Word& w : WORDS)
    {
        Canvas c(80, 80);
        // The centre is a little up and left of 40,40 to leave room for the shadow, which reaches
        // 1.04 radii right and 1.1 down: 39 + 37.4 = 76.4 and 38 + 39.6 = 77.6 of 80.
        DrawRoundButtonWord(c.cr(), 39, 38, 36, w.color, w.word);
        c.Save(out, w.path);
    }
    Canvas c(80, 80);
    DrawRoundButton(c.cr(), 39, 38, 36, BLUE, MenuBars);
    c.Save(out, "gfx/buttons/menu.png");
}

// A stage's idea quality: its bulb, its word and its place among the five (gold stars), so the top one reads
// as the top one.
void MakeIdeaBadges(Output& out)
{
    struct Badge
    {
        const char* path;
        const char* word;
        Rgb color;
        double glow;
    };
    // Keep the rows from worst to best, because a row's position sets its number of gold stars.
    // DrawBulb adds halo and rays only when the glow is above 0.5, so the first two badges have a
    // plain bulb and the last three a shining one.
    const Badge BADGES[] = {
        {"gfx/ideas/quality_trivial.png", "Trivial", {0.6, 0.6, 0.62}, 0.0},
        {"gfx/ideas/quality_good.png", "Good", {0.35, 0.8, 0.3}, 0.3},
        {"gfx/ideas/quality_verygood.png", "Very good", {0.35, 0.6, 1.0}, 0.6},
        {"gfx/ideas/quality_brilliant.png", "Brilliant", {0.75, 0.4, 0.95}, 0.85},
        {"gfx/ideas/quality_innovative.png", "Innovative", {1.0, 0.78, 0.2}, 1.0},
    };
    const int total = int(std::size(BADGES));
    const double WORD_X = 166, WORD_Y = 36, WORD_W = 172, WORD_H = 34;
    // Nothing is drawn here; measuring text needs a cairo context, and the badges' own canvases do
    // not exist yet.
    Canvas probe(8, 8);
    // The words share one size, the smallest that any of them needs to fit the box, so no badge
    // looks louder than another through its lettering. The starting value is only an upper limit.
    double size = WORD_H * 2;
    for (const Badge& b : BADGES)
        size = std::min(size, FittedTextSize(probe.cr(), b.word, WORD_W, WORD_H));
    for (int i = 0; i < total; ++i)
    {
        const Badge& b = BADGES[i];
        Canvas c(256, 96);
        DrawBulb(c.cr(), 44, 52, 74, b.glow);
        // The word goes on after the bulb because a glowing bulb's halo reaches x = 44 + 0.75 * 74
        // = 99.5, past the left end of the word's box at 166 - 86 = 80.
        DrawCentredText(c.cr(), b.word, WORD_X, WORD_Y, size, b.color, Darker(b.color, 0.7));
        DrawRatingStars(c.cr(), WORD_X, 77, 10, i + 1, total);
        c.Save(out, b.path);
    }
}

// Outlines the current path and clears it, so the caller must have filled that path with preserve
// set.
void StrokeMetal(cairo_t* cr, Rgb metal, double width)
{
    SetColor(cr, Darker(metal, 0.55));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Everything scales with s. The handles reach furthest, 0.42 + 0.18 + 0.035 = 0.635 of s to each
// side: at s = 196 that is 124.5, which just fits a 256 canvas centred on 128.
void DrawCup(cairo_t* cr, double cx, double cy, double s, Rgb metal, const char* label)
{
    cairo_set_line_width(cr, s * 0.07);
    for (int side : {-1, 1})
    {
        // Half circles open towards the cup: the left one runs from 90 to 270 degrees, the right
        // one from -90 to 90. They come before the bowl so that it covers them where they overlap.
        cairo_arc(cr, cx + side * s * 0.42, cy - s * 0.3, s * 0.18, side < 0 ? PI * 0.5 : -PI * 0.5,
                  side < 0 ? PI * 1.5 : PI * 0.5);
        SetColor(cr, Darker(metal, 0.2));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.05, cx + s * 0.2, cy + s * 0.15, cx + s * 0.08, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.4);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.15, cx - s * 0.45, cy + s * 0.05, cx - s * 0.45, cy - s * 0.55);
    cairo_close_path(cr);
    // The gradient runs only sideways, with its light stop 35% across, which makes the flat shape
    // look round.
    FillPattern(cr, cairo_pattern_create_linear(cx - s * 0.45, 0, cx + s * 0.45, 0),
                {{0, Darker(metal, 0.2)}, {0.35, Lighter(metal, 0.6)}, {1, Darker(metal, 0.35)}}, true);
    StrokeMetal(cr, metal, s * 0.025);
    DrawFittedText(cr, label, cx, cy - s * 0.22, s * 0.55, s * 0.22, {1, 1, 1}, Darker(metal, 0.6));
}

// With hexagon set, the last gem goes to the middle and the others share the ring, so 7 gems give
// six around one; without it, 6 gems give the plain ring of six.
void DrawMedal(cairo_t* cr, double cx, double cy, double s, Rgb metal, int gems, bool hexagon)
{
    for (int side : {-1, 1})
    {
        // The two ribbons cross at their lower ends, the blue over the red. The disc drawn next
        // starts at cy - 0.35 s and hides those ends at cy - 0.2 s.
        cairo_move_to(cr, cx + side * s * 0.1, cy - s * 0.2);
        cairo_line_to(cr, cx + side * s * 0.42, cy - s * 0.9);
        cairo_line_to(cr, cx + side * s * 0.12, cy - s * 0.9);
        cairo_line_to(cr, cx - side * s * 0.12, cy - s * 0.2);
        cairo_close_path(cr);
        SetColor(cr, side < 0 ? Rgb{0.85, 0.2, 0.25} : Rgb{0.2, 0.4, 0.85});
        cairo_fill(cr);
    }
    DrawSphere(cr, cx, cy + s * 0.15, s * 0.5, metal, 0.7);
    for (int i = 0; i < gems; ++i)
    {
        double a = i * 2 * PI / gems - PI / 2;
        double rr = hexagon && i == gems - 1 ? 0 : s * 0.28;
        // The ring angle divides by gems - 1, and this test also keeps a single gem away from a
        // division by zero.
        if (hexagon && i < gems - 1)
            a = i * 2 * PI / (gems - 1) - PI / 2;
        DrawGem(cr, cx + rr * std::cos(a), cy + s * 0.15 + rr * std::sin(a), s * 0.1, Hsv(i * 360.0 / gems, 0.75, 0.95),
                Glyph::None);
    }
}

void DrawStarTrophy(cairo_t* cr, double cx, double cy, double s, Rgb metal, int clusters)
{
    PathStar(cr, cx, cy, s * 0.85, s * 0.4, 5);
    FillPattern(cr, cairo_pattern_create_radial(cx - s * 0.2, cy - s * 0.3, 0, cx, cy, s * 0.9),
                {{0, Lighter(metal, 0.6)}, {1, Darker(metal, 0.25)}}, true);
    StrokeMetal(cr, metal, s * 0.035);
    for (int k = 0; k < clusters; ++k)
    {
        // The first cluster is at the top; four are turned by a further 45 degrees so that they
        // sit at the corners of a square.
        double a = k * 2 * PI / clusters - PI / 2 + (clusters == 4 ? PI / 4 : 0);
        double x = cx + std::cos(a) * s * 0.25, y = cy + s * 0.05 + std::sin(a) * s * 0.25;
        // Hues go 10, 100, 190, 280; a fifth cluster would wrap round to the first one's colour.
        Rgb hue = Hsv(k * 90.0 + 10, 0.75, 0.95);
        for (int j = 0; j < 3; ++j)
            DrawGem(cr, x + std::cos(j * 2.1) * s * 0.07, y + std::sin(j * 2.1) * s * 0.07, s * 0.065, hue,
                    Glyph::None);
    }
}

void DrawRibbonTrophy(cairo_t* cr, double cx, double cy, double s)
{
    for (int i = 0; i < 7; ++i)
    {
        // From PI to 2 PI is the upper half, as y grows downwards. Each band is 0.075 s wide but
        // only 0.07 s further in than the last, so they overlap slightly and leave no gaps.
        cairo_arc(cr, cx, cy + s * 0.1, s * (0.82 - i * 0.07), PI, 2 * PI);
        cairo_set_line_width(cr, s * 0.075);
        SetColor(cr, Hsv(i * 50.0, 0.7, 0.98));
        cairo_stroke(cr);
    }
    DrawSphere(cr, cx, cy + s * 0.25, s * 0.42, GOLD, 0.7);
    // Written as the combo banners write a step.
    DrawOutlinedText(cr, "8\u00d7", cx, cy + s * 0.4, s * 0.45, {1, 1, 1}, DARK, s * 0.035);
}

void MakeTrophies(Output& out)
{
    // n picks both the drawing and the file name, so reordering the cases swaps the trophies.
    // Raising the limit without a new case would repeat the ribbon trophy.
    for (int n = 1; n <= 7; ++n)
    {
        Canvas c(256, 256);
        cairo_t* cr = c.cr();
        switch (n)
        {
        case 1:
            DrawCup(cr, 128, 128, 180, GOLD, "500K");
            break;
        case 2:
            DrawCup(cr, 128, 124, 196, GOLD, "1M");
            break;
        case 3:
            DrawMedal(cr, 128, 128, 190, SILVER, 6, false);
            break;
        case 4:
            DrawMedal(cr, 128, 128, 190, GOLD, 7, true);
            break;
        case 5:
            DrawStarTrophy(cr, 128, 136, 140, SILVER, 3);
            break;
        case 6:
            DrawStarTrophy(cr, 128, 136, 140, GOLD, 4);
            break;
        default:
            DrawRibbonTrophy(cr, 128, 120, 140);
            break;
        }
        c.Save(out, "gfx/trophies/trophy" + std::to_string(n) + ".png");
    }
    // Golden rays that turn slowly behind a trophy just won.
    Canvas rays(512, 512);
    cairo_t* cr = rays.cr();
    for (int i = 0; i < 12; ++i)
    {
        double a = i * 2 * PI / 12;
        cairo_move_to(cr, 256, 256);
        // cairo joins the centre to the start of the arc, which makes a wedge. Each is 0.26
        // radians, about 15 degrees, and they repeat every 30, so rays and gaps are nearly equal.
        cairo_arc(cr, 256, 256, 256, a - 0.13, a + 0.13);
        cairo_close_path(cr);
    }
    // The colour fades to nothing at radius 256, where the circle meets the canvas edges, so
    // turning the picture shows no square border.
    SetGradient(cr, cairo_pattern_create_radial(256, 256, 30, 256, 256, 256),
                {{0, {1, 0.9, 0.4}, 0.9}, {1, {1, 0.75, 0.2}, 0}});
    cairo_fill(cr);
    rays.Save(out, "gfx/trophies/rays.png");
}

// Titles of the dialogs, written on their cream panels; a long one keeps clear of the
// 512-wide panel's frame.
void MakeDialogTitles(Output& out)
{
    struct Title
    {
        const char* name;
        const char* words;
    };
    const Title TITLES[] = {
        {"quit", "Quit the game?"},
        {"new_game", "Start a new game?"},
        {"menu", "Game menu"},
        {"options", "Options"},
        {"credits", "Credits"},
        {"trophies", "Trophies"},
        {"scores", "High scores"},
        {"ideas", "Ideas"},
        {"story", "Story"},
        {"restart", "Restart the level?"},
        {"continue", "Continue the last game?"},
    };
    for (const Title& t : TITLES)
    {
        Canvas c(512, 96);
        // The limit of 430 leaves 41 on either side of the 512 canvas. Each title gets its own
        // size: long ones are held by the width, short ones by the height of 56.
        DrawFittedText(c.cr(), t.words, 256, 48, 430, 56, {1, 0.8, 0.3}, DARK);
        c.Save(out, std::string("gfx/dialogs/title_") + t.name + ".png");
    }
}

void MakeCheckBoxes(Output& out)
{
    for (int on = 0; on < 2; ++on)
    {
        Canvas c(64, 64);
        DrawCheckBox(c.cr(), 0, 0, on != 0);
        c.Save(out, on ? "gfx/buttons/check_on.png" : "gfx/buttons/check_off.png");
    }
}

} // namespace

// The Make functions are in the unnamed namespace and are mentioned nowhere else, so a new one
// needs its line here.
DATAGEN_RECIPE(MakeDialogTitles);
DATAGEN_RECIPE(MakeCheckBoxes);
DATAGEN_RECIPE(MakeIcon);
DATAGEN_RECIPE(MakeCursor);
DATAGEN_RECIPE(MakeSplashes);
DATAGEN_RECIPE(MakeDialogs);
DATAGEN_RECIPE(MakeButtons);
DATAGEN_RECIPE(MakeIdeaBadges);
DATAGEN_RECIPE(MakeTrophies);

} // namespace datagen
