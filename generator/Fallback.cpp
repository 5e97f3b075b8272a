/*
 * Builds a placeholder from nothing but a request's path, size and description. The path's
 * extension picks sound or picture. For a picture, the description is searched for quoted words, a
 * colour and the words "button" or "panel", and these choose the shape drawn on a fresh canvas,
 * which is then saved under the requested path. No state is kept between requests.
 */
#include "generator/Fallback.h"

#include "generator/AssetList.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <algorithm>
#include <cctype>

namespace datagen
{

namespace
{

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool Mentions(const std::string& text, const char* word)
{
    return Lower(text).find(word) != std::string::npos;
}

// The first text in double quotes, which the lists use for the words a picture shows.
std::string QuotedWords(const std::string& what)
{
    // For `say "Go" now`, open is 4 and close is 7, so substr(5, 2) gives Go. A missing or
    // unclosed quote gives an empty string.
    size_t open = what.find('"');
    size_t close = open == std::string::npos ? open : what.find('"', open + 1);
    return close == std::string::npos ? "" : what.substr(open + 1, close - open - 1);
}

// The first colour word of the description, else a warm gold.
Rgb NamedColor(const std::string& what)
{
    struct Named
    {
        const char* word;
        Rgb rgb;
    };
    const Named COLORS[] = {{"green", {0.3, 0.72, 0.25}}, {"red", {0.9, 0.3, 0.25}},    {"blue", {0.25, 0.5, 0.9}},
                            {"yellow", {1.0, 0.85, 0.2}}, {"orange", {1.0, 0.6, 0.15}}, {"purple", {0.65, 0.35, 0.9}},
                            {"pink", {1.0, 0.5, 0.72}},   {"grey", {0.6, 0.6, 0.62}},   {"gold", {1.0, 0.78, 0.2}}};
    size_t best = std::string::npos;
    Rgb found{1.0, 0.8, 0.3};
    std::string lower = Lower(what);
    for (const Named& c : COLORS)
    {
        size_t at = lower.find(c.word);
        // The earliest word in the text wins, not the first in the table: "blue on green" gives
        // blue. An absent word yields npos, the largest size_t, so it never passes this test.
        if (at < best)
        {
            best = at;
            found = c.rgb;
        }
    }
    return found;
}

void DrawStandIn(cairo_t* cr, int w, int h, const AssetRequest& r)
{
    std::string words = QuotedWords(r.what);
    Rgb color = NamedColor(r.what);
    Rgb outline = Darker(color, 0.7);
    double m = std::min(w, h);
    // Tested first, so a description naming both a button and a panel becomes a button.
    if (Mentions(r.what, "button"))
    {
        DrawRoundButtonWord(cr, w / 2.0 - m * 0.01, h / 2.0 - m * 0.02, m * 0.45, color, words.empty() ? "?" : words);
        return;
    }
    // Without quoted words the whole description is printed instead, in a lower box.
    if (Mentions(r.what, "panel") || words.empty())
    {
        DrawPanel(cr, 0, 0, w, h, m * 0.15);
        DrawFittedText(cr, words.empty() ? r.what : words, w / 2.0, h / 2.0, w * 0.8, h * (words.empty() ? 0.2 : 0.4),
                       words.empty() ? Rgb{1, 0.9, 0.5} : color, words.empty() ? Rgb{0.35, 0.2, 0.1} : outline);
        return;
    }
    // A caption: the words in big outlined letters with a soft glow behind them.
    SetGradient(cr, cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, std::max(w, h) / 2.0),
                {{0, {1, 1, 0.85}, 0.55}, {1, {1, 1, 0.85}, 0}});
    cairo_paint(cr);
    DrawFittedText(cr, words, w / 2.0, h / 2.0, w * 0.9, h * 0.6, color, outline);
}

} // namespace

void MakeStandIn(Output& out, const AssetRequest& request)
{
    const std::string& p = request.path;
    std::string ext = p.size() > 4 ? p.substr(p.size() - 4) : "";
    if (ext == ".ogg")
    {
        WriteOgg(out, p, SoftPop(600, 0.12), 0.3);
        return;
    }
    // A zero width or height becomes 128 independently of the other.
    int w = request.width ? request.width : 128, h = request.height ? request.height : 128;
    Canvas canvas(w, h);
    DrawStandIn(canvas.cr(), w, h, request);
    canvas.Save(out, p);
}

} // namespace datagen
