// The phases of a pop-up picture: it fades in over "AppearTime", stays
// "LifeTime", then fades out scaling to "DisappearScale". Each phase changes
// in the update in which its timer goes below 0.
#pragma once

#include <string>

#include "framework/Vector2.h"

class ConfigSection;
class StaticSpriteObj;
class Wnd;

class AppearDisappearPhases
{
public:
    enum State
    {
        APPEARING = 0,
        SHOWING = 1,
        DISAPPEARING = 2,
    };

    // Reads the times from the window's section (and checks "LifeTime", read again later).
    explicit AppearDisappearPhases(ConfigSection* section);

    // Back to the fade-in: the picture at scale 1 and alpha 0.
    void Start(StaticSpriteObj* image);
    // Advances the phases and drives the picture; true in the update in which the fade-out ends.
    bool Update(float dt, StaticSpriteObj* image);
    int GetState() const { return m_state; }

private:
    ConfigSection* m_section;
    int m_state = APPEARING;
    float m_timer = 0.0f;
    float m_appearTime;
    float m_disappearTime;
    float m_disappearScale;
};

// Kills the window's picture and adds one of path centred at pos with the old scale and alpha.
StaticSpriteObj* ReplaceImage(Wnd& wnd, StaticSpriteObj* old, const std::string& path, const Vector2& pos);
