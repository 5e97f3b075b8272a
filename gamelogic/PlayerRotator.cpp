/*
 * Runs the mouse-driven ring as a state machine. OnMouseMove gathers motion while the ring is
 * ready and StartTurn picks a full turn or a bump; Update then moves the angle frame by frame
 * through StepAngle and switches state when a target or timer is reached. A target, a signed speed
 * and the accumulated mouse motion are shared by these steps, and SetState clears the motion and
 * the target on entering the ready or detached state. A target must therefore be set after such a
 * switch, not before it.
 */
#include "gamelogic/PlayerRotator.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/Field.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"

#include <cmath>

PlayerRotator* g_cursorRotator = nullptr;
PlayerRotator* g_mainRotator = nullptr;

namespace
{
// In the units of dt. While arming, OnMouseMove ignores motion, so a hand still pushing after a
// bump can't start the next one at once.
constexpr float ARMING_TIME = 0.2f;
constexpr float TURN_BACK_SPEED_FACTOR = 2.0f;

} // namespace

PlayerRotator::PlayerRotator(Field* field) : BaseRotator(field)
{
    SoundsServer* sounds = g_app->GetSoundsServer();
    m_rotateBackSound = sounds->LoadSound("rotate_back.ogg", true);
    m_blockSound = sounds->LoadSound("block.ogg", true);
}

void PlayerRotator::PlayRotatorSound(int id) const
{
    g_app->GetSoundsServer()->PlaySound(id, false, true, 1.0f);
}

// ---- Taking and letting go ----

bool PlayerRotator::Attach(const Vector2& /*pos*/)
{
    if (!BaseRotator::Attach(GetPos()))
        return false;
    SetState(STATE_READY);
    return true;
}

void PlayerRotator::Show()
{
    BaseRotator::Show();
    // Only a rotator that has a lead reports its cell to the field; Detach withdraws it under the
    // same condition.
    if (GetLead())
        GetField()->SetRotatorCell(GetField()->GetCellAt(GetPos(), Field::CELL_RADIUS));
}

void PlayerRotator::Detach(bool notifyField)
{
    BaseRotator::Detach(notifyField);
    SetState(STATE_DETACHED);
    if (GetLead())
        GetField()->SetRotatorCell(INVALID_POINT);
}

// ---- States ----

void PlayerRotator::SetState(int state)
{
    switch (state)
    {
    case STATE_READY:
    case STATE_DETACHED:
        m_mouseSum = 0.0f;
        m_targetAngle = 0.0f;
        m_standTimer = 0.0f;
        break;
    case STATE_TURNING_BACK:
        // A zero step only tests whether the angle already sits on the target still in force, as
        // RotateBack sets its own target afterwards. From the ready state that target is 0, so a
        // ring that was never turned goes back silently.
        if (!StepAngle(0.0f))
            PlayRotatorSound(m_rotateBackSound);
        break;
    case STATE_ARMING:
        m_armTimer = 0.0f;
        break;
    case STATE_BUMP_OUT:
        PlayRotatorSound(m_blockSound);
        break;
    case STATE_BUMP_PAUSE:
        m_pauseTimer = GameCfg().FishkaBlockedPauseTime;
        break;
    case STATE_TURNING:
    case STATE_BUMP_BACK:
        break;
    default:
        ASSERT(!"unknown rotator state");
    }
    m_state = state;
}

void PlayerRotator::SetTargetAngle(const char* /*label*/, float angle)
{
    m_targetAngle = angle;
}

bool PlayerRotator::StepAngle(float dt)
{
    float next = GetAngle() + m_speed * dt;
    // The product is zero or negative once the step lands on the target or crosses it: from 0.9 by
    // 0.2 towards 1.0 gives 0.1 * -0.1, and the angle is clamped to 1.0. A long frame thus can't
    // overshoot. The speed must point at the target, or it is never reached; an angle already
    // there counts as reached at any speed.
    const bool reached = (next - m_targetAngle) * (GetAngle() - m_targetAngle) <= 0.0f;
    if (reached)
        next = m_targetAngle;
    SetAngle(next);
    return reached;
}

// ---- Mouse ----

