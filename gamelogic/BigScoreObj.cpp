/*
 * Runs a score banner as a three-state timer: the constructor starts it transparent and plays the
 * sound, and Update moves it from appearing to shown to disappearing, then kills it. Each state
 * sets its own countdown, from which alpha and scale are derived. The sound id and the depth
 * counter are shared by all banners, and LoadSound has to run before the first banner, since the
 * id is -1 until then.
 */
#include "gamelogic/BigScoreObj.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/ScoreBanner.h"
#include "platform/hgefont.h"

#include <cstdio>

int BigScoreObj::s_depthCounter = 0;
int BigScoreObj::s_sound = -1;

namespace
{
const float BASE_Z = 22.0f;
const int DIGITS_PER_GROUP = 3;

} // namespace

std::string GroupDigits(int value)
{
    // The separator goes where the digits left are a multiple of three: 1500 has three left after
    // the 1 and gives 1'500. The minus sign is copied first and skipped, so -150 does not become
    // -'150.
    const std::string digits = std::to_string(value);
    const size_t first = value < 0 ? 1 : 0;
    std::string grouped = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i)
    {
        if (i > first && (digits.size() - i) % DIGITS_PER_GROUP == 0)
            grouped += '\'';
        grouped += digits[i];
    }
    return grouped;
}

BigScoreObj::BigScoreObj(int score, float pitch)
{
    // The depth step adds a fraction to the base depth; the cast keeps the division from dropping
    // it.
    SetZ(BASE_Z + static_cast<float>(TakeBannerDepthStep(s_depthCounter)) / BANNER_DEPTH_STEPS);
    SetScore(score);
    const GameLogicConfig& cfg = GameCfg();
    SetPos(cfg.BigScoreBannerPos);
    SetScale(cfg.BigScoreBannerInitScale);
    SetAlpha(0.0f);
    SetState(STATE_APPEARING, cfg.BigScoreBannerAppearTime);
    g_app->GetSoundsServer()->PlaySound(s_sound, false, true, pitch);
}

void BigScoreObj::SetScore(int score)
{
    std::snprintf(m_text, sizeof(m_text), "%s!", GroupDigits(score).c_str());
}

// Looked up on every call, as the special-piece sounds are.
void BigScoreObj::LoadSound()
{
    s_sound = g_app->GetSoundsServer()->LoadSound("wow.ogg", true);
}

void BigScoreObj::SetState(int state, float time)
{
    m_state = state;
    m_timer = time;
}

void BigScoreObj::Update(float dt)
{
    Obj::Update(dt);
    const GameLogicConfig& cfg = GameCfg();
    // At most one state change happens per call, and time overshot is dropped: the next state
    // starts with its full duration.
    m_timer -= dt;
    switch (m_state)
    {
    case STATE_APPEARING:
        if (m_timer < 0.0f)
        {
            SetState(STATE_SHOWN, cfg.BigScoreBannerLifeTime);
            // The last fading step usually stops short of full alpha, so it is set outright.
            SetAlpha(1.0f);
        }
        else
        {
            // With an appear time of 0.5 and 0.2 seconds left, alpha is 0.6.
            SetAlpha(1.0f - m_timer / cfg.BigScoreBannerAppearTime);
        }
        break;
    case STATE_SHOWN:
        if (m_timer < 0.0f)
            SetState(STATE_DISAPPEARING, cfg.BigScoreBannerDisappearTime);
        break;
    case STATE_DISAPPEARING:
        if (m_timer < 0.0f)
        {
            Kill();
        }
        else
        {
            // t falls from 1 to 0, which is why the final scale comes first in the Lerp and the
            // initial one second.
            const float t = m_timer / cfg.BigScoreBannerDisappearTime;
            SetScale(Lerp(cfg.BigScoreBannerDisappearScale, cfg.BigScoreBannerInitScale, t));
            SetAlpha(t);
        }
        break;
    default:
        ASSERT(0);
    }
}

void BigScoreObj::Render()
{
    RenderBannerText(*this, FONT_BIG, m_text, HGETEXT_CENTER | HGETEXT_MIDDLE);
}
