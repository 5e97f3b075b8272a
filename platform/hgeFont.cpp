/*
 * Loads a bitmap font from a text description and draws strings with it, one sprite per described
 * character. The constructor gets the text through the engine, checks its first line and hands the
 * rest to ReadLines, which loads the picture and fills the letter slots through AddGlyph. The
 * picture has to be named before the characters cut from it. Render and GetStringWidth share
 * LineWidth, and characters without a letter are skipped in both. When loading fails the slots
 * stay null, so the font draws nothing and measures 0.
 */
#include "platform/hgefont.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
const char FONT_HEADER[] = "[HGEFONT]";

// Resource_LoadText hands over an array made with new[], so the default deleter's plain delete
// would be the wrong match.
struct TextDeleter
{
    void operator()(char* text) const { delete[] text; }
};

std::string_view TrimRight(std::string_view s)
{
    // The '\r' goes too, so files with Windows line ends give clean values.
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// The value of "Key = value" when the line holds that key, else nothing.
bool KeyValue(std::string_view line, std::string_view key, std::string_view* value)
{
    line = TrimLeft(line);
    if (line.substr(0, key.size()) != key)
        return false;
    // Requiring '=' right after the key and blanks keeps a longer key with the same beginning from
    // matching. The value is a view into the line and lasts only as long as the loaded text.
    line = TrimLeft(line.substr(key.size()));
    if (line.empty() || line.front() != '=')
        return false;
    *value = TrimLeft(TrimRight(line.substr(1)));
    return true;
}

// The folder part of a name, up to its last '\\' or else its last '/'.
std::string FolderOf(const char* filename)
{
    const char* cut = std::strrchr(filename, '\\');
    if (!cut)
        cut = std::strrchr(filename, '/');
    // The separator is kept so a bitmap name can be appended directly: "fonts/a.fnt" gives
    // "fonts/", and a bare name gives an empty folder.
    return cut ? std::string(filename, size_t(cut - filename + 1)) : std::string();
}

struct Glyph
{
    unsigned char chr = 0;
    int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

// "A",x,y,w,h,pre,post or 41,x,y,w,h,pre,post; pre and post may be left out.
bool ParseGlyph(std::string_view value, Glyph* glyph)
{
    std::string rest;
    // The quotes are checked by position, so a quote or a comma can itself be the character.
    if (value.size() >= 3 && value[0] == '"' && value[2] == '"')
    {
        glyph->chr = static_cast<unsigned char>(value[1]);
        rest = std::string(value.substr(3));
    }
    else
    {
        const std::string text(value);
        char* end = nullptr;
        // Unquoted codes are hexadecimal: 41 is 65, the letter A. Parsing stops at the comma, and
        // the numbers are read from there.
        const unsigned long code = std::strtoul(text.c_str(), &end, 16);
        if (end == text.c_str() || code > 255)
            return false;
        glyph->chr = static_cast<unsigned char>(code);
        rest = end;
    }
    const int read = std::sscanf(rest.c_str(), " , %d , %d , %d , %d , %d , %d", &glyph->x, &glyph->y, &glyph->w,
                                 &glyph->h, &glyph->pre, &glyph->post);
    // Four numbers are enough; pre and post then keep their zeros from Glyph.
    return read >= 4;
}
} // namespace

hgeFont::hgeFont(const char* filename, bool mipmap)
    : m_hge(hgeCreate(HGE_VERSION)), m_texture(0), m_height(0.0f), m_scale(1.0f), m_proportion(1.0f), m_rot(0.0f),
      m_tracking(0.0f), m_spacing(1.0f), m_col(0xFFFFFFFF), m_z(0.5f), m_blend(BLEND_DEFAULT)
{
    // Must come before the early returns below, since the destructor and the drawing code look at
    // every slot.
    for (int i = 0; i < 256; ++i)
    {
        m_letters[i] = nullptr;
        m_pre[i] = m_post[i] = 0.0f;
    }
    char* raw = nullptr;
    m_hge->Resource_LoadText(filename, &raw);
    std::unique_ptr<char, TextDeleter> text(raw);
    if (!text)
        return;
    std::string_view rest(text.get());
    const size_t firstEnd = rest.find('\n');
    std::string_view first = rest.substr(0, firstEnd);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    if (first != FONT_HEADER)
    {
        m_hge->System_Log("Font %s has incorrect format.", filename);
        return;
    }
    rest = firstEnd == std::string_view::npos ? std::string_view() : rest.substr(firstEnd + 1);
    ReadLines(filename, rest, mipmap);
}

void hgeFont::ReadLines(const char* filename, std::string_view lines, bool mipmap)
{
    while (!lines.empty())
    {
        const size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        std::string_view value;
        if (KeyValue(line, "Bitmap", &value))
        {
            m_bitmapPath = FolderOf(filename) + std::string(value);
            m_texture = m_hge->Texture_LoadEx(m_bitmapPath.c_str(), mipmap);
            // Without a picture no letter can be made, so the rest of the file is not read.
            if (!m_texture)
                return;
            continue;
        }
        Glyph glyph;
        if (m_texture && KeyValue(line, "Char", &value) && ParseGlyph(value, &glyph))
            AddGlyph(glyph.chr, float(glyph.x), float(glyph.y), float(glyph.w), float(glyph.h), float(glyph.pre),
                     float(glyph.post));
    }
}

void hgeFont::AddGlyph(unsigned char chr, float x, float y, float w, float h, float pre, float post)
{
    // A character described twice keeps its last description; deleting an empty slot does nothing.
    delete m_letters[chr];
    m_letters[chr] = new hgeSprite(m_texture, x, y, w, h);
    m_letters[chr]->SetColor(m_col);
    m_pre[chr] = pre;
    m_post[chr] = post;
    // The tallest letter sets the line height for the whole font.
    if (h > m_height)
        m_height = h;
}

hgeFont::~hgeFont()
{
    for (hgeSprite* letter : m_letters)
        delete letter;
    if (m_texture)
        m_hge->Texture_Free(m_texture);
    // Comes last because freeing the texture still needs the engine reference taken in the
    // constructor.
    m_hge->Release();
}

float hgeFont::LineWidth(const char* line) const
{
    float width = 0.0f;
    int letters = 0;
    for (const char* p = line; *p && *p != '\n'; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!m_letters[c])
            continue;
        width += m_pre[c] + m_letters[c]->GetWidth() + m_post[c];
        ++letters;
    }
    // Tracking counts only between letters: three letters of width 10 with tracking 2 give 30 + 2
    // * 2 = 34, before scaling.
    if (letters > 1)
        width += m_tracking * float(letters - 1);
    return width * m_scale * m_proportion;
}

