#pragma once

// A line of text on a screen, right-aligned at its position in the score font:
// the level number of the in-game screen and the figures of the statistics windows.

#include "framework/Obj.h"

#include <string>

class TextDisplayer : public Obj
{
public:
    // Empty, at the displays' depth.
    TextDisplayer();

    // Replaces the shown text.
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }

    // The text ends at the position, with the object's scale and alpha.
    void Render() override;
    // The score font's bitmap.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

private:
    std::string m_text;
};

// The depth of every head-up display.
const float DISPLAYER_Z = 12.0f;

// Draws a text as the displays do: score font, right-aligned at the object's position.
void RenderDisplayText(const Obj& obj, const char* text);
