// The studio splash: a series of pictures, each over a full-screen colour,
// each fading in, staying and fading out; then the window closes itself.
#pragma once

#include <string>
#include <vector>

#include "framework/AppearDisappearPhases.h"
#include "framework/Wnd.h"
#include "platform/hge.h"

class StaticSpriteObj;

class LogoWnd : public Wnd
{
public:
    struct Stage
    {
        std::string image;
        DWORD bgColor;
    };

    LogoWnd();
    ~LogoWnd() override;

    void Show(Wnd* from) override;
    void Update(float dt) override;
    // The stage's colour fading with the picture, then the picture.
    void Render() override;
    // Replaces the picture, keeping its current scale and alpha.
    void SetImage(const std::string& path);

    int GetCurrentStage() const { return m_currentStage; }
    size_t GetNumStages() const { return m_stages.size(); }

private:
    void ReadStages();
    void NextStage();

    AppearDisappearPhases m_phases;
    Vector2 m_pos; // "Pos", the pictures' centre
    std::vector<Stage> m_stages;
    int m_currentStage = 0;
    StaticSpriteObj* m_image = nullptr;
};
