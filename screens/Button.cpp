/*
 * Draws a button and runs its shake, whose whole state is the phase and a timer. OnMouseEnter
 * picks a phase and starts the looping sound, Update advances the phase, Render adds the matching
 * offset to the position, and OnMouseLeave sets the phase back to -1. HitTest ignores the offset,
 * so the clickable area stays still while the picture moves.
 */
#include "screens/Button.h"

#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"

namespace
{
const Vector2 BUTTON_SHAKE_OFFSETS[6] = {
    Vector2(-3.0f, -1.0f), Vector2(0.0f, 0.0f),  Vector2(1.0f, -3.0f),
    Vector2(1.0f, 3.0f),   Vector2(3.0f, -1.0f), Vector2(-1.0f, 3.0f),
};

SoundsServer* Sounds()
{
    return g_app->GetSoundsServer();
}

float ShakeStepTime()
{
    // FishkaShakeSpeed counts steps per second: a value of 20 gives 0.05 seconds per step.
    return 1.0f / GameCfg().FishkaShakeSpeed;
}
} // namespace

Button::Button(const std::string& spritePath, const Vector2& centre, float z, bool round)
    : Control(spritePath, centre, z), m_round(round), m_shakeSound(Sounds()->LoadSound("button_shake.ogg")),
      m_pushSound(Sounds()->LoadSound("button_push.ogg"))
{
}

Button::~Button() = default;

void Button::SetHitRadius(float radius)
{
    m_customRadius = true;
    m_radius = radius;
}

Vector2 Button::GetShakeOffset() const
{
    // The phase grows without wrapping while the shake lasts, so the modulo keeps it inside the
    // table: phase 8 uses entry 2.
    return IsShaking() ? BUTTON_SHAKE_OFFSETS[m_shakePhase % 6] : ZERO_VECTOR;
}

void Button::Update(float dt)
{
    Control::Update(dt);
    if (!IsShaking())
        return;
    m_shakeTimer -= dt;
    // Takes at most one step per call and restarts the full step time, so a long frame does not
    // skip offsets.
    if (m_shakeTimer < 0.0f)
    {
        ++m_shakePhase;
        m_shakeTimer = ShakeStepTime();
    }
}

void Button::Render()
{
    if (!IsVisible() || !IsAlive())
        return;
    const float alpha = IsEnabled() ? GetAlpha() : GetAlpha() * 0.5f;
    const Vector2& spriteScale = GetSpriteScale();
    g_app->GetSpritesServer()->RenderSprite(GetSpriteId(), GetPos() + GetShakeOffset(), GetAngle(),
                                            GetScale() * spriteScale.x, GetScale() * spriteScale.y, alpha);
}

bool Button::HitTest(const Vector2& point)
{
    if (!IsVisible() || !IsEnabled())
        return false;
    const float squaredDistance = Sqr(point.x - GetPos().x) + Sqr(point.y - GetPos().y);
    // Tested before the custom radius, which therefore has no effect on round buttons.
    if (m_round)
        return squaredDistance <= Sqr(GameCfg().DefaultButtonRadius);
    if (m_customRadius)
        return squaredDistance <= Sqr(m_radius);
    return IsPointInRect(point, GetPos(), GetSize());
}

void Button::OnMouseEnter()
{
    // Entering again during a shake neither restarts the phase nor plays the sound a second time.
    if (!IsVisible() || IsShaking())
        return;
    m_shakePhase = IntRandom(6);
    m_shakeTimer = ShakeStepTime();
    Sounds()->PlaySound(m_shakeSound, true, false, 1.0f);
}

void Button::OnMouseLeave()
{
    if (!IsVisible())
        return;
    m_shakePhase = -1;
    Sounds()->StopSound(m_shakeSound);
}

void Button::OnClick()
{
    if (!IsVisible())
        return;
    Sounds()->StopSound(m_shakeSound);
    Sounds()->PlaySound(m_pushSound, false, true, 1.0f);
}
