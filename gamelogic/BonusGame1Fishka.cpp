/*
 * Moves one bonus piece through three states: flying, caught and blowing up. Update drives the
 * flight along a sine path and counts m_timer down, which holds the remaining life while flying
 * and the remaining fade while blowing up. OnClicked ends the flight one way or the other: Catch
 * hands the piece to a ParabolicMover, whose arrival comes back as Die, and StartBlowUp leaves the
 * rest to Update. Escapes, clicks and arrivals are reported to the field, which is looked up anew
 * for each report.
 */
#include "gamelogic/BonusGame1Fishka.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"

#include <cmath>

namespace
{
const float FLYING_Z = 2.0f;
// Caught pieces draw over the board's blowing pieces, later catches over earlier ones.
const float CAUGHT_Z = 15.0f;
const int CAUGHT_DEPTH_WRAP = 1000;
const int GOOD_ANIM = 0;
const int BAD_ANIM = 1;
constexpr const char* SOUND_FILES[] = {"golden_die_good.ogg", "golden_die_bad.ogg", "ball_finish.ogg"};

} // namespace

int BonusGame1Fishka::s_sounds[NUM_SOUNDS] = {-1, -1, -1};
int BonusGame1Fishka::s_caughtDepthCounter = 0;

BonusGame1Fishka::BonusGame1Fishka(BonusGame1Field* field, int color, bool good, const Vector2& start,
                                   const Vector2& velocity, float sinCoeff, float sinAmplitude, float lifeTime)
    : SimpleAnimatedObj("BonusGame1Fishka"), m_fieldId(field ? field->GetId() : INVALID_ID), m_color(color),
      m_good(good), m_start(start), m_velocity(velocity), m_sinCoeff(sinCoeff), m_sinAmplitude(sinAmplitude),
      m_side(Vector2(velocity.y, -velocity.x).Normalized()), m_timer(lifeTime)
{
    const GameLogicConfig& cfg = GameCfg();
    SetAnimation(0, good ? GOOD_ANIM : BAD_ANIM, true);
    const std::vector<uint32_t>& tints = cfg.OneColoredAnimColors;
    // Colour codes start at 1 while the tint table starts at 0; a code outside the table sets no
    // tint.
    if (color >= 1 && color <= static_cast<int>(tints.size()))
        SetAnimColor(0, tints[color - 1]);
    SetModel(1, "FishkaAnimations");
    SetAnimation(1, 0, true);
    SetPos(start);
    SetZ(FLYING_Z);
    SetScale(cfg.FishkaScale);
}

BonusGame1Fishka::~BonusGame1Fishka() = default;

void BonusGame1Fishka::LoadSounds()
{
    SoundsServer* sounds = g_app->GetSoundsServer();
    for (int i = 0; i < NUM_SOUNDS; ++i)
        s_sounds[i] = sounds->LoadSound(SOUND_FILES[i]);
}

void BonusGame1Fishka::PlayFishkaSound(int sound)
{
    if (s_sounds[sound] != -1 && g_app)
        g_app->GetSoundsServer()->PlaySound(s_sounds[sound], false, true, 1.0f);
}

BonusGame1Field* BonusGame1Fishka::GetField() const
{
    if (!GetContainer())
        return nullptr;
    Obj* field = GetContainer()->GetEntityByObjId(m_fieldId);
    return field && field->IsAlive() ? static_cast<BonusGame1Field*>(field) : nullptr;
}

void BonusGame1Fishka::Update(float dt)
{
    SimpleAnimatedObj::Update(dt);
    switch (m_state)
    {
    case STATE_FLYING:
        UpdateFlying(dt);
        break;
    case STATE_CAUGHT:
        break; // the flight moves the piece
    case STATE_BLOWING_UP:
        UpdateBlowingUp(dt);
        break;
    default:
        ASSERT(0);
    }
}

void BonusGame1Fishka::UpdateFlying(float dt)
{
    m_timer -= dt;
    if (m_timer < 0.0f && IsAlive())
    {
        if (BonusGame1Field* field = GetField())
            field->OnFishkaEscaped(this);
        Kill();
    }
    m_t += dt;
    // The place is worked out from the start point and the total time, so rounding does not pile
    // up from frame to frame. The wave depends on the distance travelled, so it begins at zero at
    // m_start.
    const Vector2 travelled = m_velocity * m_t;
    const float wave = std::sin(travelled.Length() * m_sinCoeff) * m_sinAmplitude;
    SetPos(m_start + travelled + m_side * wave);
}

void BonusGame1Fishka::UpdateBlowingUp(float dt)
{
    m_timer -= dt;
    if (m_timer < 0.0f)
    {
        // Held at zero so that f below cannot go negative and push the scale and alpha past their
        // end values.
        m_timer = 0.0f;
        Kill();
    }
    const GameLogicConfig& cfg = GameCfg();
    const float f = m_timer / cfg.BlowUpTime;
    SetScale(Lerp(cfg.FishkaScale * cfg.BlowUpScale, cfg.FishkaScale, f));
    SetAlpha(Lerp(0.0f, 1.0f, f));
}

bool BonusGame1Fishka::IsHit(const Vector2& point) const
{
    return (point - GetPos()).Length() <= GameCfg().BonusGame1FishkaRadius;
}

void BonusGame1Fishka::OnClicked(const Vector2& point)
{
    if (m_state != STATE_FLYING || !IsAlive())
        return;
    // The state changes before the field hears of the click, so another click in the meantime is
    // turned away by the test above.
    if (m_good)
        Catch();
    else
        StartBlowUp();
    if (BonusGame1Field* field = GetField())
        field->OnFishkaClicked(this, point);
}

void BonusGame1Fishka::Catch()
{
    const GameLogicConfig& cfg = GameCfg();
    GetContainer()->AddObj(new ParabolicMover(*this, cfg.FlyingFishkaTargetPos, cfg.BlowTime));
    if (g_piggie)
        g_piggie->OnFishkaArrived(true);
    SetZ(CAUGHT_Z + static_cast<float>(s_caughtDepthCounter) / CAUGHT_DEPTH_WRAP);
    s_caughtDepthCounter = (s_caughtDepthCounter + 1) % CAUGHT_DEPTH_WRAP;
    PlayFishkaSound(SOUND_GOOD);
    m_state = STATE_CAUGHT;
}

void BonusGame1Fishka::StartBlowUp()
{
    PlayFishkaSound(SOUND_BAD);
    m_timer = GameCfg().BlowUpTime;
    m_state = STATE_BLOWING_UP;
}

void BonusGame1Fishka::Die()
{
    PlayFishkaSound(SOUND_FINISH);
    // The field is told first, while the piece is still alive; GetField finds it through the
    // piece's container.
    if (BonusGame1Field* field = GetField())
        field->OnFishkaScored(this);
    Kill();
}
