// Pictures that guide the player: the hint arrows, the tutorial cards, the
// caption pictures of the level flow and the bonus game's flying pieces.
#include "base/MathConstants.h"
#include "generator/Draw.h"
#include "generator/Pieces.h"
#include "generator/Recipe.h"
#include "generator/Scenes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datagen
{

namespace
{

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

// The bonus game's flying pieces, drawn light so the game's colour tint shows (tint white), or in a
// tint for the pictures that show them: a good one is a gem, a bad one a spiky mine.
void DrawBonusGood(cairo_t* cr, double cx, double cy, double radius, Rgb tint, double sparkle)
{
    const Rgb LIGHT{0.92, 0.92, 0.92};
    DrawGem(cr, cx, cy, radius, {LIGHT.r * tint.r, LIGHT.g * tint.g, LIGHT.b * tint.b}, Glyph::Star);
    Sparkle(cr, cx - radius * 0.48, cy - radius * 0.52, radius * sparkle, 1);
}

void DrawBonusBad(cairo_t* cr, double cx, double cy, double radius, Rgb tint, double turn)
{
    const double k = radius / 21;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    PathStar(cr, 0, 0, 30 * k, 20 * k, 10);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.35 * tint.r, 0.35 * tint.g, 0.4 * tint.b);
    cairo_fill(cr);
    DrawSphere(cr, cx, cy, radius, {0.85 * tint.r, 0.85 * tint.g, 0.88 * tint.b});
    cairo_set_line_width(cr, 4 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - 8 * k, cy - 8 * k);
    cairo_line_to(cr, cx + 8 * k, cy + 8 * k);
    cairo_move_to(cr, cx + 8 * k, cy - 8 * k);
    cairo_line_to(cr, cx - 8 * k, cy + 8 * k);
    cairo_set_source_rgb(cr, 0.3, 0.1, 0.1);
    cairo_stroke(cr);
}

// A small round sign: a green tick (catch it) or a red bar (keep off).
void DrawVerdict(cairo_t* cr, double cx, double cy, double r, bool good)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    SetColor(cr, good ? Rgb{0.3, 0.72, 0.25} : Rgb{0.88, 0.22, 0.2});
    cairo_fill_preserve(cr);
    SetColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, r * 0.22);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (good)
    {
        cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.38);
        cairo_line_to(cr, cx + r * 0.48, cy - r * 0.35);
    }
    else
    {
        cairo_move_to(cr, cx - r * 0.5, cy);
        cairo_line_to(cr, cx + r * 0.5, cy);
    }
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke(cr);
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

// The bomb in a group of its colour, its fuse lit.
void BombPiece(cairo_t* cr, double cx, double cy)
{
    DrawPiece(cr, cx - 44, cy + 26, 18, 5);
    DrawPiece(cr, cx + 44, cy + 26, 18, 5);
    DrawPiece(cr, cx, cy, 30, 5);
    DrawBomb(cr, cx, cy + 4, 30, 1);
}

void BlockedPiece(cairo_t* cr, double cx, double cy)
{
    DrawPiece(cr, cx, cy, 30, 4);
    DrawStoneBlock(cr, cx, cy, 32, 0);
}

// The white piece blinks between its colour and white while the pieces round it stay pale.
void WhitePiece(cairo_t* cr, double cx, double cy)
{
    const int CODES[] = {1, 4, 3, 6};
    for (int i = 0; i < 4; ++i)
    {
        const double a = PI / 4 + i * PI / 2;
        DrawWhitenedPiece(cr, cx + 50 * std::cos(a), cy + 46 * std::sin(a), 17, CODES[i]);
    }
    DrawPiece(cr, cx, cy, 28, 5);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, 28, 0, 2 * PI);
    cairo_clip(cr);
    cairo_rectangle(cr, cx, cy - 30, 30, 60);
    cairo_clip(cr);
    DrawWhitenedPiece(cr, cx, cy, 28, 5);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i)
        Sparkle(cr, cx + 36 * std::cos(-PI / 2 + (i - 1) * 0.7), cy + 36 * std::sin(-PI / 2 + (i - 1) * 0.7), 9, 1);
}

