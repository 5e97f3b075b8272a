/*
 * Runs a window through its states and routes input to its controls. Show starts the fade-in or
 * goes straight to SHOWN, Hide starts the fade-out, and Update counts the shared timer down, turns
 * it into the objects' alpha and pops the window at the end. Mouse input is turned into design
 * coordinates, matched to a control by FindControlAt and passed on through the virtual callbacks.
 * Clicks and keys act only in the SHOWN state; otherwise they are swallowed.
 */
#include "framework/Wnd.h"

#include <algorithm>
#include <stdexcept>

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "framework/ScreenOptions.h"

namespace
{
// A zero fade time shows (or closes) the window at once instead of dividing by zero.
float FadeFraction(float timer, float time)
{
    return time > 0.0f ? timer / time : 0.0f;
}
} // namespace

Wnd::Wnd(const char* section, bool materialize)
    : m_materialize(materialize), m_materializeTime(g_app->GetEngineConfig()->GetWindowMaterializeTime()),
      m_dematerializeTime(g_app->GetEngineConfig()->GetWindowDematerializeTime())
{
    rect.Set(0.0f, 0.0f, 1e6f, 1e6f);
    if (section)
    {
        m_section = &g_gui->GetConfig().GetSection(section);
        try
        {
            m_materializeTime = m_section->GetFloat("MaterializeTime");
            m_dematerializeTime = m_section->GetFloat("DematerializeTime");
        }
        catch (...)
        {
            // Both keys are optional: the defaults stay.
        }
        // Checked after the try block, because its catch (...) would swallow an exception thrown
        // for a bad value.
        CheckFadeTime("MaterializeTime", m_materializeTime);
        CheckFadeTime("DematerializeTime", m_dematerializeTime);
    }
}

void Wnd::CheckFadeTime(const char* key, float time) const
{
    if (!(time >= 0.0f && time <= MAX_DURATION))
        FailConfigValue(*m_section, key, "must be from 0 to 60");
}

Wnd::~Wnd() = default;

ConfigSection* Wnd::_ConfigSection() const
{
    if (!m_section)
        throw std::logic_error("Wnd::_ConfigSection(): config section was not inited");
    return m_section;
}

SectionKeys Wnd::Keys() const
{
    return SectionKeys(*_ConfigSection());
}

void Wnd::Render()
{
    m_objects.Render();
}

void Wnd::Update(float dt)
{
    bool toPop = false;
    switch (m_state)
    {
    case MATERIALIZING:
        m_timer -= dt;
        if (m_timer < 0.0f)
        {
            m_timer = 0.0f;
            m_state = SHOWN;
        }
        // The timer runs down, so the alpha is 1 minus the fraction left: 0.2 left of 0.5 seconds
        // gives 0.6.
        m_alpha = Lerp(1.0f, 0.0f, FadeFraction(m_timer, m_materializeTime));
        break;
    case DEMATERIALIZING:
        m_timer -= dt;
        if (m_timer < 0.0f)
        {
            m_timer = 0.0f;
            m_state = CLOSED;
            toPop = true;
        }
        m_alpha = FadeFraction(m_timer, m_dematerializeTime);
        break;
    default:
        m_alpha = 1.0f;
        break;
    }
    // Set before the objects update, so an object that sets its own alpha in Update has the last
    // word for this frame.
    SetObjectsAlpha(m_alpha, false);
    m_objects.Update(dt);
    ProcessRemovals();
    // Popping comes last, so nothing in this update works on the window after it has left the
    // stack.
    if (toPop)
        g_gui->PopWindow(id);
}

void Wnd::Show(Wnd* from)
{
    if (!from && m_materialize)
    {
        // The state is set before SetObjectsAlpha, which reads it to decide whether the background
        // stays opaque.
        m_state = MATERIALIZING;
        m_timer = m_materializeTime;
        m_alpha = 0.0f;
        SetObjectsAlpha(0.0f, false);
    }
    else
    {
        m_state = SHOWN;
        m_alpha = 1.0f;
        SetObjectsAlpha(1.0f, false);
    }
}

void Wnd::Hide()
{
    // A window made without materialize goes through this state too: its objects keep their alpha,
    // and it is popped when the time is up.
    m_state = DEMATERIALIZING;
    m_timer = m_dematerializeTime;
    m_alpha = 1.0f;
    SetObjectsAlpha(1.0f, false);
}

void Wnd::SetShown()
{
    m_state = SHOWN;
    m_alpha = 1.0f;
}

void Wnd::SetObjectsAlpha(float alpha, bool force)
{
    if (!m_materialize && !force)
        return;
    for (Obj* o : m_objects)
        o->SetAlpha(alpha);
    // Has to follow the loop, which has just given the background the fading alpha if it is one of
    // the objects.
    if (m_background && ((m_keepBgOpaqueMaterializing && m_state == MATERIALIZING) ||
                         (m_keepBgOpaqueDematerializing && m_state == DEMATERIALIZING)))
        m_background->SetAlpha(1.0f);
}

