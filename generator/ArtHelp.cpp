// Pictures that guide the player: the hint arrows, the tutorial cards, the
// caption pictures of the level flow and the bonus game's flying pieces.
#include "generator/Draw.h"
#include "generator/Pieces.h"
#include "generator/Recipe.h"
#include "generator/Scenes.h"

#include <cmath>

namespace datagen
{

namespace
{

const double PI = 3.14159265358979323846;
const Rgb DARK{0.3, 0.15, 0.05};

// A curved arrow along the ring through the six neighbours, centred on the top; steps -3..3, positive
// clockwise. grow 0..1 draws that part of it, and brightens it toward the end.
void DrawRingArrow(cairo_t* cr, double cx, double cy, double r, int steps, double grow)
{
    double pulse = grow;
    // No turn to show: a full ring whose opacity rises from 0.5 to 0.9 with grow, and no head.
    if (steps == 0)
    {
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.5, 0.5 + 0.4 * pulse);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        return;
    }
    // One step is 60 degrees and the whole arc is centred on the top: steps 3 runs from -PI over
    // -PI / 2 to 0. The floor of 0.25 leaves a one-step arc 0.26 radians, more than the 0.18 cut
    // off for the head; with less, the end could fall before the start and cairo_arc would go
    // nearly all the way round.
    double full = steps * PI / 3, start = -PI / 2 - full / 2, end = start + full * std::max(0.25, grow);
    double head = end;
    auto arc = [&] {
        if (steps > 0)
            cairo_arc(cr, cx, cy, r, start, end - 0.18);
        else
            cairo_arc_negative(cr, cx, cy, r, start, end + 0.18);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // cairo_stroke clears the path, so the arc is laid twice: 14 wide in dark, then 8 wide in
    // light, which leaves a rim of 3 on both sides.
    arc();
    cairo_set_source_rgba(cr, 0.45, 0.2, 0.02, 0.9);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    arc();
    cairo_set_source_rgba(cr, 1, 0.85 + 0.15 * pulse, 0.3 + 0.4 * pulse, 1);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The head points along the turn.
    double dir = steps > 0 ? 1 : -1;
    double hx = cx + r * std::cos(head), hy = cy + r * std::sin(head);
    // The tangent (-sin, cos) points clockwise on the screen, and dir flips it for negative steps;
    // (nx, ny) points outward. The tip goes 14 ahead along the tangent, the base corners 8 behind
    // and 14 to either side.
    double tx = -std::sin(head) * dir, ty = std::cos(head) * dir;
    double nx = std::cos(head), ny = std::sin(head);
    PathPolygon(cr, {{hx + tx * 14, hy + ty * 14},
                     {hx - tx * 8 + nx * 14, hy - ty * 8 + ny * 14},
                     {hx - tx * 8 - nx * 14, hy - ty * 8 - ny * 14}});
    cairo_set_source_rgba(cr, 1, 0.85 + 0.15 * pulse, 0.3 + 0.4 * pulse, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.2, 0.02, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void MakeHintArrows(Output& out)
{
    for (int steps = -3; steps <= 3; ++steps)
    {
        // Steps -3 to 3 become hint0 to hint6, with the plain ring at hint3.
        std::string path = "gfx/hints/hint" + std::to_string(steps + 3) + ".png";
        DrawStrip(out, path, StripLayout::Make(192, 192, 12), [steps](cairo_t* cr, int f) {
            // Played once and held at its last frame: the arrow grows to its full turn.
            double t = f / 11.0;
            // Eases in and out: frame 0 gives 0 and frame 11 exactly 1, so the held frame shows
            // the whole arrow.
            DrawRingArrow(cr, 96, 96, 58, steps, t * t * (3 - 2 * t));
        });
    }
}

// A card's words and the function that draws its picture around the given centre.
struct Tutorial
{
    const char* text;
    void (*illustrate)(cairo_t* cr, double cx, double cy);
};

void TurnRing(cairo_t* cr, double cx, double cy)
{
    // The six neighbours stand 60 degrees apart, 40 from the middle piece, and take the numbers 1
    // to 6, so no two are the same.
    for (int i = 0; i < 6; ++i)
        DrawPiece(cr, cx + 40 * std::cos(i * PI / 3), cy + 40 * std::sin(i * PI / 3), 17, i + 1);
    DrawPiece(cr, cx, cy, 17, 9);
    cairo_arc(cr, cx, cy, 62, -PI * 0.9, -PI * 0.35);
    cairo_set_source_rgb(cr, 1, 0.7, 0.2);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void ThreeInARow(cairo_t* cr, double cx, double cy)
{
    for (int i = -1; i <= 1; ++i)
        DrawPiece(cr, cx + i * 38, cy, 18, 1);
    Sparkle(cr, cx + 50, cy - 30, 14, 1);
}

void BombPiece(cairo_t* cr, double cx, double cy)
{
    DrawPiece(cr, cx, cy, 30, 5);
    // The bomb goes on after the piece, or the piece would cover it.
    DrawBomb(cr, cx, cy + 4, 30, 1);
}

void BlockedPiece(cairo_t* cr, double cx, double cy)
{
    DrawPiece(cr, cx, cy, 30, 4);
    DrawStoneBlock(cr, cx, cy, 32, 0);
}

void WhitePiece(cairo_t* cr, double cx, double cy)
{
    DrawSphere(cr, cx, cy, 32, {0.97, 0.97, 1.0});
}

void Combo(cairo_t* cr, double cx, double cy)
{
    // Three equal pieces climb to the right, 34 across and 10 up each time, since y grows
    // downward.
    for (int i = 0; i < 3; ++i)
        DrawPiece(cr, cx - 40 + i * 34, cy + 30 - i * 10, 16, 3);
    DrawOutlinedText(cr, "x3", cx + 10, cy - 28, 30, {1, 0.85, 0.3}, DARK, 3);
}

void OneColored(cairo_t* cr, double cx, double cy)
{
    DrawPiece(cr, cx, cy, 26, 6);
    RainbowRing(cr, cx, cy, 32, 7, 0, 1);
}

void Golden(cairo_t* cr, double cx, double cy)
{
    DrawCoin(cr, cx, cy, 32);
    Sparkle(cr, cx + 26, cy - 26, 12, 1);
}

void BonusPieces(cairo_t* cr, double cx, double cy)
{
    // Two pieces share the number 2 and one has 5, to go with the card's words about one colour.
    DrawPiece(cr, cx - 30, cy + 10, 18, 2);
    DrawPiece(cr, cx + 22, cy - 18, 18, 2);
    DrawPiece(cr, cx + 10, cy + 30, 14, 5);
}

// Card texts follow the tutorial types in order.
const Tutorial TUTORIALS[] = {
    {"Press on a piece and drag sideways to turn the ring around it.", TurnRing},
    {"Make a group of three or more of one colour and it blows up!", ThreeInARow},
    {"A bomb bursts together with all its neighbours.", BombPiece},
    {"A stone locks every ring that holds it. Blow it free!", BlockedPiece},
    {"A pearl turns every piece white for a few turns.", WhitePiece},
    {"Falling pieces can blow again: chain combos for big scores!", Combo},
    {"A rainbow piece takes every piece of its colour with it.", OneColored},
    {"Click the golden coin before your next turn!", Golden},
    {"Bonus game: click the flying pieces of the pig's colour!", BonusPieces},
};

void MakeTutorials(Output& out)
{
    // Files are numbered from 0 in table order, so moving an entry changes which tutorial its card
    // belongs to.
    int n = 0;
    for (const Tutorial& t : TUTORIALS)
    {
        Canvas c(480, 200);
        cairo_t* cr = c.cr();
        DrawPanel(cr, 0, 0, 480, 200, 30);
        t.illustrate(cr, 95, 95);
        DrawWrappedText(cr, t.text, 185, 40, 260, 22, DARK);
        c.Save(out, "gfx/tutorials/tutorial" + std::to_string(n++) + ".png");
    }
}

struct Caption
{
    std::string path, words;
    Rgb color;
    int w, h;
};

void DrawCaption(Output& out, const Caption& cap)
{
    Canvas c(cap.w, cap.h);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Squashes a circle as wide as the picture into an ellipse that fits it: at 512x160 the centre
    // (256, 256), scaled by 0.3125, lands at y 80. The restore below comes before the text, which
    // would otherwise be squashed too.
    cairo_scale(cr, 1, double(cap.h) / cap.w);
    SetGradient(cr, cairo_pattern_create_radial(cap.w / 2.0, cap.w / 2.0, 0, cap.w / 2.0, cap.w / 2.0, cap.w / 2.0),
                {{0, {1, 1, 0.8}, 0.6}, {1, {1, 1, 0.8}, 0}});
    cairo_arc(cr, cap.w / 2.0, cap.w / 2.0, cap.w / 2.0, 0, 2 * PI);
    cairo_fill(cr);
    cairo_restore(cr);
    DrawFittedText(cr, cap.words, cap.w / 2.0, cap.h / 2.0, cap.w * 0.9, cap.h * 0.55, cap.color,
                   Darker(cap.color, 0.7));
    c.Save(out, cap.path);
}

void MakeCaptions(Output& out)
{
    const Rgb GOLD{1, 0.8, 0.25}, GREEN{0.45, 0.85, 0.3}, BLUE{0.4, 0.7, 1.0}, PINK{1, 0.5, 0.7}, ORANGE{1, 0.6, 0.2};
    std::vector<Caption> caps = {
        {"gfx/captions/ready.png", "Ready?", GOLD, 512, 160},
        {"gfx/captions/go.png", "Go!", GREEN, 384, 192},
        {"gfx/captions/level_complete.png", "Level complete!", GREEN, 640, 160},
        {"gfx/captions/no_moves.png", "No more moves!", ORANGE, 640, 160},
        {"gfx/captions/congratulations.png", "Congratulations!", PINK, 700, 160},
        {"gfx/captions/bonus_info.png", "Bonus game!", BLUE, 560, 160},
        {"gfx/captions/bonus_win.png", "Well done!", GREEN, 560, 160},
        {"gfx/captions/bonus_lose.png", "Time is up!", ORANGE, 560, 160},
        {"gfx/captions/idea_found.png", "Idea found!", GOLD, 640, 180},
    };
    // The minigame's task and end texts, one per level: what its picture shows, and the idea it gives.
    const char* const PICTURES[] = {"the windmill",   "the bakery",      "the water wheel", "the clockwork",
                                    "the lighthouse", "the cider press", "the railway",     "the observatory",
                                    "the balloons",   "the laboratory"};
    // File names count from 1, while PICTURES and SceneIdea count from 0; the bound must match the
    // ten entries of PICTURES.
    for (int n = 1; n <= 10; ++n)
    {
        caps.push_back({Numbered("gfx/captions/minigame_task%02d.png", n),
                        std::string("Put ") + PICTURES[n - 1] + " together!", BLUE, 640, 112});
        caps.push_back({Numbered("gfx/captions/minigame_idea%02d.png", n),
                        std::string("Idea: ") + SceneIdea(n - 1) + "!", GREEN, 640, 112});
    }
    // These names have no leading zero (level1, level12), unlike the two-digit minigame ones.
    for (int n = 1; n <= 12; ++n)
        caps.push_back(
            {"gfx/captions/level" + std::to_string(n) + ".png", "Level " + std::to_string(n), GOLD, 512, 128});
    for (int n = 1; n <= 6; ++n)
        caps.push_back(
            {"gfx/captions/sublevel" + std::to_string(n) + ".png", "Stage " + std::to_string(n), BLUE, 384, 96});
    for (const Caption& cap : caps)
        DrawCaption(out, cap);
}

// The bonus game's flying pieces, drawn light so the game's colour tint shows: 0 good (a gem), 1 bad (a spiky mine).
void MakeBonusPieces(Output& out)
{
    DrawStrip(out, "gfx/bonus/good.png", StripLayout::Make(64, 64, 12), [](cairo_t* cr, int f) {
        DrawGem(cr, 32, 31, 25, {0.92, 0.92, 0.92}, Glyph::Star);
        // The size swings between 1 and 11 over one full sine, so a frame 12 would equal frame 0
        // and the sparkle loops without a jump.
        Sparkle(cr, 20, 18, 6 + 5 * std::sin(f * 2 * PI / 12), 1);
    });
    DrawStrip(out, "gfx/bonus/bad.png", StripLayout::Make(64, 64, 12), [](cairo_t* cr, int f) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, f * 2 * PI / 12 / 8);
        // The path keeps its place when the restore takes the rotation away, so it can be filled
        // afterwards.
        PathStar(cr, 0, 0, 30, 20, 10);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
        cairo_fill(cr);
        // Covers the star's body, whose inner radius is 20, and leaves the tips showing out to 30.
        DrawSphere(cr, 32, 32, 21, {0.85, 0.85, 0.88});
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 40, 40);
        cairo_move_to(cr, 40, 24);
        cairo_line_to(cr, 24, 40);
        cairo_set_source_rgb(cr, 0.3, 0.1, 0.1);
        cairo_stroke(cr);
    });
}

} // namespace

// The functions above have internal linkage, so they can be named only in this source file.
DATAGEN_RECIPE(MakeHintArrows);
DATAGEN_RECIPE(MakeTutorials);
DATAGEN_RECIPE(MakeCaptions);
DATAGEN_RECIPE(MakeBonusPieces);

} // namespace datagen
