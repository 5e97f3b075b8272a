// The game's bitmap fonts under int ids given in load order, and text drawing
// with one font at a position, alignment, scale and alpha.
#pragma once

#include <memory>
#include <vector>

#include "framework/Vector2.h"
#include "platform/hge.h"

class hgeFont;

class FontServer
{
public:
    FontServer();
    ~FontServer();

    // Loads a font description (path in the data folder) and returns its id; a missing or
    // broken description, or one whose picture is missing or holds no letter, throws naming it.
    int AddFont(const char* fileName);
    // The font of the id; a bad id throws.
    hgeFont* GetFont(int fontId) const;
    // Draws text; align takes HGETEXT_LEFT/RIGHT/CENTER, plus HGETEXT_MIDDLE to
    // centre the text vertically on the position. alpha (0..1) replaces the font's own.
    void PrintText(int fontId, const char* text, int align, const Vector2& pos, float scale, float alpha);
    // (width of the first line, font height), unscaled.
    Vector2 GetTextSize(int fontId, const char* text) const;
    // Adds the bitmap of every font.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const;

private:
    std::vector<std::unique_ptr<hgeFont>> m_fonts; // index = font id
};
