/*
 * Drives the picture's alpha with one countdown that is reloaded for each phase; Update moves the
 * phases on, and Disappear can jump ahead to the last.
 */
#include "screens/PiggieSpeech.h"

#include "base/FormattedException.h"

PiggieSpeech::PiggieSpeech(const std::string& picturePath, const Vector2& centre, float appearTime, float lifeTime,
                           float disappearTime)
    : StaticSpriteObj(picturePath, centre), m_timer(appearTime), m_appearTime(appearTime), m_lifeTime(lifeTime),
      m_disappearTime(disappearTime)
{
    SetAlpha(0.0f);
}

PiggieSpeech::~PiggieSpeech() = default;

void PiggieSpeech::Update(float dt)
{
    Obj::Update(dt);
    m_timer -= dt;
    switch (m_phase)
    {
    case PHASE_APPEARING:
        // The timer runs down, so the alpha is the share of time already spent: with 0.5 s to
        // appear and 0.2 s left it is 1 - 0.4 = 0.6.
        if (m_timer < 0.0f)
        {
            m_phase = PHASE_SHOWN;
            m_timer = m_lifeTime;
            SetAlpha(1.0f);
        }
        else
            SetAlpha(1.0f - m_timer / m_appearTime);
        break;
    case PHASE_SHOWN:
        if (m_timer < 0.0f)
        {
            m_phase = PHASE_DISAPPEARING;
            m_timer = m_disappearTime;
        }
        break;
    case PHASE_DISAPPEARING:
        if (m_timer < 0.0f)
            Kill();
        else
            SetAlpha(m_timer / m_disappearTime);
        break;
    default:
        FailAssertion("PiggieSpeech", 37, "0");
    }
}

void PiggieSpeech::Disappear()
{
    // Without this check a repeated call would start the fade again from full alpha.
    if (m_phase == PHASE_DISAPPEARING)
        return;
    m_phase = PHASE_DISAPPEARING;
    m_timer = m_disappearTime;
}
