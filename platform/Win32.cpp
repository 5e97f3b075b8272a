#include "platform/Win32.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/MessageBoxProcess.h"
#include "platform/SdlEngine.h"

namespace
{
bool EnsureVideo()
{
    return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SDL's dummy video driver, in use or asked for: nobody could click a box away, and SDL
// would still find the desktop's own box through DISPLAY and wait for it.
bool IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && SDL_strcasecmp(driver, "dummy") == 0;
}

int g_cursorCount = 0;
const int CURSOR_COUNT_LIMIT = 1000000;
} // namespace

int GetSystemMetrics(int index)
{
    SDL_DisplayMode mode;
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

DWORD timeGetTime()
{
    return DWORD(SDL_GetTicks64());
}

void Sleep(DWORD milliseconds)
{
    // A test driving the loop with a fixed step wants no real time to pass.
    if (!SdlEngine::IsFixedStepActive())
        SDL_Delay(milliseconds);
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type)
{
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    if (IsHeadless())
        return IDOK;
    MessageBoxProcess::Show((type & MB_ICONERROR) != 0, caption ? caption : "", text ? text : "");
    return IDOK;
}

int ShowCursor(BOOL show)
{
    // The game hides once per frame for ever; a bound keeps the count from overflowing.
    const int next = g_cursorCount + (show ? 1 : -1);
    g_cursorCount = std::clamp(next, -CURSOR_COUNT_LIMIT, CURSOR_COUNT_LIMIT);
    return next;
}
