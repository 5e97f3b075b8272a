// A clickable picture of the screens: it shakes and rattles while the mouse is
// over it and clicks when pressed; round ones are hit on a circle.
#pragma once

#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"

class Button : public Control
{
public:
    // The sprite centred at centre; round buttons are hit within "DefaultButtonRadius".
    Button(const std::string& spritePath, const Vector2& centre, float z, bool round);
    ~Button() override;

    // Hit within this radius instead of the rectangle (round buttons keep the common radius).
    void SetHitRadius(float radius);
    // True while the button shakes.
    bool IsShaking() const { return m_shakePhase != -1; }
    // The offset the button is drawn at now, (0, 0) while still.
    Vector2 GetShakeOffset() const;

    void Update(float dt) override;
    // Drawn shaken, at half alpha while disabled.
    void Render() override;
    // False while hidden or disabled; else the circle or the rectangle, borders included.
    bool HitTest(const Vector2& point) override;
    // Starts the shaking and its looping rattle.
    void OnMouseEnter() override;
    // Stops the shaking and the rattle.
    void OnMouseLeave() override;
    // Silences the rattle and clicks; the button goes on shaking.
    void OnClick() override;

private:
    int m_shakePhase = -1;     // -1 still; else its value modulo 6 picks the offset
    float m_shakeTimer = 0.0f; // seconds to the next phase step
    bool m_round;
    bool m_customRadius = false;
    float m_radius = 0.0f;
    int m_shakeSound;
    int m_pushSound;
};
