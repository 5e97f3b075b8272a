// Pictures of the story and the records windows: the story pages of every
// level and of the ending, the story's Next and Skip buttons, the high-score,
// trophy and idea panels, each level's idea picture and button by rating and
// the idea title.
#include "base/MathConstants.h"
#include "generator/Draw.h"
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
const Rgb TITLE{1, 0.8, 0.3};
const Rgb LABEL{0.55, 0.8, 1.0};
const Rgb BROWN{0.55, 0.33, 0.16};

// A story page is drawn at 640x540 (a picture above, the tale's line below) and saved
// at 560x472, the size it is shown at.
const int PAGE_W = 640, PAGE_H = 540;
const double PAGE_SCALE = 0.875;
const double PICTURE_H = 340;

enum class Picture
{
    Scene,   // the level's landmark across the page
    Pig,     // the pig with a bright idea beside a small landmark
    Gems,    // three gems of a colour in a row: how the game is played
    Collage, // every landmark of the game
    Finale,  // the pig cheering under all its light bulbs
    TheEnd,  // the pig in a ring of gems, the last words big
};

struct Page
{
    int level; // 1..10, or 11 for the ending
    int number;
    Picture picture;
    const char* line;
};

const Page PAGES[] = {
    {1, 1, Picture::Pig, "This is our pig: an inventor with a head full of bright ideas."},
    {1, 2, Picture::Scene, "The old windmill creaks and groans. Surely a cleverer mill could grind the grain?"},
    {1, 3, Picture::Gems, "Turn rings of pieces till three of a colour meet. Each burst feeds the pig's ideas!"},
    {2, 1, Picture::Scene, "Fresh bread for the village! But the oven needs a better idea."},
    {2, 2, Picture::Pig, "The pig sniffs the warm loaves and starts to sketch a plan."},
    {3, 1, Picture::Scene, "The river turns the wheel day and night. What else could it turn?"},
    {3, 2, Picture::Pig, "Splash! An idea bubbles up from the water."},
    {4, 1, Picture::Scene, "Tick, tock: the clockmaker's gears hide a secret."},
    {4, 2, Picture::Pig, "Gears and springs pile up high on the pig's workbench."},
    {5, 1, Picture::Scene, "A light for the ships at sea, brighter than ever before."},
    {5, 2, Picture::Pig, "The pig climbs the tower stairs with a lantern and a notebook."},
    {6, 1, Picture::Scene, "Apples everywhere! The cider press needs a helping hand."},
    {6, 2, Picture::Pig, "One apple, two apples... the pig counts, and thinks."},
    {7, 1, Picture::Scene, "Up the mountain and through the tunnel, full steam ahead!"},
    {7, 2, Picture::Pig, "The pig packs a map, a sandwich and a very big idea."},
    {8, 1, Picture::Scene, "Stars above the dome: the telescope shows the way."},
    {8, 2, Picture::Pig, "Every star up there looks just like a little light bulb."},
    {9, 1, Picture::Scene, "Balloons over the hills: the whole fair looks up."},
    {9, 2, Picture::Pig, "Up, up and away! The pig's idea needs a little lift."},
    {10, 1, Picture::Scene, "The laboratory glows. The pig's greatest idea lights up!"},
    {10, 2, Picture::Pig, "Every spark of the journey comes together tonight."},
    {11, 1, Picture::Collage, "Ten places, ten ideas: the whole land hums with the pig's inventions."},
    {11, 2, Picture::Finale, "The village cheers, and the pig takes a bow."},
    {11, 3, Picture::TheEnd, "The End. Thank you for playing!"},
};

// A ring of six gems round a seventh with a curved arrow: how a turn goes.
void DrawTurningRing(cairo_t* cr, double cx, double cy)
{
    const Glyph GLYPHS[] = {Glyph::Star, Glyph::Dot, Glyph::Leaf, Glyph::Star, Glyph::Drop, Glyph::Star};
    const double HUES[] = {200, 0, 120, 200, 40, 200};
    for (int i = 0; i < 6; ++i)
    {
        const double a = i * PI / 3;
        DrawGem(cr, cx + 78 * std::cos(a), cy + 78 * std::sin(a), 34, Hsv(HUES[i], 0.75, 0.95), GLYPHS[i]);
    }
    DrawGem(cr, cx, cy, 34, Hsv(280, 0.6, 0.9), Glyph::Diamond);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 138, -PI * 0.35, PI * 0.25);
    SetColor(cr, BROWN, 0.8);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double tip = PI * 0.25, tx = cx + 138 * std::cos(tip), ty = cy + 138 * std::sin(tip);
    PathPolygon(cr, {{tx - 26, ty - 4}, {tx + 10, ty - 22}, {tx + 6, ty + 20}});
    SetColor(cr, BROWN, 0.8);
    cairo_fill(cr);
}

