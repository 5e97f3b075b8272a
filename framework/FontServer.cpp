/*
 * Keeps the fonts in a vector whose index is the id handed out, so fonts are only ever appended.
 * AddFont refuses a font that could not draw, and drawing and measuring reach theirs through the
 * id check in GetFont. A font is shared by its users, so PrintText sets colour and scale for one
 * call and resets them after it.
 */
#include "framework/FontServer.h"

#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/SpritesServer.h"
#include "platform/hgefont.h"

FontServer::FontServer() = default;

// Defined here because unique_ptr needs the complete hgeFont to delete it, and the header only
// declares that class.
FontServer::~FontServer() = default;

namespace
{
bool HasLetters(const hgeFont& font)
{
    // An int counter can reach 256 and end the loop; an 8-bit one would wrap.
    for (int c = 0; c < 256; ++c)
        if (font.GetSprite(static_cast<char>(c)))
            return true;
    return false;
}

// What keeps the font from drawing: empty when nothing does.
std::string FontProblem(const hgeFont& font)
{
    if (!font.IsLoaded() && !font.GetBitmapPath().empty())
        return "its picture '" + font.GetBitmapPath() + "' is missing or broken";
    if (!font.IsLoaded())
        return "its description is missing, empty or of another format";
    if (!HasLetters(font))
        return "it holds no letter";
    return std::string();
}
} // namespace

int FontServer::AddFont(const char* fileName)
{
    // The file server makes it, so packages serve its description and picture too.
    std::unique_ptr<hgeFont> font = g_fileServer->LoadFont(fileName);
    // An empty font would draw every score and banner as nothing; the log tells more.
    const std::string problem = FontProblem(*font);
    // Throws before the font is stored, so a refused one uses up no id.
    if (!problem.empty())
        throw FormattedException("%s: the font cannot be used: %s", fileName, problem.c_str());
    m_fonts.push_back(std::move(font));
    return int(m_fonts.size()) - 1;
}

void FontServer::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    for (const auto& font : m_fonts)
        pictures.push_back(font->GetTexture());
}

hgeFont* FontServer::GetFont(int fontId) const
{
    if (fontId < 0 || fontId >= int(m_fonts.size()))
        throw std::out_of_range("FontServer::GetFont(): fontId invalid");
    return m_fonts[fontId].get();
}

void FontServer::PrintText(int fontId, const char* text, int align, const Vector2& pos, float scale, float alpha)
{
    hgeFont* font = GetFont(fontId);
    const DWORD color = font->GetColor();
    font->SetColor(ColorWithAlpha(color, alpha));
    font->SetScale(scale);
    Vector2 point = pos;
    // Moves the text up by half its scaled height: a height of 40 at scale 0.5 gives 10.
    if (align & HGETEXT_MIDDLE)
        point.y -= font->GetHeight() * 0.5f * scale;
    font->Render(point.x, point.y, align, text);
    font->SetColor(color);
    // The scale goes back to 1, not to an earlier value as the colour does.
    font->SetScale(1.0f);
}

Vector2 FontServer::GetTextSize(int fontId, const char* text) const
{
    const hgeFont* font = GetFont(fontId);
    return Vector2(font->GetStringWidth(text, false), font->GetHeight());
}
