#pragma once

// A floating figure over the board where points were earned: the score of a group
// (kind 0) or the combo step of a cascade (kind 1, written "3q", which the combo font
// draws as "3" and a multiplication sign). It fades in, stays, fades out while
// drifting at a steady speed, then goes.

#include "framework/Obj.h"

class GroupScoreObj : public Obj
{
public:
    enum Kind
    {
        KIND_SCORE = 0,
        KIND_COMBO_NUMBER = 1,
    };

    // The banner of the value; its kind is also its font. Any other kind throws.
    GroupScoreObj(int value, int kind);

    int GetKind() const { return m_kind; }
    const char* GetText() const { return m_text; }
    // Sets the depth counter of the next banner (for tests of the wrap).
    static void SetDepthCounter(int counter) { s_depthCounter = counter; }

    void Update(float dt) override;
    void Render() override;

private:
    void UpdateAlpha();

    int m_kind;
    char m_text[100] = {};
    float m_timer = 0.0f;
    float m_emergeTime;
    float m_lifeTime;
    float m_deathTime;
    float m_velocity; // pixels a second, down the screen when positive
    float m_maxAlpha;

    static int s_depthCounter;
};
