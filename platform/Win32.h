// The few Windows calls the game makes outside the engine, mapped to their
// Linux counterparts so the game code reads as written for Windows.
#pragma once

#include "platform/hge.h"

typedef int BOOL;
typedef unsigned int UINT;
typedef void* HWND;

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define IDOK 1

// The primary desktop's width (SM_CXSCREEN) or height (SM_CYSCREEN); 0 for other indices.
int GetSystemMetrics(int index);
// Milliseconds since the program started.
DWORD timeGetTime();
// Waits this many milliseconds; returns at once while a test runs the engine on a fixed step.
void Sleep(DWORD milliseconds);
// Shows the text in a message box and on standard error (so headless runs show it too; on
// SDL's dummy video driver only there, as no one could close the box); returns IDOK. The box
// goes with the game, and SIGTERM, SIGINT or SIGHUP closes it at once: the caller goes on
// to end the game.
int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);
// Keeps the Windows display count and returns it; the engine hides the system
// cursor over its window whatever the count says, so the game's own cursor is the only one.
int ShowCursor(BOOL show);
