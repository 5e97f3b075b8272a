// The three bitmap fonts: DejaVu Sans Bold with a dark outline, one glyph cell
// per character of Windows-1252 (ASCII plus the accented letters and the
// typographic marks such as the ellipsis), packed row by row, with the
// description text the game's font loader reads. The combo banners write a
// combo step as "3q", so the combo font draws a multiplication sign for "q".
#include "generator/Draw.h"
#include "generator/Recipe.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace datagen
{

namespace
{

struct FontStyle
{
    const char* name; // file name without extension, in "fonts/"
    double size;      // em size in pixels
    double outline;   // outline width in pixels
    Rgb top, bottom;  // fill gradient
    int textureWidth;
    unsigned glyphForQ; // the character drawn for "q", 0 for the letter itself
};

const unsigned MULTIPLICATION_SIGN = 0xD7;

const FontStyle FONTS[] = {
    {"font", 28, 2.5, {1, 1, 1}, {1, 0.93, 0.7}, 512, 0},
    {"font_combo", 40, 3.5, {1, 1, 0.92}, {1, 0.82, 0.45}, 1024, MULTIPLICATION_SIGN},
    {"font_big", 64, 5, {1, 1, 0.95}, {1, 0.86, 0.5}, 1024, 0},
};

// Unicode of the Windows-1252 codes 0x80..0x9F; 0 where the code page has no character.
const unsigned CP1252_HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

unsigned CodeToUnicode(int code)
{
    if (code < 0x80)
        return unsigned(code);
    if (code < 0xA0)
        return CP1252_HIGH[code - 0x80];
    return code == 0xA0 ? 0x20 : unsigned(code); // a no-break space draws as a space
}

std::string Utf8(unsigned u)
{
    std::string s;
    if (u < 0x80)
    {
        s += char(u);
    }
    else if (u < 0x800)
    {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    }
    else
    {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
    return s;
}

struct GlyphCell
{
    int code, x, y, w, h, pre, post;
    double originX; // pen position inside the cell
    std::string text;
};

// Letters and digits are written quoted for readability, everything else by its hex code.
std::string CharKey(int code)
{
    if (std::isalnum(code) && code < 0x80)
        return std::string("\"") + char(code) + "\"";
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", code);
    return hex;
}

void MakeFont(Output& out, const FontStyle& style)
{
    Canvas probe(8, 8);
    cairo_t* pcr = probe.cr();
    SelectGameFont(pcr, style.size);
    cairo_font_extents_t fext;
    cairo_font_extents(pcr, &fext);
    int pad = int(std::ceil(style.outline)) + 1;
    int cellH = int(std::ceil(fext.ascent + fext.descent)) + 2 * pad;
    int baseline = pad + int(std::ceil(fext.ascent));

    std::vector<GlyphCell> cells;
    int x = 0, y = 0;
    for (int code = 32; code < 256; ++code)
    {
        unsigned u = code == 'q' && style.glyphForQ ? style.glyphForQ : CodeToUnicode(code);
        if (u == 0 || code == 127)
            continue;
        GlyphCell c;
        c.code = code;
        c.text = Utf8(u);
        cairo_text_extents_t ext;
        cairo_text_extents(pcr, c.text.c_str(), &ext);
        int bearing = int(std::floor(ext.x_bearing));
        int inkW = u == 0x20 ? 0 : int(std::ceil(ext.x_bearing + ext.width)) - bearing;
        c.w = inkW + 2 * pad;
        c.h = cellH;
        c.pre = bearing - pad;
        // The outline widens every glyph, so the advance grows with it.
        int advance = int(std::lround(ext.x_advance + style.outline));
        c.post = advance - c.pre - c.w;
        c.originX = pad - bearing;
        if (x + c.w > style.textureWidth)
        {
            x = 0;
            y += cellH;
        }
        c.x = x;
        c.y = y;
        x += c.w;
        cells.push_back(c);
    }
    int height = y + cellH;

    Canvas atlas(style.textureWidth, height);
    cairo_t* cr = atlas.cr();
    SelectGameFont(cr, style.size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const GlyphCell& c : cells)
    {
        double bx = c.x + c.originX, by = c.y + baseline;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_text_path(cr, c.text.c_str());
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_source_rgba(cr, 0.16, 0.08, 0.05, 1);
        cairo_stroke_preserve(cr);
        SetGradient(cr, cairo_pattern_create_linear(0, by - fext.ascent * 0.8, 0, by),
                    {{0, style.top}, {1, style.bottom}});
        cairo_fill(cr);
    }
    std::string base = std::string("fonts/") + style.name;
    atlas.Save(out, base + ".png");

    std::ostringstream text;
    text << "[HGEFONT]\n\nBitmap=" << style.name << ".png\n\n";
    for (const GlyphCell& c : cells)
        text << "Char=" << CharKey(c.code) << "," << c.x << "," << c.y << "," << c.w << "," << c.h << "," << c.pre
             << "," << c.post << "\n";
    std::string path = out.Claim(base + ".fnt");
    std::ofstream file(path, std::ios::binary);
    file << text.str();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void MakeFonts(Output& out)
{
    for (const FontStyle& style : FONTS)
        MakeFont(out, style);
}

} // namespace

DATAGEN_RECIPE(MakeFonts);

} // namespace datagen
