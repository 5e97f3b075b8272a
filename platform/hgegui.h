// The engine's GUI control: something a GUI manager lists, updates, draws and
// hands the mouse and keys to. The game's windows are such controls; the
// manager that stacks them is the game's own (framework/engine/hgeGUI.h).
#pragma once

#include "platform/hge.h"
#include "platform/hgerect.h"

class hgeGUI;

class hgeGUIObject
{
public:
    hgeGUIObject() = default;
    virtual ~hgeGUIObject() = default;

    virtual void Render() = 0;
    // Called by hgeGUI::UpdateCtrls; nothing in the game calls that.
    virtual void ExtraUpdate() {}
    virtual void Update(float /*dt*/) {}

    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Reset() {}
    virtual bool IsDone() { return true; }
    virtual void Focus(bool /*focused*/) {}
    virtual void MouseOver(bool /*over*/) {}

    // Handlers return true when they took the event.
    virtual bool MouseMove(float /*x*/, float /*y*/) { return false; }
    virtual bool MouseLButton(bool /*down*/) { return false; }
    virtual bool MouseRButton(bool /*down*/) { return false; }
    virtual bool MouseWheel(int /*notches*/) { return false; }
    virtual bool KeyClick(int /*key*/, int /*chr*/) { return false; }

    virtual void SetColor(DWORD col) { color = col; }

    int id = -1;
    bool bStatic = false;
    bool bVisible = true;
    bool bEnabled = true;
    hgeRect rect;
    DWORD color = 0xFFFFFFFF;

    hgeGUI* gui = nullptr;
    hgeGUIObject* next = nullptr;
    hgeGUIObject* prev = nullptr;

protected:
    hgeGUIObject(const hgeGUIObject&) = delete;
    hgeGUIObject& operator=(const hgeGUIObject&) = delete;
};
