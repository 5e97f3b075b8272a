#include "framework/Fader.h"

#include <cmath>

#include "framework/Helpers.h"
#include "platform/hgesprite.h"

Fader::Fader(const Vector2& size) : m_size(size), m_sprite(std::make_unique<hgeSprite>(0, 0.0f, 0.0f, 1.0f, 1.0f))
{
    m_sprite->SetColor(0);
}

Fader::~Fader() = default;

void Fader::FadeOut(float time)
{
    StartFade(1.0f / time);
}

void Fader::FadeIn(float time)
{
    StartFade(-1.0f / time);
}

void Fader::StartFade(float speed)
{
    m_level = Clamp(m_level, 0.0f, 1.0f);
    m_speed = speed;
    m_skipNextStep = true;
}

void Fader::SetClear()
{
    SetLevel(0.0f);
}

void Fader::SetBlack()
{
    SetLevel(1.0f);
}

bool Fader::IsFading() const
{
    return std::fabs(m_speed) > 0.001f;
}

bool Fader::IsBlack() const
{
    return !IsFading() && std::fabs(m_level - 1.0f) < 0.001f;
}

void Fader::Update(float dt)
{
    if (!m_skipNextStep)
    {
        // A zero fade time gives an infinite speed; the product is then +-inf
        // (never NaN, as dt > 0 here), so the fade simply ends at its far side.
        if (dt > 0.0f)
            m_level += m_speed * dt;
        if (m_level < 0.0f || m_level > 1.0f)
            m_speed = 0.0f;
    }
    SetLevel(m_level);
    m_skipNextStep = false;
}

void Fader::SetLevel(float value)
{
    m_level = Clamp(value, 0.0f, 1.0f);
    const int alpha = Clamp(int(m_level * 255.0f), 0, 255);
    m_sprite->SetColor(SETA(m_sprite->GetColor() & 0x00FFFFFF, alpha));
}

void Fader::Render()
{
    m_sprite->RenderStretch(0.0f, 0.0f, m_size.x, m_size.y);
}
