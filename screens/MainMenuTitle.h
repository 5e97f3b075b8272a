// The main menu's title flash: the "MainMenuTitle" animation runs once with a
// sound, pauses a while, runs again, for as long as the menu is updated.
#pragma once

#include "framework/RenderEntity.h"

class MainMenuTitle : public SimpleAnimatedObj
{
public:
    // Nothing shows before the first run, timeBetweenAnims seconds after the first update.
    explicit MainMenuTitle(float timeBetweenAnims);
    ~MainMenuTitle() override;

    // Counts the pause down and starts the next run when it is over.
    void Update(float dt) override;
    // A run has ended: the pause starts again.
    void OnAnimationFinished(int layer, int animIndex) override;
    // The flash sound plays only while this is on (the menu is the top window).
    void SetSoundEnabled(bool on) { m_soundOn = on; }

    bool IsRunning() const { return m_running; }

private:
    float m_waitTime;
    bool m_running = false;
    float m_waitTimer; // seconds left of the pause
    bool m_soundOn = true;
    int m_sound;
};
