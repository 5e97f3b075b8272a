/*
 * Gives a static sprite a visible flag that gates drawing and hit testing; Hide calls OnMouseLeave
 * before it clears the flag.
 */
#include "framework/Obj.h"

#include "framework/Helpers.h"

Control::Control(const std::string& spritePath, const Vector2& centre, float z) : StaticSpriteObj(spritePath, centre)
{
    SetZ(z);
}

void Control::Hide()
{
    OnMouseLeave();
    m_visible = false;
}

void Control::Render()
{
    if (m_visible)
        StaticSpriteObj::Render();
}

bool Control::HitTest(const Vector2& point)
{
    return m_visible && IsPointInRect(point, GetPos(), GetSize());
}
