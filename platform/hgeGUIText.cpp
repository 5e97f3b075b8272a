/*
 * Keeps one line of text in a fixed buffer and draws it through the caller's font. SetText and
 * printf only fill the buffer; Render derives the anchor from the rectangle on each draw.
 */
#include "platform/hgeguictrls.h"

#include <cstdarg>
#include <cstdio>

#include "platform/hgefont.h"

hgeGUIText::hgeGUIText(int _id, float x, float y, float w, float h, hgeFont* fnt) : m_font(fnt)
{
    id = _id;
    bStatic = true;
    rect.Set(x, y, x + w, y + h);
}

void hgeGUIText::SetText(const char* text)
{
    // A null text empties the line, and the "%s" keeps percent signs in the text literal.
    std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
}

void hgeGUIText::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_text, sizeof m_text, format, args);
    va_end(args);
}

void hgeGUIText::Render()
{
    if (!m_font)
        return;
    float x = rect.x1;
    if ((m_align & HGETEXT_HORZMASK) == HGETEXT_RIGHT)
        x = rect.x2;
    else if ((m_align & HGETEXT_HORZMASK) == HGETEXT_CENTER)
        x = (rect.x1 + rect.x2) * 0.5f;
    // Centres the scaled line height: a rectangle from y 100 to 140 and a scaled height of 20 give
    // 110.
    const float y = rect.y1 + (rect.y2 - rect.y1 - m_font->GetHeight() * m_font->GetScale()) * 0.5f;
    m_font->SetColor(color);
    m_font->Render(x, y, m_align, m_text);
}
