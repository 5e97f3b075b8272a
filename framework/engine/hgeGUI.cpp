/*
 * Runs a doubly linked list of controls whose links live in the controls themselves. Update
 * samples the mouse, lets the controls update, waits out a running enter or leave, and then offers
 * the input in a fixed order: navigation keys, the focused control, the control that holds the
 * mouse lock, and last the topmost control under the pointer. It returns the id of the control
 * whose handler answered true, 0 when none did, and -1 once a leave has ended. Focus, hover and
 * lock are plain pointers into the list, and Leave clears all three.
 */
#include "framework/engine/hgeGUI.h"

#include <algorithm>

namespace
{
enum EnterLeave
{
    EL_NONE = 0,
    EL_ENTERING = 1,
    EL_LEAVING = 2,
};
} // namespace

hgeGUI::hgeGUI() : m_hge(hgeCreate(HGE_VERSION)) {}

hgeGUI::~hgeGUI()
{
    hgeGUIObject* ctrl = m_ctrls;
    while (ctrl)
    {
        // The link is read before the delete because it is stored in the control itself.
        hgeGUIObject* next = ctrl->next;
        delete ctrl;
        ctrl = next;
    }
    m_hge->Release();
}

void hgeGUI::AddCtrl(hgeGUIObject* ctrl)
{
    ctrl->gui = this;
    // The end of the list is found by walking to a null next, so an old link left here would lead
    // later walks out of the list.
    ctrl->next = nullptr;
    hgeGUIObject* last = GetLastCtrl();
    ctrl->prev = last;
    if (last)
        last->next = ctrl;
    else
        m_ctrls = ctrl;
}

hgeGUIObject* hgeGUI::GetLastCtrl() const
{
    hgeGUIObject* ctrl = m_ctrls;
    while (ctrl && ctrl->next)
        ctrl = ctrl->next;
    return ctrl;
}

int hgeGUI::RemoveLastCtrl()
{
    hgeGUIObject* last = GetLastCtrl();
    if (!last)
        return -1;
    if (last->prev)
        last->prev->next = nullptr;
    else
        m_ctrls = nullptr;
    last->prev = nullptr;
    last->next = nullptr;
    return last->id;
}

int hgeGUI::GetLastCtrlId() const
{
    hgeGUIObject* last = GetLastCtrl();
    return last ? last->id : -1;
}

hgeGUIObject* hgeGUI::GetCtrl(int id) const
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        if (ctrl->id == id)
            return ctrl;
    return nullptr;
}

void hgeGUI::MoveCtrl(int id, float x, float y)
{
    // Width and height are taken from the old rectangle: (10, 20)-(110, 50) moved to (0, 0)
    // becomes (0, 0)-(100, 30).
    if (hgeGUIObject* ctrl = GetCtrl(id))
        ctrl->rect.Set(x, y, x + (ctrl->rect.x2 - ctrl->rect.x1), y + (ctrl->rect.y2 - ctrl->rect.y1));
}

void hgeGUI::ShowCtrl(int id, bool visible)
{
    if (hgeGUIObject* ctrl = GetCtrl(id))
        ctrl->bVisible = visible;
}

void hgeGUI::EnableCtrl(int id, bool enabled)
{
    if (hgeGUIObject* ctrl = GetCtrl(id))
        ctrl->bEnabled = enabled;
}

void hgeGUI::Move(float dx, float dy)
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        ctrl->rect.Set(ctrl->rect.x1 + dx, ctrl->rect.y1 + dy, ctrl->rect.x2 + dx, ctrl->rect.y2 + dy);
}

void hgeGUI::SetColor(DWORD color)
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        ctrl->SetColor(color);
}

bool hgeGUI::CanFocus(const hgeGUIObject* ctrl)
{
    return !ctrl->bStatic && ctrl->bVisible && ctrl->bEnabled;
}

