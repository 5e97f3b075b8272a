// Bitmap font read from a description file:
//   [HGEFONT]                    (exactly, first line; a CR before the line feed is allowed)
//   Bitmap = name.png            (relative to the description's folder)
//   Char="A",x,y,w,h,pre,post    or  Char=41,x,y,w,h,pre,post  (hex code)
// A letter advances by (pre + w + post + tracking) times the scale and the
// proportion; a line is as wide as its letters without the last tracking.
// The line advance is the tallest glyph's height times the scale and the
// spacing. Right and centre aligned lines start at a whole pixel (rounded
// down); left aligned ones start at x as given. Vertical flags are ignored.
// Characters the font lacks are skipped.
#pragma once

#include <string>
#include <string_view>

#include "platform/hgesprite.h"

#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

class hgeFont
{
public:
    // Reads through Resource_LoadText and Texture_LoadEx; a missing or bad file leaves the font empty.
    hgeFont(const char* filename, bool mipmap = false);
    ~hgeFont();

    // Lines split at '\n'.
    void Render(float x, float y, int align, const char* string);
    void printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));

    void SetColor(DWORD col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { m_scale = scale; }
    void SetProportion(float prop) { m_proportion = prop; }
    void SetRotation(float rot) { m_rot = rot; }
    void SetTracking(float tracking) { m_tracking = tracking; }
    void SetSpacing(float spacing) { m_spacing = spacing; }

    DWORD GetColor() const { return m_col; }
    float GetZ() const { return m_z; }
    int GetBlendMode() const { return m_blend; }
    float GetScale() const { return m_scale; }
    float GetProportion() const { return m_proportion; }
    float GetRotation() const { return m_rot; }
    float GetTracking() const { return m_tracking; }
    float GetSpacing() const { return m_spacing; }
    // The font has letters (its description and bitmap loaded).
    bool IsLoaded() const { return m_texture != 0; }
    // The bitmap every letter is cut from; 0 when not loaded.
    HTEXTURE GetTexture() const { return m_texture; }
    // The picture the description names, as looked for; empty when it names none.
    const std::string& GetBitmapPath() const { return m_bitmapPath; }

    hgeSprite* GetSprite(char chr) const { return m_letters[(unsigned char)chr]; }
    float GetPreWidth(char chr) const { return m_pre[(unsigned char)chr]; }
    float GetPostWidth(char chr) const { return m_post[(unsigned char)chr]; }
    float GetHeight() const { return m_height; }
    // Width of the widest line (or of the first line only).
    float GetStringWidth(const char* string, bool multiline = true) const;

private:
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    void ReadLines(const char* filename, std::string_view lines, bool mipmap);
    void AddGlyph(unsigned char chr, float x, float y, float w, float h, float pre, float post);
    // Width of the line starting here, up to its line break.
    float LineWidth(const char* line) const;

    HGE* m_hge;
    HTEXTURE m_texture; // owned
    std::string m_bitmapPath;
    hgeSprite* m_letters[256];
    float m_pre[256];
    float m_post[256];
    float m_height;
    float m_scale;
    float m_proportion;
    float m_rot;
    float m_tracking;
    float m_spacing;
    DWORD m_col;
    float m_z;
    int m_blend;
};
