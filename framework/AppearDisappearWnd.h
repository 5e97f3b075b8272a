// A pop-up picture that fades in, stays "LifeTime" seconds, fades out scaling
// to "DisappearScale" and closes its window by itself.
#pragma once

#include <string>

#include "framework/AppearDisappearPhases.h"
#include "framework/Wnd.h"

class StaticSpriteObj;

class AppearDisappearWnd : public Wnd
{
public:
    explicit AppearDisappearWnd(const char* section);
    ~AppearDisappearWnd() override;

    // Starts the pop-up afresh; a pop-up shown again because a window above it
    // closed carries on where it was (WasResumed tells subclasses).
    void Show(Wnd* from) override;
    void Update(float dt) override;
    // Replaces the picture, keeping its current scale and alpha.
    void SetImage(const std::string& path);

    int GetPopupState() const { return m_phases.GetState(); }
    StaticSpriteObj* GetImage() const { return m_image; }

protected:
    bool WasResumed() const { return m_resumed; }

private:
    AppearDisappearPhases m_phases;
    Vector2 m_pos; // "Pos", the picture's centre
    StaticSpriteObj* m_image = nullptr;
    // Between a fresh show and the self-pop.
    bool m_running = false;
    bool m_resumed = false;
};
