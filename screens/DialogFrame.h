// The frame the dialog windows share: a dimmer over the whole design screen,
// pictures centred on the screen, the panel first, and lines of figures.
#pragma once

#include <string>

class StaticSpriteObj;
class TextDisplayer;
struct Vector2;
class Wnd;

// The "config.cfg" dimmer stretched over the design screen from (0, 0), at depth 0; added to the window.
StaticSpriteObj* AddDimmer(Wnd& wnd);
// A picture centred on the design screen at the depth and scale; added to the window.
StaticSpriteObj* AddCentredPicture(Wnd& wnd, const std::string& path, float z, float scale = 1.0f);
// A line of text in the score font ending at pos, its top there, at the depth; added to the window.
TextDisplayer* AddText(Wnd& wnd, const Vector2& pos, float z, const std::string& text);