void Wnd::ResetState()
{
    ProcessRemovals();
    // The opaque-background requests last for one opening and must be made again for the next.
    m_keepBgOpaqueMaterializing = false;
    m_keepBgOpaqueDematerializing = false;
}

int Wnd::AddObj(Obj* o)
{
    return m_objects.AddObj(o);
}

void Wnd::AddControl(Control* c)
{
    // m_objects owns and draws the control; m_controls is a second, non-owning list for hit tests,
    // so both must be kept in step.
    m_objects.AddObj(c);
    m_controls.push_back(c);
}

void Wnd::RemoveControl(Control* c)
{
    // Kill leaves the object in place until m_objects.ProcessRemovals, so the pointer can still be
    // compared below.
    c->Kill();
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), c), m_controls.end());
    if (m_hovered.obj == c)
        m_hovered = ObjRef();
    if (m_pressed.obj == c)
        m_pressed = ObjRef();
    if (m_defaultControl == c)
        m_defaultControl = nullptr;
    if (m_cancelControl == c)
        m_cancelControl = nullptr;
}

// Loops over a copy, since RemoveControl erases from m_controls and would invalidate the
// iterators.
void Wnd::ProcessRemovals()
{
    // A control killed without RemoveControl is forgotten before it is deleted.
    for (Control* c : std::vector<Control*>(m_controls))
        if (!c->IsAlive())
            RemoveControl(c);
    m_objects.ProcessRemovals();
}

void Wnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    for (const Obj* o : m_objects)
        o->CollectPictures(pictures);
}

Obj* Wnd::FindControlAt(const Vector2& p)
{
    for (Control* c : m_controls)
        if (c->IsAlive() && c->HitTest(p))
            return c;
    return nullptr;
}

// An object without an id gets no container, and Resolve then returns its pointer unchecked.
Wnd::ObjRef Wnd::MakeRef(Obj* o)
{
    ObjRef ref;
    ref.obj = o;
    if (o && o->GetId() != INVALID_ID)
    {
        ref.id = o->GetId();
        ref.container = o->GetContainer();
    }
    return ref;
}

Obj* Wnd::Resolve(const ObjRef& ref)
{
    // An object of a container counts only while the container still holds it alive.
    if (ref.obj && ref.container)
    {
        // The stored pointer is compared but not followed, as its object may be deleted. A null
        // result differs from it, so IsAlive is not called on null.
        Obj* live = ref.container->GetEntityByObjId(ref.id);
        if (live != ref.obj || !live->IsAlive())
            return nullptr;
    }
    return ref.obj;
}

bool Wnd::MouseMove(float x, float y)
{
    if (g_gui->IsFading() || IsInTransition())
        return true;
    const Vector2 p = Vector2::Scale(Vector2(x, y), g_app->GetScreenOptions()->GetInvScale());
    Obj* o = FindControlAt(p);
    Obj* hovered = Resolve(m_hovered);
    if (o != hovered)
    {
        if (Control* old = dynamic_cast<Control*>(hovered))
            old->OnMouseLeave();
        Control* c = dynamic_cast<Control*>(o);
        if (c)
            c->OnMouseEnter();
        // Gets null when the pointer has moved off the controls.
        OnControlHovered(c);
        m_hovered = MakeRef(o);
    }
    return o != nullptr;
}

bool Wnd::MouseLButton(bool down)
{
    if (g_gui->IsFading() || !IsShown())
        return true;
    Obj* o = FindControlAt(GetGameMousePos());
    if (down)
    {
        // A press on nothing is stored as null, so a release on nothing matches it and reports a
        // click with a null object. Pressing one control and releasing over another reports
        // nothing.
        m_pressed = MakeRef(o);
    }
    else if (Resolve(m_pressed) == o)
    {
        // The press is kept after the release, as the window always did.
        if (Control* c = dynamic_cast<Control*>(o))
            c->OnClick();
        OnControlClicked(o);
    }
    return o != nullptr;
}

bool Wnd::KeyClick(int key, int chr)
{
    if (g_gui->IsFading() || !IsShown())
        return true;
    g_gui->OnKeyClick(key, chr);
    // The keys call OnControlClicked alone; the control's OnClick runs for mouse clicks only.
    if ((key == HGEK_ENTER || key == HGEK_SPACE) && m_defaultControl)
    {
        OnControlClicked(m_defaultControl);
        return true;
    }
    if (key == HGEK_ESCAPE && m_cancelControl)
        OnControlClicked(m_cancelControl);
    return true;
}

Vector2 GetGameMousePos()
{
    float x = 0.0f, y = 0.0f;
    g_app->GetHge()->Input_GetMousePos(&x, &y);
    // With an inverse scale of 0.5 on both axes, the window pixel (800, 600) becomes (400, 300).
    return Vector2::Scale(Vector2(x, y), g_app->GetScreenOptions()->GetInvScale());
}

void SetGameMousePos(const Vector2& p)
{
    const Vector2 s = Vector2::Scale(p, g_app->GetScreenOptions()->GetScale());
    g_app->GetHge()->Input_SetMousePos(s.x, s.y);
}
