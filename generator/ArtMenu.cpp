// The main menu's living picture (backdrop, sunlight, cloud ring, title and its
// flash, the planet with its way marks, the story bubble), the menu buttons,
// the in-game backdrop and the head-up pictures (star stripe, score plate).
#include "generator/Draw.h"
#include "generator/Pieces.h"
#include "generator/Recipe.h"

#include <cmath>

namespace datagen
{

namespace
{

const double PI = 3.14159265358979323846;
const Rgb DARK{0.3, 0.15, 0.05}, TITLE_PINK{1, 0.6, 0.7}, TITLE_RIM{0.45, 0.1, 0.2};

void MakeBackdrops(Output& out)
{
    {
        Canvas c(1024, 768);
        DrawBackdrop(c.cr(), 1024, 768, 1);
        c.Save(out, "gfx/menu/background.png");
    }
    {
        Canvas c(1024, 768);
        DrawBackdrop(c.cr(), 1024, 768, 2);
        c.Save(out, "gfx/game/background.png");
    }
}

// Soft rays that the menu turns slowly behind the title.
void MakeSunlight(Output& out)
{
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 16; ++i)
    {
        double a = i * 2 * PI / 16;
        cairo_move_to(cr, 256, 256);
        cairo_arc(cr, 256, 256, 256, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    SetGradient(cr, cairo_pattern_create_radial(256, 256, 20, 256, 256, 256),
                {{0, {1, 1, 0.8}, 0.6}, {1, {1, 1, 0.8}, 0}});
    cairo_fill(cr);
    c.Save(out, "gfx/menu/sunlight.png");
}

// A ring of clouds around the picture's centre, turned slowly by the menu.
void MakeCloudRing(Output& out)
{
    Canvas c(1024, 1024);
    Rand rnd(5);
    for (int i = 0; i < 14; ++i)
    {
        double a = i * 2 * PI / 14 + rnd.Range(-0.1, 0.1), r = rnd.Range(360, 470);
        DrawCloud(c.cr(), 512 + r * std::cos(a), 512 + r * std::sin(a), rnd.Range(60, 100), 0.85);
    }
    c.Save(out, "gfx/menu/clouds.png");
}

void TitlePath(cairo_t* cr)
{
    SelectGameFont(cr, 120);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Quillory", &ext);
    cairo_move_to(cr, 300 - ext.x_advance / 2, 140);
    cairo_text_path(cr, "Quillory");
}

// The title, and the flash that sweeps over it from time to time.
void MakeTitle(Output& out)
{
    {
        Canvas c(600, 180);
        DrawOutlinedText(c.cr(), "Quillory", 300, 140, 120, TITLE_PINK, TITLE_RIM, 7);
        c.Save(out, "gfx/menu/title.png");
    }
    DrawStrip(out, "gfx/menu/title_flash.png", StripLayout::Make(600, 180, 12), [](cairo_t* cr, int f) {
        double x = -100 + f * 800.0 / 11;
        TitlePath(cr);
        cairo_clip(cr);
        SetGradient(cr, cairo_pattern_create_linear(x - 60, 0, x + 60, 0),
                    {{0, {1, 1, 1}, 0}, {0.5, {1, 1, 1}, 0.9}, {1, {1, 1, 1}, 0}});
        cairo_paint(cr);
        cairo_reset_clip(cr);
        Sparkle(cr, x, 50, 22 * std::sin(f * PI / 11), 1);
    });
}

void MakePlanet(Output& out)
{
    {
        Canvas c(512, 512);
        cairo_t* cr = c.cr();
        DrawSphere(cr, 256, 256, 240, {0.35, 0.62, 0.95}, 0.6);
        cairo_save(cr);
        cairo_arc(cr, 256, 256, 228, 0, 2 * PI);
        cairo_clip(cr);
        Rand rnd(12);
        for (int i = 0; i < 7; ++i)
        {
            double x = rnd.Range(80, 430), y = rnd.Range(80, 430);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, rnd.Range(60, 120), rnd.Range(40, 80));
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.4, 0.75, 0.3, 0.95);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        c.Save(out, "gfx/menu/planet.png");
    }
    Canvas flag(48, 48);
    cairo_t* cr = flag.cr();
    cairo_rectangle(cr, 14, 6, 4, 38);
    SetColor(cr, {0.45, 0.3, 0.2});
    cairo_fill(cr);
    PathPolygon(cr, {{18, 6}, {42, 13}, {18, 22}});
    SetColor(cr, {1, 0.3, 0.35});
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    flag.Save(out, "gfx/menu/planet_way.png");
}

// A speech bubble of the pig with words in it.
void DrawBubble(Output& out, const std::string& path, const std::string& words)
{
    Canvas c(400, 200);
    cairo_t* cr = c.cr();
    PathRoundedRect(cr, 6, 6, 388, 150, 40);
    cairo_set_source_rgb(cr, 1, 1, 0.97);
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The tail covers the rim where it leaves the bubble; only its two sides are outlined.
    PathPolygon(cr, {{78, 146}, {60, 195}, {132, 146}});
    cairo_set_source_rgb(cr, 1, 1, 0.97);
    cairo_fill(cr);
    cairo_move_to(cr, 80, 154);
    cairo_line_to(cr, 60, 195);
    cairo_line_to(cr, 130, 154);
    SetColor(cr, DARK);
    cairo_stroke(cr);
    DrawFittedText(cr, words, 200, 81, 340, 60, {1, 0.75, 0.3}, DARK);
    c.Save(out, path);
}

void MakeBubbles(Output& out)
{
    DrawBubble(out, "gfx/menu/story_info.png", "A new story page!");
}

void MakeMenuButtons(Output& out)
{
    struct Wide
    {
        const char* name;
        const char* word;
        Rgb color;
    };
    const Wide WIDE[] = {
        {"play", "Play", {0.3, 0.72, 0.25}},          {"options", "Options", {0.25, 0.5, 0.9}},
        {"ideas", "Ideas", {1.0, 0.7, 0.2}},          {"trophies", "Trophies", {0.95, 0.6, 0.2}},
        {"scores", "High scores", {0.6, 0.4, 0.9}},   {"story", "Story", {0.95, 0.45, 0.6}},
        {"credits", "Credits", {0.4, 0.7, 0.75}},     {"quit", "Quit", {0.9, 0.3, 0.25}},
        {"new_game", "New game", {0.3, 0.72, 0.25}},  {"continue", "Continue", {0.3, 0.72, 0.25}},
        {"main_menu", "Main menu", {0.25, 0.5, 0.9}},
    };
    for (const Wide& w : WIDE)
    {
        Canvas c(240, 72);
        DrawWideButton(c.cr(), 0, 2, 240, 68, w.color, w.word);
        c.Save(out, std::string("gfx/buttons/") + w.name + ".png");
    }
    Canvas hint(80, 80);
    DrawRoundButton(hint.cr(), 39, 38, 36, {1.0, 0.75, 0.2},
                    [](cairo_t* cr, double r) { DrawBulb(cr, 0, 0, r * 2.2, 1.0); });
    hint.Save(out, "gfx/buttons/hint.png");
}

// The star stripe: the game shows the left part of the filled bar in proportion to the pieces blown.
void MakeStarStripe(Output& out)
{
    const int W = 320, H = 40;
    for (int filled = 0; filled < 2; ++filled)
    {
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        PathRoundedRect(cr, 2, 4, W - 4, H - 8, (H - 8) / 2.0);
        if (filled)
        {
            SetGradient(cr, cairo_pattern_create_linear(0, 4, 0, H - 4), {{0, {1, 0.92, 0.45}}, {1, {0.95, 0.6, 0.1}}});
            cairo_fill(cr);
            for (int i = 0; i < 9; ++i)
            {
                PathStar(cr, 22 + i * 34, H / 2.0, 9, 4, 5);
                cairo_set_source_rgba(cr, 1, 1, 0.85, 0.85);
                cairo_fill(cr);
            }
        }
        else
        {
            cairo_set_source_rgba(cr, 0.35, 0.22, 0.12, 0.55);
            cairo_fill_preserve(cr);
            SetColor(cr, {0.55, 0.33, 0.16});
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        c.Save(out, filled ? "gfx/hud/star_stripe.png" : "gfx/hud/star_stripe_back.png");
    }
}

// The plate under the score digits.
void MakeScorePlate(Output& out)
{
    Canvas c(280, 80);
    DrawPanel(c.cr(), 0, 0, 280, 80, 30);
    c.Save(out, "gfx/hud/score_plate.png");
}

} // namespace

DATAGEN_RECIPE(MakeBackdrops);
DATAGEN_RECIPE(MakeSunlight);
DATAGEN_RECIPE(MakeCloudRing);
DATAGEN_RECIPE(MakeTitle);
DATAGEN_RECIPE(MakePlanet);
DATAGEN_RECIPE(MakeBubbles);
DATAGEN_RECIPE(MakeMenuButtons);
DATAGEN_RECIPE(MakeStarStripe);
DATAGEN_RECIPE(MakeScorePlate);

} // namespace datagen
