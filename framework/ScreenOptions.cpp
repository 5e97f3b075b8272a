/*
 * Keeps one flag and picks the matching full screen or windowed value from the engine
 * configuration on each call, so a mode change shows in the next call. The configuration is held
 * by pointer and must outlive this object.
 */
#include "framework/ScreenOptions.h"

#include "base/FormattedException.h"
#include "framework/EngineConfig.h"

ScreenOptions::ScreenOptions(const EngineConfig* engineConfig) : m_isFullScreen(false), m_engineConfig(engineConfig)
{
    ResetFullScreen();
}

void ScreenOptions::ResetFullScreen()
{
    ASSERT(m_engineConfig);
    m_isFullScreen = m_engineConfig->IsFullScreenByDefault();
}

// Hands on the configuration's own reference; one kept across a mode change still refers to the
// old mode's size.
const Vector2& ScreenOptions::GetScreenSize() const
{
    return m_isFullScreen ? m_engineConfig->GetDesktopScreenSize() : m_engineConfig->GetWindowedScreenSize();
}

const Vector2& ScreenOptions::GetScale() const
{
    return m_isFullScreen ? m_engineConfig->GetFullScreenScale() : m_engineConfig->GetWindowedScale();
}

const Vector2& ScreenOptions::GetInvScale() const
{
    return m_isFullScreen ? m_engineConfig->GetFullScreenInvScale() : m_engineConfig->GetWindowedInvScale();
}

float ScreenOptions::GetAspect() const
{
    return m_isFullScreen ? m_engineConfig->GetDesktopAspect() : m_engineConfig->GetWindowedAspect();
}
