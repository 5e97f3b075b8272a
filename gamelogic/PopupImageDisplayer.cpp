/*
 * Fades a picture in, holds it and fades it out, with one timer that counts down and is refilled
 * at each change of state. Update runs the timer first and sets the alpha from what is left.
 */
#include "gamelogic/PopupImageDisplayer.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"

namespace
{
// A zero fade time shows (or hides) the picture at once instead of dividing by zero.
float FadeFraction(float timer, float time)
{
    return time > 0.0f ? timer / time : 0.0f;
}
} // namespace

PopupImageDisplayer::PopupImageDisplayer(const std::string& modelName, float fadeInTime, float lifeTime,
                                         float fadeOutTime)
    : SimpleAnimatedObj(modelName), m_timer(fadeInTime), m_fadeInTime(fadeInTime), m_lifeTime(lifeTime),
      m_fadeOutTime(fadeOutTime)
{
    SetAnimAlpha(0, 0.0f);
}

PopupImageDisplayer::~PopupImageDisplayer() = default;

bool PopupImageDisplayer::RunTimer(float dt)
{
    m_timer -= dt;
    if (m_timer >= 0.0f)
        return false;
    // Clamping to 0 makes each fade end on its exact final alpha; time overrun is not carried into
    // the next state.
    m_timer = 0.0f;
    return true;
}

void PopupImageDisplayer::Update(float dt)
{
    SimpleAnimatedObj::Update(dt);
    const bool runOut = RunTimer(dt);
    switch (m_state)
    {
    case FADING_IN:
        SetAnimAlpha(0, Lerp(1.0f, 0.0f, FadeFraction(m_timer, m_fadeInTime)));
        if (runOut)
        {
            m_state = SHOWING;
            m_timer = m_lifeTime;
        }
        break;
    case SHOWING:
        SetAnimAlpha(0, 1.0f);
        if (runOut)
        {
            m_state = FADING_OUT;
            m_timer = m_fadeOutTime;
        }
        break;
    case FADING_OUT:
        SetAnimAlpha(0, FadeFraction(m_timer, m_fadeOutTime));
        if (runOut)
            OnFinished();
        break;
    default:
        ASSERT(0);
    }
}

void PopupImageDisplayer::SetLifeTime(float lifeTime)
{
    if (lifeTime >= m_lifeTime)
        return;
    // With a life of 5 and 2 left, a new life of 4 leaves 1. A new life of 2 leaves -1, so showing
    // ends at the next update.
    if (m_state == SHOWING)
        m_timer -= m_lifeTime - lifeTime;
    m_lifeTime = lifeTime;
}