// The page's picture in its frame above the text.
void DrawPagePicture(cairo_t* cr, const Page& page)
{
    const int scene = (page.level - 1) % NUM_LEVEL_SCENES;
    const double x = 30, y = 28, w = PAGE_W - 60, h = PICTURE_H;
    switch (page.picture)
    {
    case Picture::Scene:
        DrawFramedScene(cr, scene, x, y, w, h, 18);
        break;
    case Picture::Pig:
        DrawFramedScene(cr, scene, x + w * 0.42, y + 30, w * 0.58, h - 60, 18);
        DrawBulb(cr, 150, 110, 120, 1.0);
        DrawPig(cr, 150, 290, 100, 1);
        break;
    case Picture::Gems:
        DrawTurningRing(cr, 180, 200);
        for (int i = 0; i < 3; ++i)
        {
            PathStar(cr, 400 + i * 78, 200, 44, 20, 8);
            SetColor(cr, {1, 0.9, 0.4}, 0.8);
            cairo_fill(cr);
            DrawGem(cr, 400 + i * 78, 200, 32, Hsv(200, 0.75, 0.95), Glyph::Star);
        }
        break;
    case Picture::Collage:
        for (int i = 0; i < NUM_LEVEL_SCENES; ++i)
            DrawFramedScene(cr, i, x + (i % 5) * (w / 5) + 4, y + (i / 5) * (h / 2) + 6, w / 5 - 8, h / 2 - 12, 10);
        break;
    case Picture::Finale:
        for (int i = 0; i < 5; ++i)
            DrawBulb(cr, 110 + i * 105, 90 + (i % 2) * 40, 80, 1.0);
        DrawPig(cr, 320, 260, 100, 1);
        break;
    case Picture::TheEnd:
        for (int i = 0; i < 12; ++i)
            DrawGem(cr, 320 + 230 * std::cos(i * PI / 6), 190 + 140 * std::sin(i * PI / 6), 26,
                    Hsv(i * 30.0, 0.75, 0.95), Glyph::None);
        DrawPig(cr, 320, 190, 95, 1);
        break;
    }
}

void MakeStoryPages(Output& out)
{
    for (const Page& page : PAGES)
    {
        Canvas c(int(PAGE_W * PAGE_SCALE), int(PAGE_H * PAGE_SCALE));
        cairo_t* cr = c.cr();
        cairo_scale(cr, PAGE_SCALE, PAGE_SCALE);
        DrawPanel(cr, 0, 0, PAGE_W, PAGE_H, 34);
        DrawPagePicture(cr, page);
        if (page.picture == Picture::TheEnd)
            DrawFittedText(cr, page.line, PAGE_W / 2.0, 430, PAGE_W - 100, 60, TITLE, DARK);
        else
            DrawWrappedText(cr, page.line, 48, PICTURE_H + 46, PAGE_W - 96, 27, DARK);
        c.Save(out, "gfx/story/story" + std::to_string(page.level) + "_" + std::to_string(page.number) + ".png");
    }
}

// One triangle pointing right, at x, in the icon's unit.
void PathArrow(cairo_t* cr, double x, double r)
{
    PathPolygon(cr, {{x - r * 0.5, -r * 0.75}, {x + r * 0.6, 0}, {x - r * 0.5, r * 0.75}});
}

void FillIcon(cairo_t* cr, Rgb base, double r)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Darker(base, 0.6));
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke_preserve(cr);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

