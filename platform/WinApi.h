// The few Windows calls the game makes, done the Linux way, so game code keeps
// their names: the desktop size, a blocking message box, sleeping and a
// millisecond clock.
#pragma once

#include "platform/hge.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u

// The primary desktop's width (SM_CXSCREEN) or height (SM_CYSCREEN) in pixels; 0 for other indices.
int GetSystemMetrics(int index);
// Shows the text in a modal box and also writes "caption: text" to standard
// error, so a run without a display still tells what happened. Owner is ignored.
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type);
// Sleeps that many milliseconds.
void Sleep(DWORD ms);
// Milliseconds since an arbitrary start.
DWORD timeGetTime();
