// Base of every screen, dialog and pop-up: a control of the window stack that
// owns its scene objects and clickable controls, fades them in and out, and
// maps Enter/Space and Escape to a default and a cancel control.
#pragma once

#include <vector>

#include "framework/ObjContainer.h"
#include "framework/SectionKeys.h"
#include "framework/Vector2.h"
#include "framework/engine/hgeGUI.h"
#include "platform/hge.h"

class Obj;
class Control;
class ConfigSection;

class Wnd : public hgeGUIObject
{
public:
    enum State
    {
        MATERIALIZING = 0,
        SHOWN = 1,
        DEMATERIALIZING = 2,
        CLOSED = 3,
    };

    // section: the window's "gui.cfg" section, or null for none.
    Wnd(const char* section, bool materialize);
    ~Wnd() override;

    // Objects by ascending z.
    void Render() override;
    // Runs the fade, the objects and their removals; pops the window once faded out.
    void Update(float dt) override;

    bool MouseMove(float x, float y) override;
    bool MouseLButton(bool down) override;
    bool KeyClick(int key, int chr) override;

    // Opens the window; from is the window that just closed above it, or null on a fresh push.
    virtual void Show(Wnd* from);
    // Called when the window leaves the stack.
    virtual void ResetState();
    // Called when another window is pushed over this one.
    virtual void OnCovered() {}
    // Called on every registered window after the options changed.
    virtual void OnOptionsChanged() {}
    // The first control (in the order added) under p, or null; screens may return other objects.
    virtual Obj* FindControlAt(const Vector2& p);
    // After a click (o may be null: a click on nothing), or Enter, Space or Escape.
    virtual void OnControlClicked(Obj* /*o*/) {}
    virtual void OnControlHovered(Control* /*c*/) {}
    // The answer a question dialog closed with (Yes is true); windows that ask nothing say false.
    virtual bool GetAnswer() const { return false; }
    // Adds the textures the window may draw while it is open: its objects', and those of
    // what it shows later on its own.
    virtual void CollectPictures(std::vector<HTEXTURE>& pictures) const;

    // Takes ownership; returns the object's id in the window's container.
    int AddObj(Obj* o);
    void AddControl(Control* c);
    // Kills the control and forgets every reference to it.
    void RemoveControl(Control* c);
    void SetDefaultControl(Control* c) { m_defaultControl = c; }
    void SetCancelControl(Control* c) { m_cancelControl = c; }
    void SetBackground(Obj* o) { m_background = o; }
    void KeepBgOpaqueWhileMaterializing() { m_keepBgOpaqueMaterializing = true; }
    void KeepBgOpaqueWhileDematerializing() { m_keepBgOpaqueDematerializing = true; }

    // Starts the fade-out; the window pops itself at its end.
    void Hide();
    // Fully shown at once; the objects take the alpha at the next update.
    void SetShown();
    void SetObjectsAlpha(float alpha, bool force);

    bool IsShown() const { return m_state == SHOWN; }
    bool IsInTransition() const { return m_state == MATERIALIZING || m_state == DEMATERIALIZING; }
    int GetState() const { return m_state; }
    float GetAlpha() const { return m_alpha; }
    ObjContainer& GetObjContainer() { return m_objects; }

protected:
    ConfigSection* _ConfigSection() const;
    // The section's keys read with their checks; errors name "gui.cfg", the section and the key.
    SectionKeys Keys() const;

private:
    // A hovered or pressed object, held so that one that died is seen as gone.
    struct ObjRef
    {
        Obj* obj = nullptr;
        int id = -1;
        ObjContainer* container = nullptr;
    };
    // Deletes the objects killed since the last call.
    void ProcessRemovals();
    // A fade the window's section asks for must end: from 0 to 60 seconds.
    void CheckFadeTime(const char* key, float time) const;
    static ObjRef MakeRef(Obj* o);
    static Obj* Resolve(const ObjRef& ref);

    ConfigSection* m_section = nullptr;
    ObjContainer m_objects;
    ObjRef m_hovered;
    ObjRef m_pressed;
    std::vector<Control*> m_controls;
    Control* m_defaultControl = nullptr;
    Control* m_cancelControl = nullptr;
    Obj* m_background = nullptr;
    bool m_materialize;
    float m_timer = 0.0f;
    int m_state = SHOWN;
    float m_alpha = 1.0f;
    float m_materializeTime;
    float m_dematerializeTime;
    bool m_keepBgOpaqueMaterializing = false;
    bool m_keepBgOpaqueDematerializing = false;
};

// The mouse in design coordinates, and its inverse for placing the mouse.
Vector2 GetGameMousePos();
void SetGameMousePos(const Vector2& p);
