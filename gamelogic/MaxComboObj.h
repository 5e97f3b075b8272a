#pragma once

// The new best combo swelling and fading over the best-combo display.

#include "framework/Obj.h"
#include "framework/Vector2.h"

class MaxComboObj : public Obj
{
public:
    // The combo's figure centred on pos (the centre of the display's text).
    MaxComboObj(int combo, const Vector2& pos);

    const char* GetText() const { return m_text; }
    static void SetDepthCounter(int counter) { s_depthCounter = counter; }

    // Grows from scale 1 to "MaxComboBannerMaxScale" while fading out, then goes.
    void Update(float dt) override;
    void Render() override;

private:
    char m_text[100] = {};
    float m_timer = 0.0f;
    float m_lifeTime;
    float m_maxScale;

    static int s_depthCounter;
};