void hgeFont::Render(float x, float y, int align, const char* string)
{
    if (!string)
        return;
    const float c = std::cos(m_rot), s = std::sin(m_rot);
    const float hscale = m_scale * m_proportion;
    float lineY = 0.0f;
    // lineX and lineY are offsets from (x, y) before rotation; turning them with c and s swings
    // the whole block of lines around that point.
    for (const char* line = string; line;)
    {
        float lineX = 0.0f;
        switch (align & HGETEXT_HORZMASK)
        {
        case HGETEXT_RIGHT:
            lineX = std::floor(x - LineWidth(line)) - x;
            break;
        case HGETEXT_CENTER:
            // Flooring puts the unrotated line start on a whole pixel: x 100 and width 35 give
            // 82.5, so the line starts at 82 and lineX is -18.
            lineX = std::floor(x - LineWidth(line) * 0.5f) - x;
            break;
        default:
            break;
        }
        const char* p = line;
        for (; *p && *p != '\n'; ++p)
        {
            const unsigned char ch = static_cast<unsigned char>(*p);
            hgeSprite* letter = m_letters[ch];
            if (!letter)
                continue;
            lineX += m_pre[ch] * hscale;
            letter->RenderEx(x + lineX * c - lineY * s, y + lineX * s + lineY * c, m_rot, hscale, m_scale);
            // The tracking added after the last letter moves only the pen, so the drawn line still
            // fits LineWidth.
            lineX += (letter->GetWidth() + m_post[ch] + m_tracking) * hscale;
        }
        // Null ends the loop; text ending in a line break gets one more, empty pass.
        line = *p == '\n' ? p + 1 : nullptr;
        lineY += m_height * m_scale * m_spacing;
    }
}

void hgeFont::printf(float x, float y, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, hence the copy, which leaves
    // args fresh for the second pass; a negative length means a formatting error and nothing is
    // drawn.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length >= 0)
    {
        std::vector<char> text(size_t(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        Render(x, y, align, text.data());
    }
    va_end(args);
}

void hgeFont::SetColor(DWORD col)
{
    // Each letter sprite holds its own colour; the stored one is what AddGlyph gives to new
    // letters.
    m_col = col;
    for (hgeSprite* letter : m_letters)
        if (letter)
            letter->SetColor(col);
}

void hgeFont::SetZ(float z)
{
    m_z = z;
    for (hgeSprite* letter : m_letters)
        if (letter)
            letter->SetZ(z);
}

void hgeFont::SetBlendMode(int blend)
{
    m_blend = blend;
    for (hgeSprite* letter : m_letters)
        if (letter)
            letter->SetBlendMode(blend);
}

float hgeFont::GetStringWidth(const char* string, bool multiline) const
{
    if (!string)
        return 0.0f;
    float widest = 0.0f;
    for (const char* line = string; line;)
    {
        const float width = LineWidth(line);
        if (width > widest)
            widest = width;
        const char* end = std::strchr(line, '\n');
        // Without multiline only the text before the first line break is measured.
        line = (multiline && end) ? end + 1 : nullptr;
    }
    return widest;
}
