/*
 * Lays one animation across the gap between two pieces. Position, angle and scale are set once in
 * the constructor, each update only advances the animation, and its end kills the object.
 */
#include "gamelogic/OnecoloredBlowObj.h"

#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaGroup.h"
#include "gamelogic/GameLogic.h"

#include <cmath>

namespace
{
const float RAY_Z = 16.001f;
} // namespace

OnecoloredBlowObj::OnecoloredBlowObj(const Fishka* blown, const Fishka* source)
{
    m_animation.SetOwner(this);
    m_animation.SetModel(0, "OnecoloredBlow");
    m_animation.SetAnimation(0, 0, false);
    m_animation.SetAnimColor(0, ColorOfCode(GameCfg().OneColoredAnimColors, blown->GetTintCode()));
    m_frameWidth = m_animation.GetAnimSize(0).x;
    SetPos((blown->GetPos() + source->GetPos()) * 0.5f);
    const Vector2 d = source->GetPos() - blown->GetPos();
    SetAngle(std::atan2(d.y, d.x));
    // A frame 50 wide between pieces 100 apart gets scale 2; a frame without width gets 0 instead
    // of a division by zero.
    SetScale(m_frameWidth > 0.0f ? d.Length() / m_frameWidth : 0.0f);
    SetZ(RAY_Z);
}

void OnecoloredBlowObj::Update(float dt)
{
    Obj::Update(dt);
    m_animation.Update(dt);
}

void OnecoloredBlowObj::Render()
{
    if (IsAlive())
        m_animation.Render(GetPos(), GetAngle(), GetScale(), 1.0f, 1.0f);
}

void OnecoloredBlowObj::OnAnimationFinished(int, int)
{
    Kill();
}