void hgeGUI::SetFocus(int id)
{
    hgeGUIObject* ctrl = GetCtrl(id);
    // Asking for the control that already has the focus changes nothing, so it gets no second
    // Focus call.
    if (!ctrl || ctrl == m_ctrlFocus || !CanFocus(ctrl))
        return;
    if (m_ctrlFocus)
        m_ctrlFocus->Focus(false);
    ctrl->Focus(true);
    m_ctrlFocus = ctrl;
}

int hgeGUI::GetFocus() const
{
    return m_ctrlFocus ? m_ctrlFocus->id : 0;
}

void hgeGUI::SetMouseScale(float x, float y)
{
    m_mouseScaleX = x;
    m_mouseScaleY = y;
}

void hgeGUI::Enter()
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        ctrl->Enter();
    // Until every control reports IsDone, Update hands out no input.
    m_enterLeave = EL_ENTERING;
}

void hgeGUI::Leave()
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        ctrl->Leave();
    m_ctrlFocus = nullptr;
    m_ctrlOver = nullptr;
    m_ctrlLock = nullptr;
    m_enterLeave = EL_LEAVING;
}

void hgeGUI::Reset()
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        ctrl->Reset();
}

int hgeGUI::Update(float dt)
{
    // Sampling comes before the transition check, so the button history stays current while input
    // is held back. A button pressed during a fade and still down after it has now and before both
    // true, and so makes no late press.
    m_hge->Input_GetMousePos(&m_mx, &m_my);
    m_lBefore = m_lNow;
    m_lNow = m_hge->Input_GetKeyState(HGEK_LBUTTON);
    m_rBefore = m_rNow;
    m_rNow = m_hge->Input_GetKeyState(HGEK_RBUTTON);
    m_wheel = m_hge->Input_GetMouseWheel();

    // Read the next link after each call: a control may push or pop windows.
    if (dt > 0.0001f)
        for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
            ctrl->Update(dt);

    if (m_enterLeave != EL_NONE)
    {
        for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
            if (!ctrl->IsDone())
                return 0;
        // The leaving state is kept, so later updates go on returning -1 while the controls are
        // done, until Enter is called.
        if (m_enterLeave == EL_LEAVING)
            return -1;
        m_enterLeave = EL_NONE;
    }

    const int key = m_hge->Input_GetKey();
    if (Navigate(key))
        return 0;
    // Mouse buttons are left to ProcessCtrl. When KeyClick answers false, the mouse is still
    // handled in this same update.
    if (m_ctrlFocus && key != 0 && key != HGEK_LBUTTON && key != HGEK_RBUTTON)
        if (m_ctrlFocus->KeyClick(key, m_hge->Input_GetChar()))
            return m_ctrlFocus->id;

    if (m_ctrlLock)
    {
        hgeGUIObject* ctrl = m_ctrlLock;
        // The local copy lets the control still receive the release edge in the update that frees
        // the lock, even with the pointer outside its rectangle.
        if (!m_lNow && !m_rNow)
            m_ctrlLock = nullptr;
        if (ProcessCtrl(ctrl))
            return ctrl->id;
        return 0;
    }

    // The walk goes from the top down, so where rectangles overlap the upper enabled control gets
    // the mouse.
    for (hgeGUIObject* ctrl = GetLastCtrl(); ctrl; ctrl = ctrl->prev)
    {
        if (ctrl->rect.TestPoint(m_mx, m_my) && ctrl->bEnabled)
        {
            if (m_ctrlOver != ctrl)
            {
                if (m_ctrlOver)
                    m_ctrlOver->MouseOver(false);
                ctrl->MouseOver(true);
                m_ctrlOver = ctrl;
            }
            return ProcessCtrl(ctrl) ? ctrl->id : 0;
        }
    }
    if (m_ctrlOver)
    {
        m_ctrlOver->MouseOver(false);
        m_ctrlOver = nullptr;
    }
    return 0;
}

