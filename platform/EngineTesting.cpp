/*
 * Turns each test call into work on the one SdlEngine instance. Input calls build an SDL event by
 * hand and give it to InjectEvent, so it is handled only when a later pass runs. Pointer position
 * lives in the engine, which is how a button event learns where the last move went. Reading calls
 * take the picture and the counters from the engine's graphics. The one piece of state kept here
 * is the frame observer, which makes RunFrames go pass by pass.
 */
#include "platform/EngineTesting.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/SdlEngine.h"

namespace
{
SdlEngine& Engine()
{
    return SdlEngine::Instance();
}

// SDL numbers its buttons from 1, so 0 is free to mean a key that is no mouse button.
Uint8 SdlButton(int hgeKey)
{
    switch (hgeKey)
    {
    case HGEK_LBUTTON:
        return SDL_BUTTON_LEFT;
    case HGEK_RBUTTON:
        return SDL_BUTTON_RIGHT;
    case HGEK_MBUTTON:
        return SDL_BUTTON_MIDDLE;
    default:
        return 0;
    }
}

// Stays set until the next SetFrameObserver, so whatever the observer captured must live that
// long.
std::function<void(double)> s_frameObserver;

// Fills in the type and the kind only; no window id is given.
SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}
} // namespace

AudioSystem& EngineTesting::Audio()
{
    return Engine().GetAudio();
}

void EngineTesting::SetFixedStep(float seconds)
{
    Engine().SetFixedStep(seconds);
}

void EngineTesting::SetDrawing(bool drawing)
{
    Engine().GetGraphics().SetDrawing(drawing);
}

void EngineTesting::SetPictureBudget(size_t bytes)
{
    Engine().GetGraphics().SetPictureBudget(bytes);
}

uint64_t EngineTesting::CountDecodesWhileDrawing()
{
    return Engine().GetGraphics().GetDecodesWhileDrawing();
}

bool EngineTesting::IsPictureDecoded(HTEXTURE tex)
{
    return Engine().GetGraphics().IsDecoded(tex);
}

uint64_t EngineTesting::CountFramesShown()
{
    return Engine().GetGraphics().GetFramesShown();
}

// With an observer the passes run one at a time so that each can be timed. The pass that asks to
// stop is reported too: if the third of five stops, the observer hears three times and the result
// is false.
bool EngineTesting::RunFrames(int n)
{
    if (!s_frameObserver)
        return Engine().RunFrames(n);
    for (int i = 0; i < n; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool goOn = Engine().RunFrames(1);
        // The time is taken before the observer is entered and the next start after it returns, so
        // the observer's own work is not counted.
        s_frameObserver(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!goOn)
            return false;
    }
    return true;
}

void EngineTesting::SetFrameObserver(std::function<void(double seconds)> observer)
{
    s_frameObserver = std::move(observer);
}

void EngineTesting::StopAfterFrames(int n)
{
    Engine().StopAfterFrames(n);
}

std::vector<std::string> EngineTesting::TakeLaunchedUrls()
{
    return Engine().TakeLaunchedUrls();
}

// Positions round to the nearest pixel, halves away from zero: 10.5 becomes 11. The engine's
// injected pointer moves at once, before the event is handled, and yields the relative motion the
// event carries.
void EngineTesting::MouseMoveTo(float x, float y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = int(std::lround(x));
    event.motion.y = int(std::lround(y));
    const SDL_Point rel = Engine().MoveInjectedPointer(event.motion.x, event.motion.y);
    event.motion.xrel = rel.x;
    event.motion.yrel = rel.y;
    Engine().InjectEvent(event);
}

// The click lands on the injected pointer, so MouseMoveTo has to come first. Keys that are no
// mouse button are ignored. The click count is 1 each time, so two quick presses do not arrive
// marked as a double click.
void EngineTesting::MouseButton(int hgeKey, bool down)
{
    const Uint8 button = SdlButton(hgeKey);
    if (!button)
        return;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    const SDL_Point at = Engine().GetInjectedPointer();
    event.button.x = at.x;
    event.button.y = at.y;
    Engine().InjectEvent(event);
}

void EngineTesting::MouseWheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    // Normal direction means the sign is to be taken as it is: positive notches scroll away from
    // the user.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Engine().InjectEvent(event);
}

// A key SDL has no code for sends no key event, yet its character is still sent. With down set and
// chr 'a', two events go in: the key, then the text.
void EngineTesting::Key(int hgeKey, bool down, int chr)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SdlInput::ToSdlKey(hgeKey);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    if (event.key.keysym.sym)
        Engine().InjectEvent(event);
    // The character comes as its own text event, as typing delivers it.
    if (down && chr > 0 && chr < 128 && chr >= ' ')
    {
        // SDL text is UTF-8, where a value below 128 is a whole character in one byte; control
        // characters such as 10 send no text.
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.text[0] = char(chr);
        Engine().InjectEvent(text);
    }
}

void EngineTesting::Focus(bool gained)
{
    Engine().InjectEvent(WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST));
}

void EngineTesting::CloseWindow()
{
    Engine().InjectEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
}

std::vector<DWORD> EngineTesting::ReadFrame(int* width, int* height)
{
    return Engine().GetGraphics().GetFrame(width, height);
}

// Gives 0 outside the frame, which a fully transparent black pixel gives as well. Rows follow each
// other without gaps: in a frame 800 wide, x 3 and y 2 is element 1603.
DWORD EngineTesting::ReadPixel(int x, int y)
{
    int w = 0, h = 0;
    const std::vector<DWORD>& frame = Engine().GetGraphics().GetFrame(&w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return frame[size_t(y) * size_t(w) + size_t(x)];
}

bool EngineTesting::SaveFramePNG(const std::string& path)
{
    int w = 0, h = 0;
    const std::vector<DWORD>& frame = Engine().GetGraphics().GetFrame(&w, &h);
    // WritePng refuses a width or height of 0, so an empty frame gives false and no file.
    return ImageCodec::WritePng(path, w, h, frame.data());
}