void MakeStoryButtons(Output& out)
{
    const Rgb GREEN{0.3, 0.72, 0.25}, ORANGE{0.95, 0.55, 0.2};
    {
        Canvas c(80, 80);
        DrawRoundButton(c.cr(), 39, 38, 36, GREEN, [&](cairo_t* cr, double r) {
            PathArrow(cr, 0.1 * r, r);
            FillIcon(cr, GREEN, r);
        });
        c.Save(out, "gfx/buttons/next.png");
    }
    Canvas c(80, 80);
    DrawRoundButton(c.cr(), 39, 38, 36, ORANGE, [&](cairo_t* cr, double r) {
        PathArrow(cr, -0.45 * r, r * 0.8);
        PathArrow(cr, 0.35 * r, r * 0.8);
        cairo_rectangle(cr, 0.75 * r, -0.6 * r, 0.22 * r, 1.2 * r);
        FillIcon(cr, ORANGE, r);
    });
    c.Save(out, "gfx/buttons/skip.png");
}

// The records panels are screen-sized, the large panel's face at x 152..872, y 34..734.
void DrawRecordPanel(cairo_t* cr, const char* title)
{
    DrawPanel(cr, 152, 34, 720, 700, 36);
    DrawFittedText(cr, title, 508, 104, 460, 48, TITLE, DARK);
}

void DrawSocket(cairo_t* cr, double cx, double cy, double w, double h, double radius)
{
    PathRoundedRect(cr, cx - w / 2, cy - h / 2, w, h, radius);
    SetColor(cr, BROWN, 0.14);
    cairo_fill_preserve(cr);
    const double dashes[] = {8, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    SetColor(cr, BROWN, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A line of a socket's caption, centred on the point of its baseline.
void Caption(cairo_t* cr, const std::string& text, double cx, double baseline)
{
    DrawOutlinedText(cr, text, cx, baseline, 20, {1, 0.95, 0.8}, DARK, 2);
}

// Labels on the lines of the values (tops at 158, 238, 318, 398; the badge from 472), named as play names
// them: a game's total score, a stage, and a stage's idea quality.
void MakeHighScoresPanel(Output& out)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    DrawRecordPanel(cr, "High scores");
    const char* LABELS[] = {"Best total score", "Best stage score", "Best combo", "Fastest stage", "Best stage idea"};
    const double TOPS[] = {158, 238, 318, 398, 472};
    for (int i = 0; i < 5; ++i)
    {
        PathRoundedRect(cr, 200, TOPS[i] - 14, 616, i == 4 ? 124 : 64, 18);
        SetColor(cr, BROWN, i % 2 ? 0.08 : 0.14);
        cairo_fill(cr);
        DrawOutlinedText(cr, LABELS[i], 222, TOPS[i] + (i == 4 ? 60 : 28), 30, LABEL, DARK, 2.5, Align::Left);
    }
    c.Save(out, "gfx/records/high_scores.png");
}

void MakeTrophiesPanel(Output& out)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    DrawRecordPanel(cr, "Trophies");
    struct Socket
    {
        double x, y;
        const char* lines[2];
    };
    const Socket SOCKETS[] = {
        {271, 226, {"500 000", "points"}},  {429, 226, {"1 000 000", "points"}}, {587, 226, {"A group", "of 6"}},
        {745, 226, {"A group", "of 7"}},    {350, 430, {"3 groups", "at once"}}, {508, 430, {"4 groups", "at once"}},
        {666, 430, {"Best combo", "of 8"}},
    };
    for (const Socket& s : SOCKETS)
    {
        DrawSocket(cr, s.x, s.y, 136, 136, 68);
        Caption(cr, s.lines[0], s.x, s.y + 96);
        Caption(cr, s.lines[1], s.x, s.y + 120);
    }
    c.Save(out, "gfx/records/trophies.png");
}

void MakeIdeasPanel(Output& out)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    DrawRecordPanel(cr, "Ideas");
    for (int level = 1; level <= NUM_LEVEL_SCENES; ++level)
    {
        const double x = 268 + (level - 1) % 5 * 120, y = (level <= 5 ? 238 : 428);
        DrawSocket(cr, x, y, 104, 104, 22);
        Caption(cr, "Level " + std::to_string(level), x, y + 82);
    }
    c.Save(out, "gfx/records/ideas.png");
}