void Combo(cairo_t* cr, double cx, double cy)
{
    for (int i = 0; i < 3; ++i)
        DrawPiece(cr, cx - 40 + i * 34, cy + 30 - i * 10, 16, 3);
    // As the combo banners write a step.
    DrawOutlinedText(cr, "3\u00d7", cx + 10, cy - 28, 30, {1, 0.85, 0.3}, DARK, 3);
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

// Two gems to catch, a spiky mine to keep off, in the level's colours as they fly.
void BonusPieces(cairo_t* cr, double cx, double cy)
{
    DrawBonusGood(cr, cx - 36, cy - 34, 21, PieceRgb(5), 0.4);
    DrawVerdict(cr, cx - 16, cy - 12, 10, true);
    DrawBonusGood(cr, cx + 32, cy - 34, 21, PieceRgb(2), 0.4);
    DrawVerdict(cr, cx + 52, cy - 12, 10, true);
    DrawBonusBad(cr, cx, cy + 34, 20, PieceRgb(5), 0.1);
    DrawVerdict(cr, cx + 26, cy + 58, 10, false);
}

// Card texts follow the tutorial types in order; one letter size for all of them.
const Tutorial TUTORIALS[] = {
    {"Press on a piece and drag sideways: the ring of pieces around it turns.", TurnRing},
    {"Make a group of three or more of one colour and it blows up!", ThreeInARow},
    {"A bomb goes off only when it blows with its colour or a blast reaches it, taking its neighbours along.",
     BombPiece},
    {"A stone locks every ring that holds it. Blow it in a group of its colour to clear it!", BlockedPiece},
    {"While a blinking piece is on the board, all colours turn white: go by the signs. Blow it to bring them back!",
     WhitePiece},
    {"Falling pieces can blow again: chain combos for big scores!", Combo},
    {"When a rainbow piece blows, every piece of its colour goes with it.", OneColored},
    {"Click the golden coin before your next turn!", Golden},
    {"Bonus game: click the shiny pieces for points. A click on a spiky one ends the bonus!", BonusPieces},
};

void MakeTutorials(Output& out)
{
    const double TEXT_X = 182, TEXT_W = 272, TEXT_SIZE = 20, CARD_W = 480, CARD_H = 200;
    int n = 0;
    for (const Tutorial& t : TUTORIALS)
    {
        Canvas c{int(CARD_W), int(CARD_H)};
        cairo_t* cr = c.cr();
        DrawPanel(cr, 0, 0, CARD_W, CARD_H, 30);
        t.illustrate(cr, 95, 100);
        const double height = WrapLines(cr, t.text, TEXT_W, TEXT_SIZE).size() * WRAPPED_LINE_HEIGHT * TEXT_SIZE;
        DrawWrappedText(cr, t.text, TEXT_X, (CARD_H - height) / 2 - 4, TEXT_W, TEXT_SIZE, DARK);
        c.Save(out, "gfx/tutorials/tutorial" + std::to_string(n++) + ".png");
    }
}

// A caption picture: its words on a soft glow, one line or more, at a letter size (0: the size that fits).
struct Caption
{
    std::string path;
    std::vector<std::string> lines;
    Rgb color;
    int w, h;
    double size = 0;
};

// Of the picture, the words fill at most this width, and one line this height (a block of lines a bit more).
const double CAPTION_FILL_W = 0.9, CAPTION_FILL_H = 0.55, CAPTION_BLOCK_H = 0.8, CAPTION_LINE_SPACING = 1.3;

double CaptionFitSize(cairo_t* cr, const Caption& cap)
{
    const double n = double(cap.lines.size());
    const double lineH = cap.h * (n > 1 ? CAPTION_BLOCK_H / (n * CAPTION_LINE_SPACING) : CAPTION_FILL_H);
    double size = 1e9;
    for (const std::string& line : cap.lines)
        size = std::min(size, FittedTextSize(cr, line, cap.w * CAPTION_FILL_W, lineH));
    return size;
}

void DrawCaption(Output& out, const Caption& cap)
{
    Canvas c(cap.w, cap.h);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, 1, double(cap.h) / cap.w);
    SetGradient(cr, cairo_pattern_create_radial(cap.w / 2.0, cap.w / 2.0, 0, cap.w / 2.0, cap.w / 2.0, cap.w / 2.0),
                {{0, {1, 1, 0.8}, 0.6}, {1, {1, 1, 0.8}, 0}});
    cairo_arc(cr, cap.w / 2.0, cap.w / 2.0, cap.w / 2.0, 0, 2 * PI);
    cairo_fill(cr);
    cairo_restore(cr);
    const double size = cap.size > 0 ? cap.size : CaptionFitSize(cr, cap);
    const double step = size * CAPTION_LINE_SPACING;
    double cy = cap.h / 2.0 - step * double(cap.lines.size() - 1) / 2;
    for (const std::string& line : cap.lines)
    {
        DrawCentredText(cr, line, cap.w / 2.0, cy, size, cap.color, Darker(cap.color, 0.7));
        cy += step;
    }
    c.Save(out, cap.path);
}

