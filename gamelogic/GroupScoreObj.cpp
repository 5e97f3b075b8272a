/*
 * Shows a number that drifts at a steady speed while it fades in, holds and fades out, then
 * removes itself. The constructor picks the timings by kind and fixes the text; after that, each
 * Update moves the banner and derives its alpha from the total time lived.
 */
#include "gamelogic/GroupScoreObj.h"

#include "base/FormattedException.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/ScoreBanner.h"
#include "platform/hgefont.h"

#include <cstdio>

// Shared by both kinds, so banners made one after another take successive depth steps.
int GroupScoreObj::s_depthCounter = 0;

namespace
{
const float BASE_Z = 17.0f;
// Score banners lie over the combo numbers, each kind in its own half of the range.
const float KIND_Z_RANGE = 0.5f;
} // namespace

GroupScoreObj::GroupScoreObj(int value, int kind) : m_kind(kind)
{
    const float step = static_cast<float>(TakeBannerDepthStep(s_depthCounter));
    // Combo numbers start at 17.0 and scores at 17.5.
    SetZ(BASE_Z + step * KIND_Z_RANGE / BANNER_DEPTH_STEPS + (kind == KIND_SCORE ? KIND_Z_RANGE : 0.0f));
    const GameLogicConfig& cfg = GameCfg();
    switch (kind)
    {
    case KIND_SCORE:
        m_emergeTime = cfg.GroupScoreBannerEmergeTime;
        m_lifeTime = cfg.GroupScoreBannerLifeTime;
        m_deathTime = cfg.GroupScoreBannerDeathTime;
        m_velocity = cfg.GroupScoreBannerVelocity;
        m_maxAlpha = cfg.GroupScoreBannerMaxAlpha;
        break;
    case KIND_COMBO_NUMBER:
        m_emergeTime = cfg.ComboNumBannerEmergeTime;
        m_lifeTime = cfg.ComboNumBannerLifeTime;
        m_deathTime = cfg.ComboNumBannerDeathTime;
        m_velocity = cfg.ComboNumBannerVelocity;
        m_maxAlpha = cfg.ComboNumBannerMaxAlpha;
        break;
    default:
        ASSERT(0);
    }
    // A value of 5 becomes "5q" as a combo number and "5" as a score.
    std::snprintf(m_text, sizeof(m_text), kind == KIND_COMBO_NUMBER ? "%dq" : "%d", value);
    SetAlpha(0.0f);
}

void GroupScoreObj::Update(float dt)
{
    Obj::Update(dt);
    m_timer += dt;
    SetPos(GetPos() + Vector2(0.0f, m_velocity * dt));
    UpdateAlpha();
}

// Fade in, full, fade out, each phase measured from the end of the one before; then gone.
void GroupScoreObj::UpdateAlpha()
{
    float t = m_timer;
    if (t < m_emergeTime)
    {
        // With an emerge time of 0.2, a maximum of 0.8 and t at 0.05, alpha is 0.2. An emerge time
        // of 0 skips this branch, so it is never a divisor.
        SetAlpha(m_maxAlpha * t / m_emergeTime);
        return;
    }
    t -= m_emergeTime;
    if (t < m_lifeTime)
    {
        SetAlpha(m_maxAlpha);
        return;
    }
    t -= m_lifeTime;
    if (t < m_deathTime)
    {
        SetAlpha((1.0f - t / m_deathTime) * m_maxAlpha);
        return;
    }
    SetAlpha(0.0f);
    Kill();
}

void GroupScoreObj::Render()
{
    RenderBannerText(*this, m_kind, m_text, HGETEXT_CENTER);
}
