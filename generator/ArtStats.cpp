// Pictures of the results: the idea meter, the statistics panel and the
// minigame's thinking pig.
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"
#include "generator/Scenes.h"

#include <cmath>

namespace datagen
{

namespace
{

const Rgb DARK{0.3, 0.15, 0.05};

// A glass tube; the filled one glows from green at the bottom to gold at the top.
void DrawTube(cairo_t* cr, bool filled)
{
    PathRoundedRect(cr, 12, 6, 40, 244, 20);
    if (filled)
        FillPattern(cr, cairo_pattern_create_linear(0, 250, 0, 6),
                    {{0, {0.3, 0.8, 0.3}}, {0.5, {1, 0.85, 0.2}}, {1, {1, 0.55, 0.9}}}, true);
    else
    {
        cairo_set_source_rgba(cr, 0.9, 0.95, 1, 0.35);
        cairo_fill_preserve(cr);
    }
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.2);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    PathRoundedRect(cr, 19, 14, 8, 226, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    for (int i = 1; i < 5; ++i)
    {
        cairo_move_to(cr, 40, 6 + i * 244 / 5.0);
        cairo_line_to(cr, 52, 6 + i * 244 / 5.0);
    }
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.2, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void MakeIdeaMeter(Output& out)
{
    for (int filled = 0; filled < 2; ++filled)
    {
        Canvas c(64, 256);
        DrawTube(c.cr(), filled);
        c.Save(out, filled ? "gfx/stats/ideameter.png" : "gfx/stats/ideameter_back.png");
    }
}

// The statistics panel: the labels of the four results, named as the side panel and the high scores
// name them, and a place for the idea meter on the right.
void MakeStatsPanel(Output& out)
{
    Canvas c(1024, 512);
    cairo_t* cr = c.cr();
    DrawPanel(cr, 132, 46, 760, 420, 36);
    DrawOutlinedText(cr, "Well played!", 512, 112, 44, {1, 0.8, 0.3}, DARK, 3.5);
    const char* LABELS[] = {"Time", "Stage score", "Total score", "Best combo"};
    for (int i = 0; i < 4; ++i)
        DrawOutlinedText(cr, LABELS[i], 190, 180 + i * 62, 30, {0.55, 0.8, 1.0}, DARK, 2.5, Align::Left);
    PathRoundedRect(cr, 760, 150, 90, 280, 20);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0.16, 0.2);
    cairo_fill(cr);
    c.Save(out, "gfx/stats/panel.png");
}

// The pig thinking over each level's minigame: its landmark in a thought bubble, a light
// bulb above flickering on. Eight small frames a level keep the ten strips quick to load.
void MakeMinigamePigs(Output& out)
{
    const int frames = 8;
    for (int level = 1; level <= NUM_LEVEL_SCENES; ++level)
        DrawStrip(out, Numbered("gfx/minigame/pers%02d.png", level), StripLayout::Make(160, 160, frames),
                  [level](cairo_t* cr, int f) {
                      cairo_scale(cr, 160.0 / 192, 160.0 / 192);
                      DrawPig(cr, 70, 136, 52, 0, f == 5 ? 1 : 0);
                      for (int i = 0; i < 3; ++i)
                      {
                          cairo_arc(cr, 112 + i * 10, 92 - i * 12, 4 + i * 2, 0, 2 * PI);
                          cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                          cairo_fill_preserve(cr);
                          cairo_set_source_rgb(cr, 0.55, 0.33, 0.16);
                          cairo_set_line_width(cr, 1.5);
                          cairo_stroke(cr);
                      }
                      PathRoundedRect(cr, 96, 8, 90, 60, 18);
                      cairo_set_source_rgb(cr, 1, 1, 1);
                      cairo_fill(cr);
                      DrawFramedScene(cr, level - 1, 100, 12, 82, 52, 14);
                      DrawBulb(cr, 38, 40, 40, 0.5 + 0.5 * std::sin(f * 2 * PI / frames));
                  });
}

} // namespace

DATAGEN_RECIPE(MakeIdeaMeter);
DATAGEN_RECIPE(MakeStatsPanel);
DATAGEN_RECIPE(MakeMinigamePigs);

} // namespace datagen
