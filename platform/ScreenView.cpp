/*
 * Works out how a screen of one size is scaled and centred in a window of another, and how large a
 * window may be within given bounds.
 */
#include "platform/ScreenView.h"

#include <algorithm>
#include <cmath>

ScreenView ScreenView::Fit(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    ScreenView view;
    // A bad size or an exact match returns the default view, whose width of 0 makes IsIdentity
    // true.
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0 ||
        (screenWidth == windowWidth && screenHeight == windowHeight))
        return view;
    view.width = screenWidth;
    view.height = screenHeight;
    view.scale = std::min(float(windowWidth) / float(screenWidth), float(windowHeight) / float(screenHeight));
    view.place = Letterbox(screenWidth, screenHeight, windowWidth, windowHeight);
    return view;
}

SDL_Rect ScreenView::Letterbox(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    const float scale = std::min(float(windowWidth) / float(screenWidth), float(windowHeight) / float(screenHeight));
    // 800x600 in 1920x1080: scale min(2.4, 1.8) = 1.8, so 1440x1080 at x 240, y 0. The min stops
    // rounding from passing the window's edge.
    const int w = std::min(windowWidth, int(std::lround(float(screenWidth) * scale)));
    const int h = std::min(windowHeight, int(std::lround(float(screenHeight) * scale)));
    return SDL_Rect{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

SDL_Point ScreenView::ShrinkToFit(int width, int height, int maxWidth, int maxHeight)
{
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight))
        return SDL_Point{width, height};
    // 800x600 within 700x700 gives scale 0.875, so 700x525.
    const double scale = std::min(double(maxWidth) / width, double(maxHeight) / height);
    return SDL_Point{std::max(1, int(std::floor(width * scale))), std::max(1, int(std::floor(height * scale)))};
}
