// Test and headless controls of the engine: a fixed frame step, frame-by-frame
// driving, injected input through the same path real events take, and access
// to the last drawn frame. Only tests and tools include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/hge.h"

class AudioSystem;

namespace EngineTesting
{
// The engine's own sound output, to see volumes and voices behind its calls and to mix without a device.
AudioSystem& Audio();
// Every Timer_GetDelta returns this step, and neither the loop nor Sleep waits;
// 0 restores the real clock. The engine's last Release restores it too.
void SetFixedStep(float seconds);
// Runs n passes of the loop (as System_Start would) without entering it: each
// pass handles the events, then calls the frame function unless the window has
// no focus. Works without a frame function (input only). Returns false when the
// frame function asked to stop or the window closed.
bool RunFrames(int n);
// Each pass RunFrames runs is timed on the real clock; the observer (empty: none) hears
// its seconds right after it, while the game's state is still that pass's.
void SetFrameObserver(std::function<void(double seconds)> observer);
// Stops System_Start after this many more passes (0 = never).
void StopAfterFrames(int n);
// Off: frames still run, but nothing is drawn into them (long scripted games run faster).
void SetDrawing(bool drawing);
// How many bytes of decoded pictures software drawing keeps beyond those drawn lately; 0
// restores the default.
void SetPictureBudget(size_t bytes);
// Pictures decoded inside a frame because it drew them while their pixels were gone, since
// the engine started.
uint64_t CountDecodesWhileDrawing();
// Whether software drawing holds the picture's pixels now.
bool IsPictureDecoded(HTEXTURE tex);
// Frames that changed some pixels of the screen drawn in software, since the engine started.
uint64_t CountFramesShown();

// Injected input, delivered at the next frame's event pump. Positions in window pixels.
void MouseMoveTo(float x, float y);
void MouseButton(int hgeKey, bool down); // HGEK_LBUTTON / HGEK_RBUTTON
void MouseWheel(int notches);
void Key(int hgeKey, bool down, int chr = 0);
void Focus(bool gained);
void CloseWindow();

// Under a fixed step System_Launch opens nothing: the addresses it was given, oldest first, taken here.
std::vector<std::string> TakeLaunchedUrls();

// The last presented frame, 0xAARRGGBB row by row, in window pixels. Frames are
// kept while a fixed step is set or the video driver is "dummy".
std::vector<DWORD> ReadFrame(int* width, int* height);
DWORD ReadPixel(int x, int y);
bool SaveFramePNG(const std::string& path);
} // namespace EngineTesting
