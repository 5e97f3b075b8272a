// Keyboard and mouse for the engine: SDL events turned into the engine's
// per-frame state (held keys, press and release edges, wheel notches, the key
// and character of the frame) and the game's virtual pointer.
//
// A button changes at most once a frame: the game samples its state once per
// frame, so a press and release that arrive together (a touchpad tap) would be
// no click at all. A button's later edges wait for the following frames.
//
// Positions are on the engine's screen, which the window may show scaled with
// bars around it (ScreenView); the system pointer's are mapped onto it.
//
// The virtual pointer: after SetMousePos the reported position is the set
// point plus only the motion that arrives afterwards, whether or not the
// system let us move the real pointer. While a button is held the mouse runs
// in relative mode, so the pointer never hits the window edge mid-drag. Where
// the system never moves its pointer (Wayland), only a drag takes the game's
// pointer off the real one, and it is back on it with the next motion after.
#pragma once

#include <SDL_events.h>
#include <SDL_rect.h>

#include <vector>

#include "platform/ScreenView.h"

struct SDL_Window;

class SdlInput
{
public:
    SdlInput();

    // Forgets every key, button and position.
    void Reset();
    // The window the pointer lives in (null: none), and whether the system lets us move its pointer.
    void SetWindow(SDL_Window* window, bool canWarp)
    {
        m_window = window;
        m_canWarp = canWarp;
    }
    // Where the screen lies in the window: positions are reported on the screen.
    void SetView(const ScreenView& view) { m_view = view; }
    // Starts a new frame: the edges, wheel, key and character of the last one are
    // cleared, and the button edges held back for it apply.
    void BeginFrame();
    // Folds one event into the frame's state.
    void HandleEvent(const SDL_Event& event);

    void GetMousePos(float* x, float* y) const;
    void SetMousePos(float x, float y);
    // The real pointer as the last event placed it, in window pixels.
    void GetRawMousePos(int* x, int* y) const;
    int GetMouseWheel() const { return m_wheel; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool KeyDown(int key) const { return InRange(key) && m_pressed[key]; }
    bool KeyUp(int key) const { return InRange(key) && m_released[key]; }
    bool GetKeyState(int key) const { return InRange(key) && m_held[key]; }
    int GetKey() const { return m_key; }
    int GetChar() const { return m_char; }

    // The engine's code of an SDL key, 0 for keys the engine has no code for.
    static int ToHgeKey(SDL_Keycode key);
    // The SDL key of an engine code (the first one when several map to it), 0 for none.
    static SDL_Keycode ToSdlKey(int hgeKey);
    // A readable name of an engine code ("Enter", "A", "F1"), "?" for unknown.
    static const char* GetKeyName(int hgeKey);

private:
    static constexpr int KEY_COUNT = 256;
    static bool InRange(int key) { return key > 0 && key < KEY_COUNT; }

    void Press(int key, int chr);
    void Release(int key);
    void OnMotion(const SDL_MouseMotionEvent& motion);
    void OnButton(const SDL_MouseButtonEvent& button);
    // The button already changed this frame, or has edges waiting.
    bool HasEdgeThisFrame(int key) const;
    void ApplyButton(int key, bool down);
    // Applies the edges held back from the last frame, each button's first one only.
    void ReplayDeferredButtons();
    void OnKey(const SDL_KeyboardEvent& key);
    void OnText(const SDL_TextInputEvent& text);
    void OnWindow(const SDL_WindowEvent& window);
    bool AnyButtonHeld() const;
    // The last held button went up: a drag's hold on the pointer ends.
    void OnButtonsUp();
    void LeaveRelativeMode();
    // Moves the system pointer onto the game's, where the system allows it.
    void WarpSystemPointer();
    void FollowSystemPointer(int windowX, int windowY);
    void ClampToScreen();

    SDL_Window* m_window = nullptr;
    bool m_canWarp = true;
    ScreenView m_view;
    bool m_held[KEY_COUNT];
    bool m_pressed[KEY_COUNT];
    bool m_released[KEY_COUNT];
    int m_key;  // first key or button pressed this frame
    int m_char; // its character
    int m_wheel;
    float m_mouseX, m_mouseY;    // the game's pointer
    int m_rawX, m_rawY;          // the system pointer
    bool m_virtual;              // the game's pointer follows motion only, not the system pointer
    bool m_relativeMode = false; // SDL relative mode is on for a drag
    bool m_mouseOver;
    SDL_Point m_warpTarget{0, 0}; // where our last warp put the system pointer
    bool m_warpPending = false;   // its motion event has not come yet
    struct ButtonEdge
    {
        int key;
        bool down;
    };
    std::vector<ButtonEdge> m_deferredButtons; // edges for later frames, oldest first
};
