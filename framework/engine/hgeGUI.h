// The GUI manager that carries the window stack: its control list is the
// stack of open windows (first = bottom, last = top). Mouse buttons are
// sampled once per update into press and release edges; a key that reaches the
// focused control takes that update's input; the cursor is drawn apart.
#pragma once

#include "platform/hge.h"
#include "platform/hgegui.h"
#include "platform/hgesprite.h"

// Navigation modes: which arrow keys move the keyboard focus between controls.
const int HGEGUI_NONAVKEYS = 0;
const int HGEGUI_LEFTRIGHT = 1;
const int HGEGUI_UPDOWN = 2;
const int HGEGUI_CYCLED = 4; // past the last control the focus comes round to the first

class hgeGUI
{
public:
    hgeGUI();
    // Deletes every control still in the list.
    ~hgeGUI();

    // Appends at the end (the new top) and links the control to the manager.
    void AddCtrl(hgeGUIObject* ctrl);
    // Unlinks the last control without deleting it; its id, or -1 for an empty list.
    int RemoveLastCtrl();
    int GetLastCtrlId() const;
    hgeGUIObject* GetFirstCtrl() const { return m_ctrls; }
    hgeGUIObject* GetCtrl(int id) const;
    // Puts the control's rectangle's top-left corner at (x, y), keeping its size.
    void MoveCtrl(int id, float x, float y);
    void ShowCtrl(int id, bool visible);
    void EnableCtrl(int id, bool enabled);
    // Moves every control by (dx, dy).
    void Move(float dx, float dy);
    // Gives every control the colour.
    void SetColor(DWORD color);
    // HGEGUI_* bits; the arrow keys of the mode move the focus and reach no control.
    void SetNavMode(int mode) { m_navMode = mode; }

    // Gives the keys to the first control with that id (static, hidden or disabled ones refuse).
    void SetFocus(int id);
    int GetFocus() const;

    void SetCursor(hgeSprite* spr) { m_cursor = spr; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
    // Window pixels to cursor drawing coordinates.
    void SetMouseScale(float x, float y);

    void Enter();
    void Leave();
    void Reset();

    // Updates the controls (when dt > 0.0001), then delivers this update's input.
    int Update(float dt);
    void UpdateCtrls();
    void Render(bool withCursor);
    void RenderCursor();

private:
    hgeGUI(const hgeGUI&) = delete;
    hgeGUI& operator=(const hgeGUI&) = delete;

    bool ProcessCtrl(hgeGUIObject* ctrl);
    hgeGUIObject* GetLastCtrl() const;
    // True when the key is a navigation key of the mode; the focus has moved then.
    bool Navigate(int key);
    // The next control that can take the focus (static, hidden and disabled ones cannot),
    // forward or back from the focused one; null when there is none.
    hgeGUIObject* NextFocusable(bool forward) const;
    static bool CanFocus(const hgeGUIObject* ctrl);

    HGE* m_hge;
    hgeGUIObject* m_ctrls = nullptr;
    hgeGUIObject* m_ctrlLock = nullptr;
    hgeGUIObject* m_ctrlFocus = nullptr;
    hgeGUIObject* m_ctrlOver = nullptr;
    int m_navMode = HGEGUI_NONAVKEYS;
    int m_enterLeave = 0;
    hgeSprite* m_cursor = nullptr;
    bool m_cursorVisible = true;
    float m_mouseScaleX = 1.0f;
    float m_mouseScaleY = 1.0f;
    float m_mx = 0.0f;
    float m_my = 0.0f;
    int m_wheel = 0;
    // Button states of this and the previous update, for the edges.
    bool m_lNow = false, m_lBefore = false;
    bool m_rNow = false, m_rBefore = false;
};
