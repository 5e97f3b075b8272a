/*
 * Moves another object along a parabola by setting its position from the elapsed time, so no error
 * adds up from frame to frame. The constructor works out the start velocity that reaches the
 * target in the given time. Each update finds the object by id before the flyer pointer is used;
 * arrival may flash the pig, then tells the flyer and kills the mover.
 */
#include "gamelogic/ParabolicMover.h"

#include "framework/ObjContainer.h"
#include "framework/RenderEntity.h"
#include "gamelogic/GameLogic.h"

int ParabolicMover::s_nextSequenceNumber = 0;

namespace
{
const float PIG_LIGHT_Z = 19.0f;
// Only every fourth piece of a turn lights the pig, so a big cascade does not flicker.
const int PIECES_PER_PIG_LIGHT = 4;

} // namespace

ParabolicMover::ParabolicMover(ParabolicFlyer& flyer, const Vector2& target, float time)
    : m_flownId(flyer.GetFlightObj().GetId()), m_flyer(&flyer), m_start(flyer.GetFlightObj().GetPos()),
      m_target(target), m_velocity(ZERO_VECTOR), m_flightTime(time), m_sequenceNumber(s_nextSequenceNumber++)
{
    // A flight of no time arrives on its first frame instead of dividing by zero.
    if (time <= 0.0f)
        return;
    m_velocity.x = (target.x - m_start.x) / time;
    // Solved from y = vy*t + g*t*t/2: to go 100 down in 2 seconds with gravity 30, vy is 50 - 30 =
    // 20, and 20*2 + 30*4/2 gives 100 again.
    m_velocity.y = (target.y - m_start.y) / time - GameCfg().Gravity * time * 0.5f;
}

Vector2 ParabolicMover::PositionAt(float elapsed) const
{
    return m_start + Vector2(m_velocity.x * elapsed, (m_velocity.y + GameCfg().Gravity * elapsed * 0.5f) * elapsed);
}

void ParabolicMover::Update(float dt)
{
    Obj::Update(dt);
    Obj* flown = GetContainer()->GetEntityByObjId(m_flownId);
    if (!flown || flown->IsKilled())
    {
        Kill();
        return;
    }
    m_elapsed += dt;
    const bool arrived = m_elapsed > m_flightTime;
    if (arrived)
        m_elapsed = m_flightTime;
    flown->SetPos(arrived ? m_target : PositionAt(m_elapsed));
    if (arrived)
        OnArrived();
}

void ParabolicMover::OnArrived()
{
    if (m_flyer->LightsPigOnEveryFlight() || m_sequenceNumber % PIECES_PER_PIG_LIGHT == 0)
        SpawnPigLightForCode(m_flyer->GetFlightColor());
    m_flyer->OnFlightArrived();
    m_flownId = INVALID_ID;
    m_flyer = nullptr;
    Kill();
}

void ParabolicMover::SpawnPigLightForCode(int code)
{
    const std::vector<uint32_t>& colors = GameCfg().PigLightColors;
    // Codes count from 1 and the list from 0; code 0 or one past the list's end gives no flash.
    if (code >= 1 && code <= static_cast<int>(colors.size()))
        SpawnPigLight(colors[code - 1]);
}

void ParabolicMover::SpawnPigLight(DWORD color)
{
    const GameLogicConfig& cfg = GameCfg();
    auto* light = new SimpleAnimatedObj("PigLight");
    light->SetScale(cfg.PigLightScale);
    light->SetPos(cfg.PigLightPos);
    light->SetZ(PIG_LIGHT_Z);
    light->SetAnimation(0, 0, false);
    light->SetAnimColor(0, color);
    light->SetKillOnAnimEnd();
    GetContainer()->AddObj(light);
}
