// The system settings of "sysconfig.cfg" and the sizes, aspects and scales
// that follow from them. Every key lives in the root section and is required.
#pragma once

#include <memory>

#include "framework/Vector2.h"

class Config;

// The longest side of a screen size "sysconfig.cfg" may give.
constexpr float MAX_SCREEN_SIDE = 16384.0f;

class EngineConfig
{
public:
    // Reads the file through the file server; a missing or broken one throws
    // "Cannot load system configuration". The desktop size is read once here.
    explicit EngineConfig(const char* fileName);
    ~EngineConfig();

    // The resolution all layout is given in ("DefaultScreenSize") and its centre.
    const Vector2& GetDefaultScreenSize() const { return m_defaultScreenSize; }
    const Vector2& GetDefaultScreenCentre() const { return m_defaultScreenCentre; }
    // The window's client size in windowed mode ("ScreenSize").
    const Vector2& GetWindowedScreenSize() const { return m_windowedScreenSize; }
    // The picture's size in full screen: the largest of the design's aspect on the desktop,
    // which shows it centred with black bars beside it.
    const Vector2& GetDesktopScreenSize() const { return m_desktopScreenSize; }
    float GetDefaultAspect() const { return m_defaultAspect; }
    float GetWindowedAspect() const { return m_windowedAspect; }
    float GetDesktopAspect() const { return m_desktopAspect; }
    // Screen size over design size per axis, and its inverse.
    const Vector2& GetWindowedScale() const { return m_windowedScale; }
    const Vector2& GetWindowedInvScale() const { return m_windowedInvScale; }
    const Vector2& GetFullScreenScale() const { return m_fullScreenScale; }
    const Vector2& GetFullScreenInvScale() const { return m_fullScreenInvScale; }
    bool IsFullScreenByDefault() const { return m_fullScreenByDefault; }
    int GetMaxFps() const { return m_maxFps; }
    // Seconds of a screen fade, and the default appear and disappear time of a window.
    float GetFadeTime() const { return m_fadeTime; }
    float GetWindowMaterializeTime() const { return m_windowMaterializeTime; }
    float GetWindowDematerializeTime() const { return m_windowDematerializeTime; }
    // Factor applied to every frame step.
    float GetTimeScale() const { return m_timeScale; }
    // The parsed file, kept for the object's lifetime.
    const Config& GetConfig() const { return *m_config; }

private:
    Vector2 m_defaultScreenSize;
    Vector2 m_defaultScreenCentre;
    Vector2 m_windowedScreenSize;
    Vector2 m_desktopScreenSize;
    float m_defaultAspect;
    float m_windowedAspect;
    float m_desktopAspect;
    Vector2 m_windowedScale;
    Vector2 m_windowedInvScale;
    Vector2 m_fullScreenScale;
    Vector2 m_fullScreenInvScale;
    bool m_fullScreenByDefault;
    int m_maxFps;
    float m_fadeTime;
    float m_windowMaterializeTime;
    float m_windowDematerializeTime;
    float m_timeScale;
    std::unique_ptr<Config> m_config;
};
