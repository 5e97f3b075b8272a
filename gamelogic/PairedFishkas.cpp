/*
 * Draws the link between two pieces and takes it through three states: fading in, shown, fading
 * out. The pieces are looked up by id for each use, so one that has gone is simply not found.
 * Update runs the fades on a timer counting down and kills the link once it has faded out or,
 * before that, lost a piece.
 */
#include "gamelogic/PairedFishkas.h"

#include "base/FormattedException.h"
#include "framework/ObjContainer.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"

#include <cmath>

namespace
{
const float PAIR_Z = 9.0f;

} // namespace

// The pieces keep their kinds: a pair is a link between two plain pieces, not a kind of its own.
PairedFishkas::PairedFishkas(Fishka* first, Fishka* second)
    : SimpleAnimatedObj("Pair"), m_firstId(first->GetId()), m_secondId(second->GetId()),
      m_pieces(first->GetContainer()), m_timer(GameCfg().ExtraPairAppearTime)
{
    SetZ(PAIR_Z);
    UpdatePlacement();
    SetAlpha(0.0f);
    SetScale(GameCfg().ExtraPairAppearScale);
}

Fishka* PairedFishkas::GetFishka(int id) const
{
    auto* fishka = m_pieces ? dynamic_cast<Fishka*>(m_pieces->GetEntityByObjId(id)) : nullptr;
    return fishka && fishka->IsAlive() ? fishka : nullptr;
}

void PairedFishkas::Attach()
{
    for (int id : {m_firstId, m_secondId})
        if (Fishka* fishka = GetFishka(id))
            fishka->SetPairId(GetId());
}

void PairedFishkas::StartDisappear()
{
    for (int id : {m_firstId, m_secondId})
        if (Fishka* fishka = GetFishka(id))
            fishka->SetPairId(INVALID_ID);
    m_state = STATE_DISAPPEARING;
    // The fade out starts from the full picture, even if the link was still fading in.
    SetAlpha(1.0f);
    SetScale(1.0f);
    m_timer = GameCfg().ExtraPairDisappearTime;
}

// The artwork hangs down the screen at angle 0.
void PairedFishkas::UpdatePlacement()
{
    const Fishka* first = GetFishka(m_firstId);
    const Fishka* second = GetFishka(m_secondId);
    if (!first || !second)
        return;
    SetPos(first->GetPos());
    const Vector2 d = second->GetPos() - first->GetPos();
    // With y pointing down, a second piece straight below gives d = (0, 10) and angle 0; one to
    // the right, (10, 0), gives minus a quarter turn.
    SetAngle(-std::atan2(d.x, d.y));
}

void PairedFishkas::Update(float dt)
{
    SimpleAnimatedObj::Update(dt);
    switch (m_state)
    {
    case STATE_APPEARING:
        UpdateAppearing(dt);
        break;
    case STATE_SHOWN:
        break;
    case STATE_DISAPPEARING:
        UpdateDisappearing(dt);
        // A fading link skips the check below, so it finishes its fade though the blown piece is
        // gone.
        return;
    default:
        ASSERT(0);
    }
    if (!GetFishka(m_firstId) || !GetFishka(m_secondId))
        Kill();
}

void PairedFishkas::UpdateAppearing(float dt)
{
    const float appearTime = GameCfg().ExtraPairAppearTime;
    m_timer -= dt;
    if (m_timer < 0.0f)
    {
        m_timer = 0.0f;
        m_state = STATE_SHOWN;
    }
    // f runs from 1 to 0, and the clamp above makes it end at exactly 0, so alpha and scale land
    // on 1. With a starting scale of 3, halfway gives alpha 0.5 and scale 2.
    const float f = m_timer / appearTime;
    SetAlpha(1.0f - f);
    SetScale(1.0f + (GameCfg().ExtraPairAppearScale - 1.0f) * f);
}

void PairedFishkas::UpdateDisappearing(float dt)
{
    const float disappearTime = GameCfg().ExtraPairDisappearTime;
    m_timer -= dt;
    if (m_timer < 0.0f)
    {
        m_timer = 0.0f;
        Kill();
    }
    const float f = m_timer / disappearTime;
    SetAlpha(f);
    const float endScale = GameCfg().ExtraPairDisappearScale;
    SetScale(endScale + (1.0f - endScale) * f);
}