bool hgeGUI::Navigate(int key)
{
    const bool back =
        ((m_navMode & HGEGUI_LEFTRIGHT) && key == HGEK_LEFT) || ((m_navMode & HGEGUI_UPDOWN) && key == HGEK_UP);
    const bool forward =
        ((m_navMode & HGEGUI_LEFTRIGHT) && key == HGEK_RIGHT) || ((m_navMode & HGEGUI_UPDOWN) && key == HGEK_DOWN);
    if (!back && !forward)
        return false;
    if (hgeGUIObject* ctrl = NextFocusable(forward))
        SetFocus(ctrl->id);
    // The key counts as used even when no control could take the focus.
    return true;
}

hgeGUIObject* hgeGUI::NextFocusable(bool forward) const
{
    auto step = [forward](const hgeGUIObject* ctrl) { return forward ? ctrl->next : ctrl->prev; };
    hgeGUIObject* const first = forward ? m_ctrls : GetLastCtrl();
    // Without a focus the walk starts at the end it moves away from.
    hgeGUIObject* ctrl = m_ctrlFocus ? step(m_ctrlFocus) : first;
    // Without a focus the first pass already covers the whole list, and a second would have no
    // focused control to stop at. With a focus on the last of three controls, HGEGUI_CYCLED and
    // forward, the step gives null, the walk restarts at the first and ends at the focused one if
    // no other qualifies.
    bool wrapped = !m_ctrlFocus;
    for (;;)
    {
        if (!ctrl)
        {
            if (wrapped || !(m_navMode & HGEGUI_CYCLED))
                return nullptr;
            wrapped = true;
            ctrl = first;
        }
        if (ctrl == m_ctrlFocus)
            return nullptr;
        if (CanFocus(ctrl))
            return ctrl;
        ctrl = step(ctrl);
    }
}

bool hgeGUI::ProcessCtrl(hgeGUIObject* ctrl)
{
    bool result = false;
    if (m_lNow && !m_lBefore)
    {
        // The lock sends later updates to this control until both buttons are up, so a drag that
        // leaves the rectangle stays with it.
        m_ctrlLock = ctrl;
        SetFocus(ctrl->id);
        result = ctrl->MouseLButton(true);
    }
    if (m_rNow && !m_rBefore)
    {
        m_ctrlLock = ctrl;
        SetFocus(ctrl->id);
        result = result || ctrl->MouseRButton(true);
    }
    if (!result && !m_lNow && m_lBefore)
        result = ctrl->MouseLButton(false);
    if (!result && !m_rNow && m_rBefore)
        result = ctrl->MouseRButton(false);
    if (!result && m_wheel != 0)
        result = ctrl->MouseWheel(m_wheel);
    // Comes last, when no other handler answered true, and runs whether or not the mouse moved.
    // The position is relative to the control: mouse (130, 75) over a corner at (100, 50) gives
    // (30, 25).
    if (!result)
        result = ctrl->MouseMove(m_mx - ctrl->rect.x1, m_my - ctrl->rect.y1);
    return result;
}

void hgeGUI::UpdateCtrls()
{
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        if (ctrl->bVisible)
            ctrl->ExtraUpdate();
}

// Draws from the first control to the last, so upper windows cover lower ones, with the cursor
// over them all.
void hgeGUI::Render(bool withCursor)
{
    // The system cursor stays hidden for good; the platform layer hides it over the window.
    for (hgeGUIObject* ctrl = m_ctrls; ctrl; ctrl = ctrl->next)
        if (ctrl->bVisible)
            ctrl->Render();
    if (withCursor)
        RenderCursor();
}

void hgeGUI::RenderCursor()
{
    if (!m_hge->Input_IsMouseOver() || !m_cursor || !m_cursorVisible)
        return;
    // One scale for both axes keeps the cursor's proportions: with scales 1.5 and 2, a mouse at
    // (100, 100) draws at (150, 200), twice the size.
    const float s = std::max(m_mouseScaleX, m_mouseScaleY);
    m_cursor->RenderEx(m_mx * m_mouseScaleX, m_my * m_mouseScaleY, 0.0f, s, s);
}
