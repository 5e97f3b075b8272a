#include "framework/EngineConfig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/Config.h"
#include "platform/Win32.h"

namespace
{
const int MAX_FPS = 1000;
const float MAX_TIME_SCALE = 100.0f;

Vector2 Inverse(const Vector2& v)
{
    return Vector2(1.0f / v.x, 1.0f / v.y);
}

Vector2 DesktopSize(const Vector2& fallback)
{
    const Vector2 desktop(float(GetSystemMetrics(SM_CXSCREEN)), float(GetSystemMetrics(SM_CYSCREEN)));
    // Without a display there is no desktop; the window size keeps every scale finite.
    return desktop.x > 0.0f && desktop.y > 0.0f ? desktop : fallback;
}

// The largest whole-pixel size of the design's aspect within the area.
Vector2 FitAspect(const Vector2& area, const Vector2& design)
{
    const float scale = std::min(area.x / design.x, area.y / design.y);
    return Vector2(std::floor(design.x * scale + 0.001f), std::floor(design.y * scale + 0.001f));
}
} // namespace

EngineConfig::EngineConfig(const char* fileName) : m_config(std::make_unique<Config>())
{
    if (!m_config->Load(fileName))
        throw std::runtime_error("Cannot load system configuration: " + m_config->GetLoadProblem());
    const ConfigSection& root = m_config->GetSection(nullptr);
    m_defaultScreenSize = GetSize(root, "DefaultScreenSize", MAX_SCREEN_SIDE);
    m_defaultScreenCentre = m_defaultScreenSize * 0.5f;
    m_windowedScreenSize = GetSize(root, "ScreenSize", MAX_SCREEN_SIDE);
    // Full screen shows the design's aspect on the desktop with bars beside it, so the mouse,
    // mapped per axis, stays on what is drawn.
    m_desktopScreenSize = FitAspect(DesktopSize(m_windowedScreenSize), m_defaultScreenSize);
    m_defaultAspect = m_defaultScreenSize.x / m_defaultScreenSize.y;
    m_windowedAspect = m_windowedScreenSize.x / m_windowedScreenSize.y;
    m_desktopAspect = m_desktopScreenSize.x / m_desktopScreenSize.y;
    m_windowedScale =
        Vector2(m_windowedScreenSize.x / m_defaultScreenSize.x, m_windowedScreenSize.y / m_defaultScreenSize.y);
    m_windowedInvScale = Inverse(m_windowedScale);
    m_fullScreenScale =
        Vector2(m_desktopScreenSize.x / m_defaultScreenSize.x, m_desktopScreenSize.y / m_defaultScreenSize.y);
    m_fullScreenInvScale = Inverse(m_fullScreenScale);
    m_fullScreenByDefault = root.GetBool("FullScreenByDefault");
    // 0 is no cap at all.
    m_maxFps = GetIntInRange(root, "MaxFps", 0, MAX_FPS);
    m_fadeTime = GetDuration(root, "FadeTime");
    m_windowMaterializeTime = GetDuration(root, "WindowMaterializeTime");
    m_windowDematerializeTime = GetDuration(root, "WindowDematerializeTime");
    m_timeScale = root.GetFloat("TimeScale");
    // Every timer runs on the scaled step: 0 or less would stop the game, a huge one would
    // run each frame's timers and animations through ages of steps.
    if (!(m_timeScale > 0.0f && m_timeScale <= MAX_TIME_SCALE))
        FailConfigValue(root, "TimeScale", "must be above 0 and at most 100");
}

EngineConfig::~EngineConfig() = default;
