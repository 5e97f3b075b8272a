// The engine's ready-made GUI controls: a line of text in a rectangle.
#pragma once

#include "platform/hgegui.h"

class hgeFont;

// A static text: one line of a font, left, right or centre aligned in its
// rectangle (HGETEXT_LEFT, HGETEXT_RIGHT, HGETEXT_CENTER) and centred in its
// height, drawn in the control's colour.
class hgeGUIText : public hgeGUIObject
{
public:
    static constexpr int MAX_TEXT = 255;

    // The rectangle from (x, y), w wide and h high; the font is the caller's. Empty text, left aligned.
    hgeGUIText(int id, float x, float y, float w, float h, hgeFont* fnt);

    void SetMode(int align) { m_align = align; }
    // Text beyond MAX_TEXT characters is cut.
    void SetText(const char* text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetText() const { return m_text; }

    void Render() override;

private:
    hgeFont* m_font;
    int m_align = 0;
    char m_text[MAX_TEXT + 1] = {};
};
