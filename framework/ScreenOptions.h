// Windowed or full screen, and the screen size and scale of the chosen mode.
// Only the flag lives here; the engine's mode switch is made by the game logic.
#pragma once

#include "framework/Vector2.h"

class EngineConfig;

class ScreenOptions
{
public:
    // Starts from "FullScreenByDefault".
    explicit ScreenOptions(const EngineConfig* engineConfig);

    bool IsFullScreen() const { return m_isFullScreen; }
    void SetFullScreen(bool fullScreen) { m_isFullScreen = fullScreen; }
    // Back to "FullScreenByDefault".
    void ResetFullScreen();

    // Desktop size in full screen, "ScreenSize" in a window.
    const Vector2& GetScreenSize() const;
    // Screen size over design size per axis, and its inverse (window pixels to design).
    const Vector2& GetScale() const;
    const Vector2& GetInvScale() const;
    float GetAspect() const;

private:
    bool m_isFullScreen;
    const EngineConfig* m_engineConfig;
};
