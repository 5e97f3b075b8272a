/*
 * Ages a combo figure's banner in Update until its lifetime is spent, the age driving both scale
 * and alpha, while Render only draws the text fixed at construction.
 */
#include "gamelogic/MaxComboObj.h"

#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/ScoreBanner.h"
#include "platform/hgefont.h"

#include <cstdio>

int MaxComboObj::s_depthCounter = 0;

namespace
{
// Later banners lie under earlier ones.
const float TOP_Z = 18.0f;
} // namespace

MaxComboObj::MaxComboObj(int combo, const Vector2& pos)
{
    SetZ(TOP_Z - static_cast<float>(TakeBannerDepthStep(s_depthCounter)) / BANNER_DEPTH_STEPS);
    const GameLogicConfig& cfg = GameCfg();
    m_lifeTime = cfg.MaxComboBannerLifeTime;
    m_maxScale = cfg.MaxComboBannerMaxScale;
    std::snprintf(m_text, sizeof(m_text), "%d", combo);
    SetPos(pos);
}

void MaxComboObj::Update(float dt)
{
    Obj::Update(dt);
    m_timer += dt;
    // Holding the age at the lifetime keeps t from passing 1, which would take the alpha below 0
    // and the scale beyond its maximum.
    if (m_timer > m_lifeTime)
    {
        m_timer = m_lifeTime;
        Kill();
    }
    const float t = m_timer / m_lifeTime;
    SetScale(Lerp(1.0f, m_maxScale, t));
    SetAlpha(1.0f - t);
}

void MaxComboObj::Render()
{
    RenderBannerText(*this, FONT_SCORE, m_text, HGETEXT_CENTER | HGETEXT_MIDDLE);
}