// The minigame's task and end texts, one per level: how to play and what its picture shows, then the idea it
// gives; all in one letter size, the largest at which every one fits.
std::vector<Caption> MinigameCaptions()
{
    const Rgb BLUE{0.4, 0.7, 1.0}, GREEN{0.45, 0.85, 0.3};
    const char* const PICTURES[] = {"the windmill",   "the bakery",      "the water wheel", "the clockwork",
                                    "the lighthouse", "the cider press", "the railway",     "the observatory",
                                    "the balloons",   "the laboratory"};
    std::vector<Caption> caps;
    for (int n = 1; n <= 10; ++n)
    {
        const std::string task = std::string("Put ") + PICTURES[n - 1] + " together!";
        caps.push_back({Numbered("gfx/captions/minigame_task%02d.png", n),
                        {"Click two strips to swap them.", task},
                        BLUE,
                        640,
                        112});
        const std::string idea = std::string("Idea: ") + SceneIdea(n - 1) + "!";
        caps.push_back({Numbered("gfx/captions/minigame_idea%02d.png", n), {idea}, GREEN, 640, 112});
    }
    Canvas probe(8, 8);
    double size = 1e9;
    for (const Caption& cap : caps)
        size = std::min(size, CaptionFitSize(probe.cr(), cap));
    for (Caption& cap : caps)
        cap.size = size;
    return caps;
}

void MakeCaptions(Output& out)
{
    const Rgb GOLD{1, 0.8, 0.25}, GREEN{0.45, 0.85, 0.3}, BLUE{0.4, 0.7, 1.0}, PINK{1, 0.5, 0.7}, ORANGE{1, 0.6, 0.2};
    std::vector<Caption> caps = {
        {"gfx/captions/ready.png", {"Ready?"}, GOLD, 512, 160},
        {"gfx/captions/go.png", {"Go!"}, GREEN, 384, 192},
        {"gfx/captions/stage_complete.png", {"Stage complete!"}, GREEN, 640, 160},
        {"gfx/captions/no_moves.png", {"No more moves!"}, ORANGE, 640, 160},
        {"gfx/captions/congratulations.png", {"Congratulations!"}, PINK, 700, 160},
        {"gfx/captions/bonus_info.png", {"Bonus game!"}, BLUE, 560, 160},
        {"gfx/captions/bonus_win.png", {"Bonus complete!"}, GREEN, 560, 160},
        {"gfx/captions/bonus_lose.png", {"Ouch, a spiky one!"}, ORANGE, 560, 160},
        {"gfx/captions/picture_complete.png", {"Picture complete!"}, GOLD, 640, 180},
    };
    for (const Caption& cap : MinigameCaptions())
        caps.push_back(cap);
    for (int n = 1; n <= 12; ++n)
        caps.push_back(
            {"gfx/captions/level" + std::to_string(n) + ".png", {"Level " + std::to_string(n)}, GOLD, 512, 128});
    for (int n = 1; n <= 6; ++n)
        caps.push_back(
            {"gfx/captions/sublevel" + std::to_string(n) + ".png", {"Stage " + std::to_string(n)}, BLUE, 384, 96});
    for (const Caption& cap : caps)
        DrawCaption(out, cap);
}

void MakeBonusPieces(Output& out)
{
    DrawStrip(out, "gfx/bonus/good.png", StripLayout::Make(64, 64, 12), [](cairo_t* cr, int f) {
        DrawBonusGood(cr, 32, 31, 25, {1, 1, 1}, (6 + 5 * std::sin(f * 2 * PI / 12)) / 25);
    });
    DrawStrip(out, "gfx/bonus/bad.png", StripLayout::Make(64, 64, 12), [](cairo_t* cr, int f) {
        DrawBonusBad(cr, 32, 32, 21, {1, 1, 1}, f * 2 * PI / 12 / 8);
    });
}

} // namespace

// The functions above have internal linkage, so they can be named only in this source file.
DATAGEN_RECIPE(MakeHintArrows);
DATAGEN_RECIPE(MakeTutorials);
DATAGEN_RECIPE(MakeCaptions);
DATAGEN_RECIPE(MakeBonusPieces);

} // namespace datagen
