// An animated picture that fades in, stays for a while and fades out, then
// reports that it has finished (again at every later update, until its owner
// removes it). Tutorial pictures and the minigame's task text derive from it.
#pragma once

#include <string>

#include "framework/RenderEntity.h"

class PopupImageDisplayer : public SimpleAnimatedObj
{
public:
    enum State
    {
        FADING_IN = 0,
        SHOWING = 1,
        FADING_OUT = 2,
    };

    // The model's first animation looping at z 13, invisible until the fade-in runs; times in seconds.
    PopupImageDisplayer(const std::string& modelName, float fadeInTime, float lifeTime, float fadeOutTime);
    ~PopupImageDisplayer() override;

    void Update(float dt) override;
    // Shortens the showing time (the time already shown counts); a longer one changes nothing.
    void SetLifeTime(float lifeTime);
    int GetState() const { return m_state; }

    // Called at every update once the fade-out has run out.
    virtual void OnFinished() {}

private:
    // Counts the timer down; true when the current state's time has run out.
    bool RunTimer(float dt);

    int m_state = FADING_IN;
    float m_timer;
    float m_fadeInTime;
    float m_lifeTime;
    float m_fadeOutTime;
};
