// A pop-up picture (fade in, stay, fade out, close itself) that plays its sound
// when it opens. Shown again because a window above it closed, it carries on
// silently where it was.
#pragma once

#include "framework/AppearDisappearWnd.h"

class SoundPopupWnd : public AppearDisappearWnd
{
public:
    // The pop-up of the "gui.cfg" section, with its sound from the sound folder.
    SoundPopupWnd(const char* section, const char* soundName);
    ~SoundPopupWnd() override;

    void Show(Wnd* from) override;

protected:
    // The sound a fresh show plays.
    virtual int GetShowSound() const { return m_sound; }

private:
    int m_sound;
};
