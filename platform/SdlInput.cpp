/*
 * Turns SDL events into keyboard and mouse state that a game polls once per frame, in HGEK codes.
 * BeginFrame must run before the frame's events reach HandleEvent, because it wipes the last
 * frame's edges and then replays button edges held back from it. Keys and mouse buttons share the
 * same held, pressed and released tables, filled through Press and Release. The mouse position is
 * kept in screen units: it follows the system pointer until SetMousePos makes it virtual, after
 * which relative motion moves it until the two pointers meet again.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/hge.h"

namespace
{
// Searched in both directions, first match wins. Where two keys share an HGEK code, the upper row
// decides what ToSdlKey returns: HGEK_SHIFT gives SDLK_LSHIFT.
struct KeyPair
{
    SDL_Keycode sdl;
    int hge;
    const char* name;
};

// Keys outside the letter, digit, keypad and F-key runs.
const KeyPair KEYS[] = {
    {SDLK_BACKSPACE, HGEK_BACKSPACE, "Backspace"},
    {SDLK_TAB, HGEK_TAB, "Tab"},
    {SDLK_RETURN, HGEK_ENTER, "Enter"},
    {SDLK_KP_ENTER, HGEK_ENTER, "Enter"},
    {SDLK_LSHIFT, HGEK_SHIFT, "Shift"},
    {SDLK_RSHIFT, HGEK_SHIFT, "Shift"},
    {SDLK_LCTRL, HGEK_CTRL, "Ctrl"},
    {SDLK_RCTRL, HGEK_CTRL, "Ctrl"},
    {SDLK_LALT, HGEK_ALT, "Alt"},
    {SDLK_RALT, HGEK_ALT, "Alt"},
    {SDLK_PAUSE, HGEK_PAUSE, "Pause"},
    {SDLK_CAPSLOCK, HGEK_CAPSLOCK, "Caps Lock"},
    {SDLK_ESCAPE, HGEK_ESCAPE, "Escape"},
    {SDLK_SPACE, HGEK_SPACE, "Space"},
    {SDLK_PAGEUP, HGEK_PGUP, "Page Up"},
    {SDLK_PAGEDOWN, HGEK_PGDN, "Page Down"},
    {SDLK_END, HGEK_END, "End"},
    {SDLK_HOME, HGEK_HOME, "Home"},
    {SDLK_LEFT, HGEK_LEFT, "Left Arrow"},
    {SDLK_UP, HGEK_UP, "Up Arrow"},
    {SDLK_RIGHT, HGEK_RIGHT, "Right Arrow"},
    {SDLK_DOWN, HGEK_DOWN, "Down Arrow"},
    {SDLK_INSERT, HGEK_INSERT, "Insert"},
    {SDLK_DELETE, HGEK_DELETE, "Delete"},
};

// Kept apart from KEYS because these rows have no keycode: in KEYS, their 0 would make ToHgeKey
// turn SDLK_UNKNOWN into the left button.
const KeyPair MOUSE_NAMES[] = {
    {0, HGEK_LBUTTON, "Left Mouse Button"},
    {0, HGEK_RBUTTON, "Right Mouse Button"},
    {0, HGEK_MBUTTON, "Middle Mouse Button"},
};

// Indexed by digit. SDL numbers the keypad 1 to 9 and then 0, so these codes can't be worked out
// by adding the digit to SDLK_KP_0.
const SDL_Keycode KEYPAD[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
const int F_KEY_COUNT = 12;

// Returns 0 for other buttons, such as the side ones, which OnButton takes as "ignore".
int ButtonKey(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return HGEK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return HGEK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return HGEK_MBUTTON;
    default:
        return 0;
    }
}

// Keys whose character the text events never deliver.
int ControlChar(int hgeKey)
{
    switch (hgeKey)
    {
    case HGEK_ENTER:
    case HGEK_ESCAPE:
    case HGEK_BACKSPACE:
    case HGEK_TAB:
        return hgeKey;
    default:
        return 0;
    }
}
} // namespace

SdlInput::SdlInput()
{
    Reset();
}

// Reads m_relativeMode before setting it, so that member needs a value before the constructor
// calls this. The warp target may stay stale, as it is only compared while m_warpPending is set.
void SdlInput::Reset()
{
    std::memset(m_held, 0, sizeof(m_held));
    std::memset(m_pressed, 0, sizeof(m_pressed));
    std::memset(m_released, 0, sizeof(m_released));
    m_key = m_char = m_wheel = 0;
    m_mouseX = m_mouseY = 0.0f;
    m_rawX = m_rawY = 0;
    m_virtual = false;
    m_warpPending = false;
    m_deferredButtons.clear();
    if (m_relativeMode)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    m_relativeMode = false;
    m_mouseOver = false;
    m_view = ScreenView();
}

void SdlInput::BeginFrame()
{
    std::memset(m_pressed, 0, sizeof(m_pressed));
    std::memset(m_released, 0, sizeof(m_released));
    m_key = m_char = m_wheel = 0;
    // Has to follow the clearing above: HasEdgeThisFrame would otherwise still see last frame's
    // edges and hold everything back again.
    ReplayDeferredButtons();
}

void SdlInput::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        // Adds up all wheel events of the frame. A flipped wheel reports the opposite sign, so 1
        // and a flipped -1 make 2.
        m_wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text);
        break;
    case SDL_WINDOWEVENT:
        OnWindow(event.window);
        break;
    default:
        break;
    }
}

void SdlInput::GetMousePos(float* x, float* y) const
{
    if (x)
        *x = m_mouseX;
    if (y)
        *y = m_mouseY;
}

// Ignored unless a button is held or warping is allowed. During a drag it tries relative mode, so
// motion keeps coming even when the real pointer could go no further; if SDL refuses,
// m_relativeMode stays false and the pointer is warped instead.
void SdlInput::SetMousePos(float x, float y)
{
    const bool held = AnyButtonHeld();
    if (!held && !m_canWarp)
        return;
    m_mouseX = x;
    m_mouseY = y;
    m_virtual = true;
    if (held && !m_relativeMode)
        m_relativeMode = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    // Moving the real pointer is only a courtesy: relative mode needs none.
    if (!m_relativeMode)
        WarpSystemPointer();
}

void SdlInput::WarpSystemPointer()
{
    if (!m_window || !m_canWarp)
        return;
    // Rounded down to whole window pixels, since OnMotion recognises the echo by comparing this
    // target with an event's integer position.
    m_warpTarget = SDL_Point{int(std::floor(m_view.ToWindowX(m_mouseX))), int(std::floor(m_view.ToWindowY(m_mouseY)))};
    m_warpPending = true;
    SDL_WarpMouseInWindow(m_window, m_warpTarget.x, m_warpTarget.y);
}

void SdlInput::GetRawMousePos(int* x, int* y) const
{
    *x = m_rawX;
    *y = m_rawY;
}

void SdlInput::OnMotion(const SDL_MouseMotionEvent& motion)
{
    m_rawX = motion.x;
    m_rawY = motion.y;
    m_mouseOver = true;
    // The echo of our own warp is no motion: the system pointer now stands on ours.
    if (m_warpPending && motion.x == m_warpTarget.x && motion.y == m_warpTarget.y)
    {
        // Leaves m_mouseX and m_mouseY alone: mapping the rounded target back could shift them
        // slightly from what SetMousePos was given.
        m_warpPending = false;
        m_virtual = false;
        return;
    }
    if (!m_virtual)
    {
        FollowSystemPointer(motion.x, motion.y);
        return;
    }
    m_mouseX += m_view.ToScreenLength(float(motion.xrel));
    m_mouseY += m_view.ToScreenLength(float(motion.yrel));
    ClampToScreen();
    // Once the system pointer stands where ours is, follow it again.
    if (!m_relativeMode && std::fabs(m_view.ToWindowX(m_mouseX) - float(motion.x)) < 1.0f &&
        std::fabs(m_view.ToWindowY(m_mouseY) - float(motion.y)) < 1.0f)
        m_virtual = false;
}

void SdlInput::FollowSystemPointer(int windowX, int windowY)
{
    m_mouseX = m_view.ToScreenX(float(windowX));
    m_mouseY = m_view.ToScreenY(float(windowY));
}

void SdlInput::ClampToScreen()
{
    int w = m_view.width, h = m_view.height;
    if (m_view.IsIdentity())
    {
        if (!m_window)
            return;
        SDL_GetWindowSize(m_window, &w, &h);
    }
    // With a size of 0 the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. A width of 800 limits x to 0..799.
    if (w > 0 && h > 0)
    {
        m_mouseX = std::clamp(m_mouseX, 0.0f, float(w - 1));
        m_mouseY = std::clamp(m_mouseY, 0.0f, float(h - 1));
    }
}

void SdlInput::OnButton(const SDL_MouseButtonEvent& button)
{
    const int key = ButtonKey(button.button);
    if (!key)
        return;
    // A click takes its place from its own event, but a virtual pointer keeps its own, as the
    // system pointer may stand elsewhere.
    if (!m_virtual)
        FollowSystemPointer(button.x, button.y);
    const bool down = button.state == SDL_PRESSED;
    // One edge per button per frame. If a click goes down and up within one frame, the up waits
    // for the next BeginFrame, so the button is seen held in between.
    if (HasEdgeThisFrame(key))
        m_deferredButtons.push_back(ButtonEdge{key, down});
    else
        ApplyButton(key, down);
}

bool SdlInput::HasEdgeThisFrame(int key) const
{
    if (m_pressed[key] || m_released[key])
        return true;
    // Waiting edges count too, so a later edge can't overtake an earlier one of the same button.
    return std::any_of(m_deferredButtons.begin(), m_deferredButtons.end(),
                       [key](const ButtonEdge& edge) { return edge.key == key; });
}

void SdlInput::ApplyButton(int key, bool down)
{
    if (down)
    {
        Press(key, 0);
        return;
    }
    Release(key);
    if (!AnyButtonHeld())
        OnButtonsUp();
}

void SdlInput::OnButtonsUp()
{
    if (m_relativeMode)
        LeaveRelativeMode();
    // The real pointer stayed where the drag held it; its next motion says where it is.
    if (!m_canWarp)
        m_virtual = false;
}

// Works on a swapped-out copy because edges still too early are pushed back in order. Down, up,
// down, up in one frame thus spread over four: down now, then one more edge at each BeginFrame.
void SdlInput::ReplayDeferredButtons()
{
    std::vector<ButtonEdge> waiting;
    waiting.swap(m_deferredButtons);
    for (const ButtonEdge& edge : waiting)
        if (HasEdgeThisFrame(edge.key))
            m_deferredButtons.push_back(edge);
        else
            ApplyButton(edge.key, edge.down);
}

// Relative mode ends first, so the warp can then place the real pointer where the virtual one
// stands.
void SdlInput::LeaveRelativeMode()
{
    SDL_SetRelativeMouseMode(SDL_FALSE);
    m_relativeMode = false;
    WarpSystemPointer();
}

void SdlInput::OnKey(const SDL_KeyboardEvent& key)
{
    // Auto-repeat is no new press: a held Escape must not close two dialogs.
    if (key.repeat)
        return;
    const int code = ToHgeKey(key.keysym.sym);
    if (!code)
        return;
    if (key.state == SDL_PRESSED)
        Press(code, ControlChar(code));
    else
        Release(code);
}

void SdlInput::OnText(const SDL_TextInputEvent& text)
{
    // Only the first byte counts, and only as ASCII: "é" starts with 195 in UTF-8 and is dropped.
    // The frame's first character wins.
    const unsigned char first = static_cast<unsigned char>(text.text[0]);
    if (m_char == 0 && first > 0 && first < 128)
        m_char = first;
}

void SdlInput::OnWindow(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_ENTER:
        m_mouseOver = true;
        // The pointer came in at a place of its own, so follow it, unless relative mode is still
        // steering ours.
        if (!m_relativeMode)
            m_virtual = false;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_mouseOver = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys released while another window has the keyboard would stay held for ever.
        m_deferredButtons.clear();
        // Starts at 1, as 0 means no key. Mouse buttons are in the same table, so they are let go
        // here too.
        for (int key = 1; key < KEY_COUNT; ++key)
            if (m_held[key])
                Release(key);
        OnButtonsUp();
        break;
    default:
        break;
    }
}

// A key already held makes no new edge, so pressing right Shift while left Shift is down changes
// nothing.
void SdlInput::Press(int key, int chr)
{
    if (!InRange(key) || m_held[key])
        return;
    m_held[key] = true;
    m_pressed[key] = true;
    // The game filters the left and right buttons out of the frame's key; the middle one it would take for a key.
    if (m_key == 0 && key != HGEK_MBUTTON)
    {
        m_key = key;
        // A chr of 0 leaves m_char free for the text event that follows the key.
        if (chr)
            m_char = chr;
    }
}

void SdlInput::Release(int key)
{
    if (!InRange(key) || !m_held[key])
        return;
    m_held[key] = false;
    m_released[key] = true;
}

bool SdlInput::AnyButtonHeld() const
{
    return m_held[HGEK_LBUTTON] || m_held[HGEK_RBUTTON] || m_held[HGEK_MBUTTON];
}

// Letters, digits and F-keys are runs in both numberings, so the offset carries over: SDLK_d gives
// HGEK_A + 3. Returns 0 for keys without a code.
int SdlInput::ToHgeKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return HGEK_A + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return HGEK_0 + int(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return HGEK_F1 + int(key - SDLK_F1);
    for (int i = 0; i < 10; ++i)
        if (KEYPAD[i] == key)
            return HGEK_NUMPAD0 + i;
    for (const KeyPair& pair : KEYS)
        if (pair.sdl == key)
            return pair.hge;
    return 0;
}

// Mouse buttons give 0, having no row in KEYS.
SDL_Keycode SdlInput::ToSdlKey(int hgeKey)
{
    if (hgeKey >= HGEK_A && hgeKey < HGEK_A + 26)
        return SDLK_a + (hgeKey - HGEK_A);
    if (hgeKey >= HGEK_0 && hgeKey < HGEK_0 + 10)
        return SDLK_0 + (hgeKey - HGEK_0);
    if (hgeKey >= HGEK_F1 && hgeKey < HGEK_F1 + F_KEY_COUNT)
        return SDLK_F1 + (hgeKey - HGEK_F1);
    if (hgeKey >= HGEK_NUMPAD0 && hgeKey < HGEK_NUMPAD0 + 10)
        return KEYPAD[hgeKey - HGEK_NUMPAD0];
    for (const KeyPair& pair : KEYS)
        if (pair.hge == hgeKey)
            return pair.sdl;
    return 0;
}

// Returns static strings that the caller must not free, and "?" rather than null for an unknown
// code.
const char* SdlInput::GetKeyName(int hgeKey)
{
    static const char* const LETTERS[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const DIGITS[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const NUMPAD[10] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                           "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
    static const char* const F_KEYS[F_KEY_COUNT] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                    "F7", "F8", "F9", "F10", "F11", "F12"};
    if (hgeKey >= HGEK_A && hgeKey < HGEK_A + 26)
        return LETTERS[hgeKey - HGEK_A];
    if (hgeKey >= HGEK_0 && hgeKey < HGEK_0 + 10)
        return DIGITS[hgeKey - HGEK_0];
    if (hgeKey >= HGEK_NUMPAD0 && hgeKey < HGEK_NUMPAD0 + 10)
        return NUMPAD[hgeKey - HGEK_NUMPAD0];
    if (hgeKey >= HGEK_F1 && hgeKey < HGEK_F1 + F_KEY_COUNT)
        return F_KEYS[hgeKey - HGEK_F1];
    for (const KeyPair& pair : KEYS)
        if (pair.hge == hgeKey)
            return pair.name;
    for (const KeyPair& pair : MOUSE_NAMES)
        if (pair.hge == hgeKey)
            return pair.name;
    return "?";
}