// Each level's invention by its rating, a the best: the level's landmark, a light bulb as
// bright as the idea inside the picture's frame, the invention's name, and the rating with
// its place among the three (gold stars). The game looks the letter up in lower case.
void MakeIdeaPictures(Output& out)
{
    struct Rating
    {
        char letter;
        const char* word;
        double glow;
        Rgb color;
        int stars;
    };
    const Rating RATINGS[] = {{'a', "Idea A: the top mark!", 1.0, {1, 0.8, 0.2}, 3},
                              {'b', "Idea B: a good one", 0.6, {0.4, 0.7, 1}, 2},
                              {'c', "Idea C: a first try", 0.15, {0.6, 0.8, 0.5}, 1}};
    const double X = 26, Y = 22, W = 494, H = 234, R = 18;
    // The three ratings in one letter size, so none looks bigger than the top one.
    Canvas probe(8, 8);
    double size = 100;
    for (const Rating& r : RATINGS)
        size = std::min(size, FittedTextSize(probe.cr(), r.word, 470, 36));
    for (int level = 1; level <= NUM_LEVEL_SCENES; ++level)
        for (const Rating& r : RATINGS)
        {
            Canvas c(560, 420);
            cairo_t* cr = c.cr();
            DrawPanel(cr, 0, 0, 560, 420, 34);
            DrawFramedScene(cr, level - 1, X, Y, W, H, R);
            // The bulb's glow and rays stay inside the frame.
            cairo_save(cr);
            PathRoundedRect(cr, X + 2, Y + 2, W - 4, H - 4, R - 2);
            cairo_clip(cr);
            DrawBulb(cr, 436, 140, 120, r.glow);
            cairo_restore(cr);
            DrawFittedText(cr, SceneIdea(level - 1), 272, 282, 470, 28, {1, 0.95, 0.8}, DARK);
            DrawCentredText(cr, r.word, 272, 326, size, r.color, DARK);
            DrawRatingStars(cr, 272, 374, 13, r.stars, 3);
            c.Save(out, "gfx/ideas/idea" + std::to_string(level) + "_" + r.letter + ".png");
        }
}

// A round badge a rating: its colour, its bulb's glow and its letter.
void MakeIdeaButtons(Output& out)
{
    struct Rating
    {
        char letter;
        Rgb color;
        double glow;
    };
    const Rating RATINGS[] = {{'a', {1, 0.78, 0.2}, 1.0}, {'b', {0.4, 0.65, 1}, 0.6}, {'c', {0.55, 0.78, 0.45}, 0.2}};
    for (const Rating& r : RATINGS)
    {
        Canvas c(96, 96);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 48, 50, 44, 0, 2 * PI);
        SetColor(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
        cairo_arc(cr, 47, 47, 44, 0, 2 * PI);
        FillPattern(cr, cairo_pattern_create_radial(36, 30, 4, 47, 47, 46),
                    {{0, Lighter(r.color, 0.6)}, {1, Darker(r.color, 0.2)}}, true);
        SetColor(cr, Darker(r.color, 0.55));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        DrawBulb(cr, 42, 46, 60, r.glow);
        DrawOutlinedText(cr, std::string(1, char(r.letter - 'a' + 'A')), 72, 86, 30, {1, 1, 1}, DARK, 3);
        c.Save(out, std::string("gfx/records/idea_button_") + r.letter + ".png");
    }
}

void MakeIdeaTitle(Output& out)
{
    Canvas c(512, 96);
    // As tall as the other record windows' titles, clear of the panel's top frame.
    // One title over every rating: it names what the picture shows, not how good it is.
    DrawFittedText(c.cr(), "The pig's idea", 256, 48, 460, 48, TITLE, DARK);
    c.Save(out, "gfx/records/title_idea.png");
}

} // namespace

DATAGEN_RECIPE(MakeStoryPages);
DATAGEN_RECIPE(MakeStoryButtons);
DATAGEN_RECIPE(MakeHighScoresPanel);
DATAGEN_RECIPE(MakeTrophiesPanel);
DATAGEN_RECIPE(MakeIdeasPanel);
DATAGEN_RECIPE(MakeIdeaPictures);
DATAGEN_RECIPE(MakeIdeaButtons);
DATAGEN_RECIPE(MakeIdeaTitle);

} // namespace datagen
