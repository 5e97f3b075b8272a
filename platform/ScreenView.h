// Where the engine's screen - the size the game draws in and reads the mouse
// in - lands in the window: uniformly scaled to the largest size that fits,
// centred, with black bars on the sides left over. Drawing goes through it one
// way, mouse positions the other, so the pointer stays on what is drawn.
#pragma once

#include <SDL_rect.h>

struct ScreenView
{
    int width = 0; // the screen; 0: the window itself, unscaled
    int height = 0;
    SDL_Rect place{0, 0, 0, 0}; // the screen's picture in window pixels
    float scale = 1.0f;

    // The view of a screen of that size in a window of that size.
    static ScreenView Fit(int screenWidth, int screenHeight, int windowWidth, int windowHeight);
    // Where a screen of that size lands in such a window, whatever their sizes.
    static SDL_Rect Letterbox(int screenWidth, int screenHeight, int windowWidth, int windowHeight);
    // The largest size of the aspect of width x height within maxWidth x maxHeight, never larger than itself.
    static SDL_Point ShrinkToFit(int width, int height, int maxWidth, int maxHeight);

    bool IsIdentity() const { return width <= 0 || height <= 0; }
    // A window pixel as a screen position, and back.
    float ToScreenX(float windowX) const { return IsIdentity() ? windowX : (windowX - float(place.x)) / scale; }
    float ToScreenY(float windowY) const { return IsIdentity() ? windowY : (windowY - float(place.y)) / scale; }
    float ToWindowX(float screenX) const { return IsIdentity() ? screenX : float(place.x) + screenX * scale; }
    float ToWindowY(float screenY) const { return IsIdentity() ? screenY : float(place.y) + screenY * scale; }
    // A distance in window pixels as one on the screen.
    float ToScreenLength(float windowLength) const { return IsIdentity() ? windowLength : windowLength / scale; }
};
