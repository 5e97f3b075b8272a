/*
 * Drives a picture's alpha and scale through fade-in, showing and fade-out with one countdown
 * timer. Start must come before the first Update, which then reports when the fade-out is over so
 * the owner can close. The section is kept by pointer and read again when showing begins, so it
 * must outlive this object.
 */
#include "framework/AppearDisappearPhases.h"

#include "base/FormattedException.h"
#include "framework/Config.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "framework/SectionKeys.h"
#include "framework/Wnd.h"

AppearDisappearPhases::AppearDisappearPhases(ConfigSection* section)
    : m_section(section), m_appearTime(GetDuration(*section, "AppearTime")),
      m_disappearTime(GetDuration(*section, "DisappearTime")),
      m_disappearScale(GetFloatInRange(*section, "DisappearScale", 0.0f, MAX_DRAW_SCALE))
{
    // A missing or endless one would otherwise stop the game in the middle of play.
    GetDuration(*section, "LifeTime");
}

void AppearDisappearPhases::Start(StaticSpriteObj* image)
{
    m_state = APPEARING;
    m_timer = m_appearTime;
    // A finished fade-out leaves the picture at another scale, so a restart resets it.
    image->SetScale(1.0f);
    image->SetAlpha(0.0f);
}

bool AppearDisappearPhases::Update(float dt, StaticSpriteObj* image)
{
    // At most one phase changes per update, and the overshoot is dropped: with 0.1 s left and dt
    // 0.3, the showing phase still gets its full "LifeTime".
    m_timer -= dt;
    switch (m_state)
    {
    case APPEARING:
        if (m_timer >= 0.0f)
        {
            image->SetAlpha(1.0f - m_timer / m_appearTime);
        }
        else
        {
            m_state = SHOWING;
            m_timer = m_section->GetFloat("LifeTime");
            image->SetAlpha(1.0f);
        }
        return false;
    case SHOWING:
        if (m_timer < 0.0f)
        {
            m_state = DISAPPEARING;
            m_timer = m_disappearTime;
        }
        return false;
    case DISAPPEARING:
        if (m_timer >= 0.0f)
        {
            // Runs from 1 down to 0. With a "DisappearScale" of 2 and a quarter of the time left,
            // the scale is 1.75 and alpha 0.25.
            const float t = m_timer / m_disappearTime;
            image->SetScale(Lerp(m_disappearScale, 1.0f, t));
            image->SetAlpha(t);
            return false;
        }
        return true;
    default:
        ASSERT(0);
    }
    return false;
}

StaticSpriteObj* ReplaceImage(Wnd& wnd, StaticSpriteObj* old, const std::string& path, const Vector2& pos)
{
    StaticSpriteObj* image = new StaticSpriteObj(path, pos);
    // Copied before the old picture is killed. The caller must use the returned pointer from here
    // on.
    image->SetScale(old->GetScale());
    image->SetAlpha(old->GetAlpha());
    old->Kill();
    wnd.AddObj(image);
    return image;
}
