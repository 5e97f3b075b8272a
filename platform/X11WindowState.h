// What the X11 window manager holds of the window: whether it made it full screen. SDL
// follows only its own requests, not a window manager's full-screen key, and would leave the
// window at its old size in a corner of the screen.
#pragma once

#include <optional>

#include <SDL_events.h>

struct SDL_Window;

namespace X11WindowState
{
// Whether the message is the window manager changing the window's state.
bool IsStateChange(const SDL_SysWMmsg& message, SDL_Window* window);
// Whether the window manager holds the window full screen; nothing when it is no X11 window.
std::optional<bool> IsFullScreen(SDL_Window* window);
} // namespace X11WindowState