void PlayerRotator::OnMouseMove(const Vector2& delta)
{
    if (m_state != STATE_READY)
        return;
    m_mouseSum += delta.x;
    if (!(std::fabs(m_mouseSum) > GameCfg().DeltaMouseToStartRotate))
        return;
    const bool positive = Sign(m_mouseSum) > 0;
    bool allowed = CanTurn(positive);
    // The two rings turn together, so one blocked ring is enough to make this one bump.
    if (const BaseRotator* lead = GetLead())
        allowed = allowed && lead->CanTurn(positive);
    StartTurn(allowed);
    ShowTouchedFishkas();
}

// A blocked ring bumps out and back; mouseSum is kept, the way back uses its sign.
void PlayerRotator::StartTurn(bool allowed)
{
    const float sign = static_cast<float>(Sign(m_mouseSum));
    const GameLogicConfig& cfg = GameCfg();
    if (allowed)
    {
        SetState(STATE_TURNING);
        SetTargetAngle("1", GetAngle() + sign * SECTOR);
        m_speed = sign * cfg.RotationSpeed;
    }
    else
    {
        SetState(STATE_BUMP_OUT);
        SetTargetAngle("2", GetAngle() + sign * cfg.FishkaBlockedRotAngle);
        m_speed = sign * cfg.RotationSpeed * cfg.FishkaBlockedRotSpeedCoeff;
    }
}

void PlayerRotator::RotateBack()
{
    if (m_state == STATE_TURNING_BACK || m_state == STATE_DETACHED)
        return;
    // Without pieces the ring has no cycle to go back by: it just lets go.
    if (GetNumFishkas() == 0)
    {
        Detach(true);
        return;
    }
    SetState(STATE_TURNING_BACK);
    SetTargetAngle("3", 0.0f);
    const float span = GetNumFishkas() * SECTOR;
    // Whole turns go at once, so no angle keeps the loops below going.
    float a = std::fabs(GetAngle()) > 2.0f * span ? std::fmod(GetAngle(), span) : GetAngle();
    while (a > span / 2.0f + SECTOR_TOLERANCE)
        a -= span;
    while (a < -span / 2.0f - SECTOR_TOLERANCE)
        a += span;
    SetAngle(a);
    m_speed = static_cast<float>(Sign(-a)) * TURN_BACK_SPEED_FACTOR * GameCfg().RotationSpeed;
}

// ---- The frame ----

void PlayerRotator::Update(float dt)
{
    BaseRotator::Update(dt);
    switch (m_state)
    {
    case STATE_ARMING:
        m_armTimer += dt;
        if (m_armTimer > ARMING_TIME)
            SetState(STATE_READY);
        break;
    case STATE_READY:
        UpdateReady(dt);
        break;
    case STATE_TURNING:
        if (StepAngle(dt))
        {
            ShowGroupsAfterTurn();
            SetState(STATE_READY);
        }
        break;
    case STATE_TURNING_BACK:
        if (StepAngle(dt))
            Detach(true);
        break;
    case STATE_DETACHED:
        break;
    case STATE_BUMP_OUT:
        if (StepAngle(dt))
            SetState(STATE_BUMP_PAUSE);
        break;
    case STATE_BUMP_PAUSE:
        UpdateBumpPause(dt);
        break;
    case STATE_BUMP_BACK:
        if (StepAngle(dt))
            FinishBump();
        break;
    default:
        ASSERT(!"unknown rotator state");
    }
}

void PlayerRotator::UpdateReady(float dt)
{
    m_standTimer += dt;
    // Small motion below the turn threshold doesn't restart this timer, and past the limit
    // TryRelease is called again on each ready frame.
    if (m_standTimer > GameCfg().StandTimeBeforeDetach)
        TryRelease();
}

void PlayerRotator::UpdateBumpPause(float dt)
{
    m_pauseTimer -= dt;
    if (!(m_pauseTimer < 0.0f))
        return;
    // StepAngle left the ring exactly on the outward target, so subtracting the same signed angle
    // leads back to where the bump began.
    SetTargetAngle("4", GetAngle() - static_cast<float>(Sign(m_mouseSum)) * GameCfg().FishkaBlockedRotAngle);
    m_speed = -m_speed;
    SetState(STATE_BUMP_BACK);
}

// The blockers swell only once the bump is back, showing what held the ring.
void PlayerRotator::FinishBump()
{
    ShowGroupsAfterTurn();
    SetState(STATE_ARMING);
    for (int id : GetBlockers())
        if (auto* fishka = dynamic_cast<Fishka*>(GetContainer()->GetEntityByObjId(id)))
            fishka->StartBlockedShake();
}
