// Interface pictures: the window icon and the game cursor.
#include "generator/Draw.h"
#include "generator/Recipe.h"

namespace datagen {

namespace {

void MakeIcon(Output& out)
{
    Canvas c(64, 64);
    DrawPig(c.cr(), 32, 35, 28, 0);
    c.Save(out, "gfx/icon.png");
}

// An arrow whose tip is the top-left pixel, where the game puts the mouse point.
void MakeCursor(Output& out)
{
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, 24);
    cairo_line_to(cr, 7, 18.5);
    cairo_line_to(cr, 11.5, 28);
    cairo_line_to(cr, 15.5, 26);
    cairo_line_to(cr, 11, 17);
    cairo_line_to(cr, 19, 17);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 12, 24);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.98, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.75, 0.3);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.25, 0.12, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.Save(out, "gfx/cursor.png");
}

} // namespace

DATAGEN_RECIPE(MakeIcon);
DATAGEN_RECIPE(MakeCursor);

} // namespace datagen
