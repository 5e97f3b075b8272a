/*
 * Maps a few Windows-style calls straight onto SDL, with no state of its own between calls.
 */
#include "platform/WinApi.h"

#include <SDL.h>

#include <cstdio>

int GetSystemMetrics(int index)
{
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    // The engine may not have started video yet; SDL counts the subsystem's users.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    SDL_DisplayMode mode;
    const int value = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? (index == SM_CXSCREEN ? mode.w : mode.h) : 0;
    // Pairs with the init above whether or not the query worked, so video the engine already runs
    // stays up and video started only for this call closes again.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return value;
}

int MessageBoxA(void*, const char* text, const char* caption, unsigned type)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
    return 1;  // IDOK
}

void Sleep(DWORD ms)
{
    SDL_Delay(ms);
}

DWORD timeGetTime()
{
    return SDL_GetTicks();
}
