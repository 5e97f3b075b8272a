// A speech bubble of the main menu's pig: one picture that fades in, stays a
// while and fades out, then takes itself away.
#pragma once

#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"

class PiggieSpeech : public StaticSpriteObj
{
public:
    enum Phase
    {
        PHASE_APPEARING = 0,
        PHASE_SHOWN = 1,
        PHASE_DISAPPEARING = 2,
    };

    // The picture centred on centre, invisible until it starts to appear; the fade times must be above 0.
    PiggieSpeech(const std::string& picturePath, const Vector2& centre, float appearTime, float lifeTime,
                 float disappearTime);
    ~PiggieSpeech() override;

    // Runs the phases by the alpha; kills the bubble once it has faded out.
    void Update(float dt) override;
    // Starts fading out now, unless it already does.
    void Disappear();

    int GetPhase() const { return m_phase; }

private:
    int m_phase = PHASE_APPEARING;
    float m_timer; // seconds left of the phase
    float m_appearTime;
    float m_lifeTime;
    float m_disappearTime;
};
