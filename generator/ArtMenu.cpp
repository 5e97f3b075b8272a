// The main menu's living picture (backdrop, sunlight, cloud ring, the title's
// flash, the planet with its way marks, the pig's bubbles and the foreground
// with the still title), its round buttons, the wide buttons, the in-game
// backdrop and the head-up pictures (star stripe, score plate).
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Pieces.h"
#include "generator/Recipe.h"
#include "generator/Scenes.h"

#include <cmath>
#include <functional>
#include <string>

namespace datagen
{

namespace
{

// These colours are local to this file's unnamed namespace. ArtHelp.cpp has its own DARK with the
// same value, so a change to one does not reach the other.
const Rgb DARK{0.3, 0.15, 0.05}, TITLE_PINK{1, 0.6, 0.7}, TITLE_RIM{0.45, 0.1, 0.2};

// The menu's layout, in step with gui.cfg [MainMenu]: the foreground draws the still
// title, the planet's light and the buttons' captions where the game puts them.
const double TITLE_X = 560, TITLE_Y = 92;
// The backdrop's glow and the foreground's light are both centred here and start from PLANET_R.
// MakePlanet sizes its own picture from PLANET_R too, so a new radius changes all three together.
const double PLANET_X = 560, PLANET_Y = 440, PLANET_R = 175;
// BUTTON_R is also the radius at which MakeMenuRoundButtons draws the buttons, so the captions
// keep their distance when it changes. The caption panel has its own fixed numbers and does not
// follow.
const double BUTTONS_X = 100, BUTTON_R = 36;
const struct
{
    // The centre of the button, from which the caption's place is counted downward.
    double y;
    const char* caption;
} MENU_BUTTONS[] = {{192, "Play"},        {292, "Ideas"},   {392, "Trophies"},
                    {492, "High scores"}, {592, "Options"}, {692, "Quit"}};
// The badge's edges in menu pixels: 154 wide and 48 high. Its corners, gem and text offsets are
// worked out from that height.
const double PUBLISHER_LEFT = 860, PUBLISHER_TOP = 712, PUBLISHER_RIGHT = 1014, PUBLISHER_BOTTOM = 760;

// Fills the current path with a vertical gradient and uses the path up, so a caller that also
// wants an outline has to build the path again. The two heights are canvas coordinates, not
// fractions of the shape.
void FillLinear(cairo_t* cr, double y0, double y1, std::initializer_list<GradientStop> stops)
{
    SetGradient(cr, cairo_pattern_create_linear(0, y0, 0, y1), stops);
    cairo_fill(cr);
}

// A calm sky that the turning sunlight lights from the planet, over a meadow.
void DrawMenuBackdrop(cairo_t* cr)
{
    // Painted from back to front: sky, glow, far hill, near hill, flowers. Each step covers part
    // of the one before, so the order matters.
    cairo_rectangle(cr, 0, 0, 1024, 768);
    FillLinear(cr, 0, 768, {{0, {0.33, 0.58, 0.93}}, {0.6, {0.72, 0.86, 1.0}}, {1, {0.98, 0.95, 0.82}}});
    // The glow keeps its full strength up to PLANET_R and fades to nothing at 520, the radius of
    // the circle itself, so no edge shows in the sky.
    cairo_arc(cr, PLANET_X, PLANET_Y, 520, 0, 2 * PI);
    SetGradient(cr, cairo_pattern_create_radial(PLANET_X, PLANET_Y, PLANET_R, PLANET_X, PLANET_Y, 520),
                {{0, {1, 0.97, 0.78}, 0.75}, {1, {1, 0.97, 0.78}, 0}});
    cairo_fill(cr);
    // A fixed seed with one generator for hills and flowers. The hills draw first, so one more or
    // one fewer random number in their loop also moves and recolours the flowers.
    Rand rnd(31);
    const Rgb greens[] = {{0.55, 0.78, 0.45}, {0.43, 0.7, 0.32}};
    for (int layer = 0; layer < 2; ++layer)
    {
        // The far hill swings round y 600, the near one round 670. With an amplitude of at most 26
        // the far hill's edge never sinks below y 626.
        const double base = 600 + 70 * layer, amp = rnd.Range(14, 26), phase = rnd.Range(0, 2 * PI);
        cairo_move_to(cr, 0, 768);
        // 64 steps of 16 pixels make 1.6 waves across the width. The points at the bottom corners
        // then close the shape, so the fill reaches the picture's lower edge.
        for (int i = 0; i <= 64; ++i)
            cairo_line_to(cr, 1024 * i / 64.0, base - amp * std::sin(phase + 2 * PI * 1.6 * i / 64.0));
        cairo_line_to(cr, 1024, 768);
        cairo_close_path(cr);
        // The gradient starts at base - amp, the highest level a crest can reach, so the light end
        // of the colour range lies on the crests.
        FillLinear(cr, base - amp, 768, {{0, Lighter(greens[layer], 0.15)}, {1, Darker(greens[layer], 0.15)}});
    }
    // The centres start at x 190, just right of the caption panel, which ends at 184. From y 690
    // down they are below the far hill's lowest possible edge, so every flower stands on green.
    for (int i = 0; i < 36; ++i)
    {
        PathGlyph(cr, Glyph::Flower, rnd.Range(190, 1010), rnd.Range(690, 760), 9);
        SetColor(cr, Hsv(rnd.Range(0, 360), 0.45, 1.0), 0.85);
        cairo_fill(cr);
    }
}

// Each picture has its own block, so the first canvas is gone before the second is made.
void MakeBackdrops(Output& out)
{
    {
        Canvas c(1024, 768);
        DrawMenuBackdrop(c.cr());
        c.Save(out, "gfx/menu/background.png");
    }
    {
        Canvas c(1024, 768);
        DrawBackdrop(c.cr(), 1024, 768, 2);
        c.Save(out, "gfx/game/background.png");
    }
}

// Soft rays that the menu turns slowly behind the planet.
void MakeSunlight(Output& out)
{
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    // Sixteen wedges, 22.5 degrees apart and about 10 degrees wide, are gathered in one path and
    // filled once. The arc itself adds the line from the centre to its start. The gradient reaches
    // zero at radius 256, the picture's edge, so the rays are not cut off there at any angle of
    // turn.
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

// A ring of clouds round the planet, turned slowly by the menu.
void MakeCloudRing(Output& out)
{
    Canvas c(800, 800);
    Rand rnd(5);
    for (int i = 0; i < 11; ++i)
    {
        // Neighbours are about 0.57 radians apart and each may shift by 0.12, so they cannot
        // change places and the gap between centres stays at 0.33 or more. The farthest centre,
        // 318 from the middle, leaves 82 pixels to the edge, the top of the size range; widen
        // either range only together with the canvas.
        double a = i * 2 * PI / 11 + rnd.Range(-0.12, 0.12), r = rnd.Range(262, 318);
        DrawCloud(c.cr(), 400 + r * std::cos(a), 400 + r * std::sin(a), rnd.Range(58, 82), 0.9);
    }
    c.Save(out, "gfx/menu/clouds.png");
}

// Adds the title's letters to the current path without painting them, so the caller can clip to
// them. The font has to be selected before measuring, since the advance width is what centres the
// word on cx. The word, the size 120 and the offset of 50 must match the title in MakeForeground,
// or the flash will miss the letters.
void TitlePath(cairo_t* cr, double cx, double cy)
{
    SelectGameFont(cr, 120);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Quillory", &ext);
    cairo_move_to(cr, cx - ext.x_advance / 2, cy + 50);
    cairo_text_path(cr, "Quillory");
}

// The flash that sweeps over the still title from time to time.
void MakeTitleFlash(Output& out)
{
    DrawStrip(out, "gfx/menu/title_flash.png", StripLayout::Make(600, 180, 12), [](cairo_t* cr, int f) {
        // The band's middle runs from -100 in frame 0 to 700 in frame 11. It reaches 60 to either
        // side, so in the first and last frames it lies wholly outside the 600 pixel picture, and
        // the flash enters and leaves without a jump.
        double x = -100 + f * 800.0 / 11;
        TitlePath(cr, 300, 90);
        // The clip takes over the letters' path, so the paint below colours the letters alone.
        cairo_clip(cr);
        SetGradient(cr, cairo_pattern_create_linear(x - 60, 0, x + 60, 0),
                    {{0, {1, 1, 1}, 0}, {0.5, {1, 1, 1}, 0.9}, {1, {1, 1, 1}, 0}});
        cairo_paint(cr);
        // Without this the sparkle would be cut to the shape of the letters. Its size follows half
        // a sine wave: nothing at both ends of the sweep, largest in the middle.
        cairo_reset_clip(cr);
        Sparkle(cr, x, 50, 22 * std::sin(f * PI / 11), 1);
    });
}

// Light and shade over the turning planet: they must not turn with it.
void DrawPlanetLight(cairo_t* cr)
{
    // A thin glow of air round the rim.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // With the even-odd rule the inner circle becomes a hole, so the glow stays off the planet.
    // The new sub-path keeps a line from joining the two circles.
    cairo_arc(cr, PLANET_X, PLANET_Y, PLANET_R + 16, 0, 2 * PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, PLANET_X, PLANET_Y, PLANET_R, 0, 2 * PI);
    SetGradient(cr, cairo_pattern_create_radial(PLANET_X, PLANET_Y, PLANET_R, PLANET_X, PLANET_Y, PLANET_R + 16),
                {{0, {0.85, 0.95, 1}, 0.75}, {1, {0.85, 0.95, 1}, 0}});
    cairo_fill(cr);
    // The fill rule stays set on the context, and MakeForeground goes on drawing with the same
    // one, so it is put back here.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Lit from the upper left, shaded toward the lower right.
    const double hx = PLANET_X - PLANET_R * 0.35, hy = PLANET_Y - PLANET_R * 0.4;
    // The shade is clear within 87.5 pixels of the light point at about (499, 370) and grows to
    // full strength at 280. The far rim is about 268 away, so it gets nearly all of it. The path
    // is kept because the highlight fills the same disc.
    cairo_arc(cr, PLANET_X, PLANET_Y, PLANET_R, 0, 2 * PI);
    SetGradient(cr, cairo_pattern_create_radial(hx, hy, PLANET_R * 0.5, hx, hy, PLANET_R * 1.6),
                {{0, {0.05, 0.1, 0.3}, 0}, {1, {0.05, 0.1, 0.3}, 0.6}});
    cairo_fill_preserve(cr);
    SetGradient(cr, cairo_pattern_create_radial(hx, hy, 0, hx, hy, PLANET_R * 0.75),
                {{0, {1, 1, 1}, 0.45}, {1, {1, 1, 1}, 0}});
    cairo_fill(cr);
    cairo_arc(cr, PLANET_X, PLANET_Y, PLANET_R - 1.5, 0, 2 * PI);
    SetColor(cr, {0.12, 0.25, 0.45}, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The captions under the round buttons, on a soft panel down the left side.
void DrawButtonCaptions(cairo_t* cr)
{
    // The panel spans x 16 to 184, which puts its middle at 100, the same as BUTTONS_X, and y 140
    // to 760. These numbers are not derived from MENU_BUTTONS: a seventh row at the same spacing
    // would fall off the 768 pixel picture.
    PathRoundedRect(cr, 16, 140, 168, 620, 34);
    cairo_set_source_rgba(cr, 1, 0.98, 0.9, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0.16, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // For "Play" the text's y is 192 + 36 + 17 = 245, between the lower edge of its button at 228
    // and the top of the next at 256.
    for (const auto& b : MENU_BUTTONS)
        DrawOutlinedText(cr, b.caption, BUTTONS_X, b.y + BUTTON_R + 17, 18, {1, 0.85, 0.4}, DARK, 2.5);
}

// The publisher's badge: the studio's name beside a small gem.
void DrawPublisherBadge(cairo_t* cr)
{
    const double w = PUBLISHER_RIGHT - PUBLISHER_LEFT, h = PUBLISHER_BOTTOM - PUBLISHER_TOP;
    // A corner radius of half the height makes the ends full half circles. The gem sits in the
    // left one, and the text starts one badge height plus 6 from the left edge, clear of it.
    PathRoundedRect(cr, PUBLISHER_LEFT, PUBLISHER_TOP, w, h, h / 2);
    cairo_set_source_rgba(cr, 0.12, 0.14, 0.25, 0.75);
    cairo_fill(cr);
    DrawGem(cr, PUBLISHER_LEFT + h / 2 + 2, PUBLISHER_TOP + h / 2, h * 0.32, {0.35, 0.75, 1.0}, Glyph::Diamond);
    DrawOutlinedText(cr, "kestrun", PUBLISHER_LEFT + h + 6, PUBLISHER_TOP + h * 0.68, 24, {1, 1, 1}, {0.1, 0.1, 0.2},
                     1.5, Align::Left);
}

// What lies over the scenery: the still title, the planet's light, the captions, the badge.
void MakeForeground(Output& out)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    DrawPlanetLight(cr);
    // MakeTitleFlash has its title centre at (300, 90) of its picture, so the flash fits over this
    // title when that picture's top left corner lies at (260, 2).
    DrawOutlinedText(cr, "Quillory", TITLE_X, TITLE_Y + 50, 120, TITLE_PINK, TITLE_RIM, 7);
    DrawButtonCaptions(cr);
    DrawPublisherBadge(cr);
    c.Save(out, "gfx/menu/foreground.png");
}

// A tree or a little house standing on the planet's ground, drawn upright at the origin.
void DrawPlanetThing(cairo_t* cr, int kind, double size)
{
    // The origin is the foot of the thing and up is negative y, so the caller can set it on the
    // ground and turn it about that point. Shapes scale with size, while the outlines stay 1.5
    // wide.
    if (kind == 0)
    {
        cairo_rectangle(cr, -size * 0.12, -size * 0.5, size * 0.24, size * 0.5);
        SetColor(cr, {0.45, 0.3, 0.18});
        cairo_fill(cr);
        cairo_arc(cr, 0, -size * 0.75, size * 0.42, 0, 2 * PI);
        SetColor(cr, {0.2, 0.55, 0.22});
        cairo_fill_preserve(cr);
        SetColor(cr, {0.1, 0.35, 0.12});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        return;
    }
    cairo_rectangle(cr, -size * 0.4, -size * 0.6, size * 0.8, size * 0.6);
    SetColor(cr, {1, 0.95, 0.82});
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The eaves start slightly below the top of the walls and are painted after them, so the roof
    // covers the walls' upper outline. Its own outline reuses the line width set for the walls.
    PathPolygon(cr, {{-size * 0.55, -size * 0.55}, {0, -size * 1.05}, {size * 0.55, -size * 0.55}});
    SetColor(cr, {0.85, 0.3, 0.25});
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_stroke(cr);
}

// The planet's turning ground: sea and islands with trees and houses that stand out
// from its centre. Its light lies in the foreground so that it stays put.
void DrawPlanetGround(cairo_t* cr, double c, double r)
{
    // One value c serves as both x and y of the centre, so the picture has to be square.
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    SetGradient(cr, cairo_pattern_create_radial(c, c, 0, c, c, r), {{0, {0.35, 0.68, 0.98}}, {1, {0.2, 0.5, 0.88}}});
    cairo_fill(cr);
    // Islands may reach past the sea's rim, and the clip cuts them and their trees off there. The
    // matching restore at the end removes the clip again.
    cairo_save(cr);
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    cairo_clip(cr);
    Rand rnd(12);
    for (int island = 0; island < 6; ++island)
    {
        const double a = island * 2 * PI / 6 + rnd.Range(-0.3, 0.3), d = rnd.Range(0.35, 0.8) * r;
        const double ix = c + d * std::cos(a), iy = c + d * std::sin(a), size = rnd.Range(0.22, 0.34) * r;
        for (int pass = 0; pass < 2; ++pass)
        {
            // Seeding afresh in each pass gives the same five blobs twice: first in sand and 6
            // pixels larger, then in grass, which leaves an even beach. With one generator running
            // on, the grass would not fit its sand. A separate generator also keeps the blobs from
            // shifting the draws for the trees.
            Rand shape(40 + island);
            for (int blob = 0; blob < 5; ++blob)
            {
                const double bx = ix + shape.Range(-0.6, 0.6) * size, by = iy + shape.Range(-0.6, 0.6) * size;
                cairo_new_sub_path(cr);
                cairo_arc(cr, bx, by, shape.Range(0.45, 0.7) * size + (pass == 0 ? 6 : 0), 0, 2 * PI);
            }
            SetColor(cr, pass == 0 ? Rgb{0.98, 0.9, 0.62} : Rgb{0.42, 0.76, 0.32});
            cairo_fill(cr);
        }
        for (int thing = 0; thing < 3; ++thing)
        {
            const double tx = ix + rnd.Range(-0.4, 0.4) * size, ty = iy + rnd.Range(-0.4, 0.4) * size;
            cairo_save(cr);
            cairo_translate(cr, tx, ty);
            // Turns the upright drawing so that its top points away from the centre. A thing
            // straight to the right has angle 0 and gets a quarter turn clockwise, so its top
            // points right.
            cairo_rotate(cr, std::atan2(ty - c, tx - c) + PI / 2);
            // The third thing on islands 0, 2 and 4 is a house: three houses among eighteen
            // things.
            DrawPlanetThing(cr, thing == 2 && island % 2 == 0 ? 1 : 0, rnd.Range(16, 22));
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

void MakePlanet(Output& out)
{
    {
        // 2 * 175 + 10 = 360, a margin of 5 pixels all round. The disc's centre is the picture's
        // centre, so turning the picture about its middle does not make the planet wobble.
        const int size = 2 * int(PLANET_R) + 10;
        Canvas c(size, size);
        DrawPlanetGround(c.cr(), size / 2.0, PLANET_R);
        c.Save(out, "gfx/menu/planet.png");
    }
    // A finished level's flag, its pole standing on the ground at the picture's bottom.
    Canvas flag(48, 48);
    cairo_t* cr = flag.cr();
    cairo_rectangle(cr, 14, 4, 4, 42);
    SetColor(cr, {0.45, 0.3, 0.2});
    cairo_fill(cr);
    PathPolygon(cr, {{18, 5}, {44, 13}, {18, 23}});
    SetColor(cr, {1, 0.3, 0.35});
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    PathStar(cr, 26, 13.5, 4.5, 2, 5);
    SetColor(cr, {1, 0.92, 0.4});
    cairo_fill(cr);
    flag.Save(out, "gfx/menu/planet_way.png");
}

// A speech bubble of the pig, its tail pointing down at the pig's head: one outline
// round the body (0..w, 0..bodyH) and the tail, whose base starts at tailX.
void DrawBubble(cairo_t* cr, double w, double bodyH, double tailX)
{
    // The outline runs clockwise from the top right corner, and cairo joins the arcs with straight
    // lines by itself. The lower edge is therefore walked from right to left, and the tail's right
    // foot comes before its tip and left foot. tailX must lie between 39 and w - 87, or the tail
    // runs into a rounded corner and the outline crosses itself.
    const double x0 = 5, y0 = 5, x1 = w - 5, y1 = bodyH - 5, r = 34;
    cairo_new_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, PI / 2);
    cairo_line_to(cr, tailX + 48, y1);
    cairo_line_to(cr, tailX + 14, bodyH + 38);
    cairo_line_to(cr, tailX, y1);
    cairo_arc(cr, x0 + r, y1 - r, r, PI / 2, PI);
    cairo_arc(cr, x0 + r, y0 + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 0.97);
    cairo_fill_preserve(cr);
    SetColor(cr, DARK);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The bubbles are 360x200 with the tail's tip at (244, 196), just above the pig's head where
// LevelInfoPos places them.
const int BUBBLE_W = 360, BUBBLE_H = 200, BUBBLE_BODY_H = 158, BUBBLE_TAIL_X = 230;

void MakeBubbles(Output& out)
{
    {
        Canvas c(BUBBLE_W, BUBBLE_H);
        DrawBubble(c.cr(), BUBBLE_W, BUBBLE_BODY_H, BUBBLE_TAIL_X);
        DrawFittedText(c.cr(), "Hello, friend!", BUBBLE_W / 2.0, 52, 260, 40, {1, 0.75, 0.3}, DARK);
        DrawFittedText(c.cr(), "Let's find bright ideas!", BUBBLE_W / 2.0, 108, 290, 30, {1, 0.95, 0.8}, DARK);
        c.Save(out, "gfx/menu/story_info.png");
    }
    // The next level's card: its landmark and its number.
    for (int i = 0; i < NUM_LEVEL_SCENES; ++i)
    {
        // Scenes count from 0, names and numbers from 1: scene 0 gives info01.png and "Level 1".
        // The landmark ends at x 150, and the widest text, 170 round x 255, takes 170 to 340,
        // inside the bubble's right edge at 355.
        Canvas c(BUBBLE_W, BUBBLE_H);
        cairo_t* cr = c.cr();
        DrawBubble(cr, BUBBLE_W, BUBBLE_BODY_H, BUBBLE_TAIL_X);
        DrawFramedScene(cr, i, 20, 18, 130, 122, 14);
        DrawFittedText(cr, "Next up:", 255, 52, 160, 30, {1, 0.95, 0.8}, DARK);
        DrawFittedText(cr, "Level " + std::to_string(i + 1), 255, 102, 170, 46, {1, 0.75, 0.3}, DARK);
        c.Save(out, Numbered("gfx/levels/info%02d.png", i + 1));
    }
}

// The menu's round buttons, hit within "DefaultButtonRadius": a white sign on each.
void PathPlay(cairo_t* cr, double r, double x)
{
    // Adds the triangle to the path and paints nothing. x shifts it sideways, which lets two of
    // them stand side by side.
    PathPolygon(cr, {{x - r * 0.45, -r * 0.7}, {x + r * 0.75, 0}, {x - r * 0.45, r * 0.7}});
}

void PathGear(cairo_t* cr, double r)
{
    // The path is not part of what cairo_save keeps, so each tooth stays in it after the rotation
    // is undone. The teeth start at 0.45 r, inside the body's 0.62 r, so they merge with it when
    // filled.
    for (int i = 0; i < 8; ++i)
    {
        cairo_save(cr);
        cairo_rotate(cr, i * PI / 4);
        cairo_rectangle(cr, -r * 0.2, -r * 0.95, r * 0.4, r * 0.5);
        cairo_restore(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r * 0.62, 0, 2 * PI);
    cairo_new_sub_path(cr);
    // Drawn against the direction of the body, so under the winding rule the two cancel out and
    // leave a hole.
    cairo_arc_negative(cr, 0, 0, r * 0.26, 2 * PI, 0);
}

void PathPodium(cairo_t* cr, double r)
{
    // All three steps end at 0.75 r, which gives them a common floor; only their tops differ, with
    // the middle highest and the right lowest.
    cairo_rectangle(cr, -r * 0.95, -r * 0.05, r * 0.6, r * 0.8);
    cairo_rectangle(cr, -r * 0.3, -r * 0.45, r * 0.6, r * 1.2);
    cairo_rectangle(cr, r * 0.35, r * 0.2, r * 0.6, r * 0.55);
    PathStar(cr, 0, -r * 0.78, r * 0.3, r * 0.13, 5);
}

void PathCup(cairo_t* cr, double r)
{
    cairo_move_to(cr, -r * 0.6, -r * 0.75);
    cairo_line_to(cr, r * 0.6, -r * 0.75);
    cairo_curve_to(cr, r * 0.6, -r * 0.05, r * 0.3, r * 0.15, r * 0.12, r * 0.2);
    cairo_line_to(cr, r * 0.12, r * 0.5);
    cairo_line_to(cr, r * 0.45, r * 0.6);
    cairo_line_to(cr, r * 0.45, r * 0.8);
    cairo_line_to(cr, -r * 0.45, r * 0.8);
    cairo_line_to(cr, -r * 0.45, r * 0.6);
    cairo_line_to(cr, -r * 0.12, r * 0.5);
    cairo_line_to(cr, -r * 0.12, r * 0.2);
    cairo_curve_to(cr, -r * 0.3, r * 0.15, -r * 0.6, -r * 0.05, -r * 0.6, -r * 0.75);
    cairo_close_path(cr);
    // Each handle is a ring whose inner circle runs backwards to open a hole. Where that hole lies
    // over the cup, the cup's own winding still counts, so nothing is bitten out of its side.
    for (int side : {-1, 1})
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * r * 0.62, -r * 0.42, r * 0.3, 0, 2 * PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, side * r * 0.62, -r * 0.42, r * 0.15, 2 * PI, 0);
    }
}

void PathPower(cairo_t* cr, double r)
{
    // The outer arc runs forward and the inner one back, leaving a gap at the top for the bar. The
    // gap is at least 0.28 r to either side of the middle and the bar only 0.14 r, so they do not
    // touch.
    cairo_arc(cr, 0, r * 0.08, r * 0.72, -PI / 2 + 0.6, 3 * PI / 2 - 0.6);
    cairo_arc_negative(cr, 0, r * 0.08, r * 0.44, 3 * PI / 2 - 0.7, -PI / 2 + 0.7);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    PathRoundedRect(cr, -r * 0.14, -r * 0.85, r * 0.28, r * 0.85, r * 0.12);
}

void FillSign(cairo_t* cr, Rgb base)
{
    // The signs rely on the winding rule: overlapping parts merge, and circles drawn backwards
    // become holes. The fill keeps the path for the outline, and the stroke then uses it up.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(base, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void MakeMenuRoundButtons(Output& out)
{
    const struct
    {
        const char* name;
        Rgb color;
        // Draws round the origin for a button of the given radius. It leaves a path for FillSign
        // to paint, except for "ideas", where DrawBulb does the painting itself.
        std::function<void(cairo_t*, double)> sign;
    } BUTTONS[] = {
        {"play", {0.3, 0.72, 0.25}, [](cairo_t* cr, double r) { PathPlay(cr, r, 0.1 * r); }},
        {"play_next",
         {0.95, 0.6, 0.15},
         [](cairo_t* cr, double r) {
             // The first triangle reaches from -0.74 r to 0.22 r and the second from 0.06 r to
             // 1.02 r. They overlap a little, and the winding rule fills them as one sign.
             PathPlay(cr, r * 0.8, -0.38 * r);
             cairo_new_sub_path(cr);
             PathPlay(cr, r * 0.8, 0.42 * r);
         }},
        {"ideas", {1.0, 0.78, 0.2}, [](cairo_t* cr, double r) { DrawBulb(cr, 0, r * 0.1, r * 2.3, 1.0); }},
        {"trophies", {0.9, 0.62, 0.15}, PathCup},
        {"scores", {0.6, 0.4, 0.9}, PathPodium},
        {"options", {0.25, 0.5, 0.9}, PathGear},
        {"quit", {0.9, 0.3, 0.25}, PathPower},
    };
    for (const auto& b : BUTTONS)
    {
        Canvas c(80, 80);
        // The bulb is told apart by its name, which is also part of the file name. Renaming the
        // entry without changing this test would send the bulb through FillSign.
        const bool bulb = std::string(b.name) == "ideas";
        DrawRoundButton(c.cr(), 39, 38, BUTTON_R, b.color, [&](cairo_t* cr, double r) {
            b.sign(cr, r);
            if (!bulb)
                FillSign(cr, b.color);
        });
        c.Save(out, std::string("gfx/menu/btn_") + b.name + ".png");
    }
}

void MakeMenuButtons(Output& out)
{
    struct Wide
    {
        const char* name;
        const char* word;
        Rgb color;
    };
    // The name makes the file name and the word is what the player reads, so the word can be
    // changed without moving a file.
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
    // The same placing as the round menu buttons, but with its own 36, so a change to BUTTON_R
    // does not reach this one.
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
        // Both pictures share the canvas size and this shape, so the filled bar lies exactly over
        // the empty one whatever part of it is shown.
        PathRoundedRect(cr, 2, 4, W - 4, H - 8, (H - 8) / 2.0);
        if (filled)
        {
            SetGradient(cr, cairo_pattern_create_linear(0, 4, 0, H - 4), {{0, {1, 0.92, 0.45}}, {1, {0.95, 0.6, 0.1}}});
            cairo_fill(cr);
            for (int i = 0; i < 9; ++i)
            {
                // Nine star centres from x 22 to 294, 34 apart, so the last star ends at 303,
                // inside the bar.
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

// The functions above are private to this file and not called in it, so a new one is reached only
// through a line here. Each makes its own canvases and random generators, so they do not depend on
// one another's order.
DATAGEN_RECIPE(MakeBackdrops);
DATAGEN_RECIPE(MakeSunlight);
DATAGEN_RECIPE(MakeCloudRing);
DATAGEN_RECIPE(MakeTitleFlash);
DATAGEN_RECIPE(MakeForeground);
DATAGEN_RECIPE(MakePlanet);
DATAGEN_RECIPE(MakeBubbles);
DATAGEN_RECIPE(MakeMenuRoundButtons);
DATAGEN_RECIPE(MakeMenuButtons);
DATAGEN_RECIPE(MakeStarStripe);
DATAGEN_RECIPE(MakeScorePlate);

} // namespace datagen
