// Test and headless controls of the engine: a fixed frame step, frame-by-frame
// driving, injected input through the same path real events take, and access
// to the last drawn frame. Only tests and tools include this.
#pragma once

#include <string>
#include <vector>

#include "platform/hge.h"

namespace EngineTesting
{
    // Every Timer_GetDelta returns this step and the loop never sleeps; 0 restores the real clock.
    void SetFixedStep(float seconds);
    // Runs the frame function n times (as System_Start would) without entering the loop.
    // Returns false when the frame function asked to stop or the window closed.
    bool RunFrames(int n);
    // Stops System_Start after this many more frames (0 = never).
    void StopAfterFrames(int n);

    // Injected input, delivered at the next frame's event pump. Positions in window pixels.
    void MouseMoveTo(float x, float y);
    void MouseButton(int hgeKey, bool down);  // HGEK_LBUTTON / HGEK_RBUTTON
    void MouseWheel(int notches);
    void Key(int hgeKey, bool down, int chr = 0);
    void Focus(bool gained);
    void CloseWindow();

    // The last presented frame, 0xAARRGGBB row by row, in window pixels.
    std::vector<DWORD> ReadFrame(int* width, int* height);
    DWORD ReadPixel(int x, int y);
    bool SaveFramePNG(const std::string& path);
}
