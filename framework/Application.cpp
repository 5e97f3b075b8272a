/*
 * Builds the game's services around the HGE engine and runs its frame loop. Init registers the
 * static callbacks and screen sizes before starting the engine, Run enters the loop, and each
 * Frame updates the music and the GUI, renders and then sleeps. The callbacks reach the instance
 * through g_app, so that must be set before the loop runs. Drawing is in design coordinates, which
 * the screen transform scales and centres on the real screen. Several methods accept a null engine
 * and then do nothing.
 */
#include "framework/Application.h"

#include <algorithm>

#include "framework/AnimationsServer.h"
#include "framework/EngineConfig.h"
#include "framework/FontServer.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "framework/ScreenOptions.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "platform/Win32.h"

Application* g_app = nullptr;

float FadeTime()
{
    // Needs g_app to be set already.
    return g_app->GetEngineConfig()->GetFadeTime();
}

namespace
{
const char SYSTEM_CONFIG_FILE[] = "sysconfig.cfg";
const char ANIMATIONS_FILE[] = "animations.cfg";
// Tolerance within which the screen and design aspects count as equal.
const float ASPECT_TOLERANCE = 0.001f;
} // namespace

// Servers that receive another's get() pointer need that member built first. The order is that of
// the declarations in the class, not of this list.
Application::Application(HGE* hge)
    : m_hge(hge), m_engineConfig(std::make_unique<EngineConfig>(SYSTEM_CONFIG_FILE)),
      m_spritesServer(std::make_unique<SpritesServer>(hge)),
      m_animationsServer(std::make_unique<AnimationsServer>(hge, m_spritesServer.get())),
      m_animatedModelsServer(std::make_unique<AnimatedModelsServer>(m_animationsServer.get())),
      m_fontServer(std::make_unique<FontServer>()), m_soundsServer(std::make_unique<SoundsServer>(hge)),
      m_musicServer(std::make_unique<MusicServer>(hge)),
      m_screenOptions(std::make_unique<ScreenOptions>(m_engineConfig.get())), m_minFrameTime(-1.0f),
      m_engineFullScreen(-1)
{
    if (m_hge)
        m_hge->System_SetLogFunc(&EngineLogFunc);
}

Application::~Application() = default;

bool Application::Init()
{
    if (!m_hge)
        return false;
    m_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    m_hge->System_SetState(HGE_FOCUSGAINFUNC, FocusGainFunc);
    m_hge->System_SetState(HGE_FOCUSLOSTFUNC, FocusLostFunc);
    m_hge->System_SetState(HGE_USESOUND, true);
    m_hge->System_SetState(HGE_ZBUFFER, false);
    const Vector2& screenSize = m_screenOptions->GetScreenSize();
    LOG("Setting screen size to %0.0fx%0.0f", screenSize.x, screenSize.y);
    // Setting the window size also sets the full-screen size, so the full-screen pair goes last.
    const Vector2& windowed = m_engineConfig->GetWindowedScreenSize();
    const Vector2& desktop = m_engineConfig->GetDesktopScreenSize();
    m_hge->System_SetState(HGE_SCREENWIDTH, RoundToInt(windowed.x));
    m_hge->System_SetState(HGE_SCREENHEIGHT, RoundToInt(windowed.y));
    m_hge->System_SetState(HGE_FSWIDTH, RoundToInt(desktop.x));
    m_hge->System_SetState(HGE_FSHEIGHT, RoundToInt(desktop.y));
    const bool started = m_hge->System_Initiate();
    // The music server is initialised only once the engine has started.
    if (started)
        m_musicServer->Init();
    return started;
}

void Application::Run()
{
    if (m_hge)
        m_hge->System_Start();
}

bool Application::Frame()
{
    // ShowCursor changes a counter and returns its new value, and the cursor is hidden only below
    // 0, so one call may not be enough.
    while (ShowCursor(false) >= 0)
    {
    }
    // Returning true from the frame function ends the engine's loop.
    if (g_gui && g_gui->IsQuitRequested())
        return true;
    FollowEngineScreenMode();
    // Scaled once here, so music and GUI run at the same game speed.
    const float dt = m_hge->Timer_GetDelta() * m_engineConfig->GetTimeScale();
    m_musicServer->Update(dt);
    if (g_gui)
        g_gui->Update(dt);
    Render();
    // Negative means not yet computed, so the frame cap is read from the configuration on the
    // first frame only.
    if (m_minFrameTime < 0.0f)
        m_minFrameTime = MinFrameTime(m_engineConfig->GetMaxFps());
    SleepMs(FrameSleepMs(m_screenOptions->IsFullScreen(), dt, m_minFrameTime));
    return false;
}

void Application::FollowEngineScreenMode()
{
    const bool fullScreen = !m_hge->System_GetState(HGE_WINDOWED);
    // -1 means no mode has been seen yet, so the first frame just records the current one and is
    // not taken for a switch.
    const bool switched = m_engineFullScreen != -1 && fullScreen != (m_engineFullScreen == 1);
    m_engineFullScreen = fullScreen ? 1 : 0;
    // The game's own switches come from the options, which already hold the new mode.
    if (!switched || fullScreen == m_screenOptions->IsFullScreen())
        return;
    LOG("The desktop switched to %s", fullScreen ? "full screen" : "a window");
    m_screenOptions->SetFullScreen(fullScreen);
    if (g_gui)
        g_gui->NotifyOptionsChanged();
}

void Application::Render()
{
    // Runs before the scene is opened, and so outside the engine's BeginScene and EndScene pair.
    if (g_gui)
        g_gui->PreRender();
    m_hge->Gfx_BeginScene(0);
    m_hge->Gfx_Clear(0);
    ApplyScreenTransform();
    if (g_gui)
        g_gui->Render();
    m_hge->Gfx_EndScene();
}

void Application::LoadAnimations()
{
    if (m_hge)
        m_animatedModelsServer->Load(ANIMATIONS_FILE);
}

void Application::GetScreenTransform(float* offsetX, float* offsetY, float* scale) const
{
    ComputeScreenTransform(m_screenOptions->GetScreenSize(), m_screenOptions->GetAspect(),
                           m_engineConfig->GetDefaultScreenSize(), offsetX, offsetY, scale);
}

void Application::ApplyScreenTransform()
{
    if (!m_hge)
        return;
    float ox, oy, s;
    GetScreenTransform(&ox, &oy, &s);
    const Vector2& size = m_screenOptions->GetScreenSize();
    m_hge->Gfx_SetTransform(0.0f, 0.0f, ox, oy, 0.0f, s, s);
    // Clips to the design area, leaving the bars on both sides black. For a 1024 x 768 design on
    // 1920 x 1080 the offsets are 240 and 0, and the clip is 1440 x 1080.
    m_hge->Gfx_SetClipping(RoundToInt(ox), RoundToInt(oy), RoundToInt(size.x - 2.0f * ox),
                           RoundToInt(size.y - 2.0f * oy));
}

void Application::ApplyScreenTransform(const Vector2& point, float angle)
{
    if (!m_hge)
        return;
    float ox, oy, s;
    GetScreenTransform(&ox, &oy, &s);
    // Moves the origin to a point given in design coordinates and turns about it. With offsets 240
    // and 0 and scale 1.40625, the point (100, 0) lands at x 380.625. The clipping is left as it
    // was.
    m_hge->Gfx_SetTransform(0.0f, 0.0f, ox + s * point.x, oy + s * point.y, angle, s, s);
}

bool Application::FrameFunc()
{
    return g_app->Frame();
}

bool Application::RenderFunc()
{
    g_app->Render();
    return false;
}

void Application::EngineLogFunc(const char* line)
{
    // The line is passed as an argument, so a percent sign in it is not read as a format.
    Log("engine", 0, "%s", line);
}

bool Application::FocusGainFunc()
{
    if (g_gui)
    {
        g_gui->SetActive(true);
        g_gui->ReleaseRenderTargets();
    }
    g_app->GetSoundsServer()->ResumeAllSounds();
    return false;
}

bool Application::FocusLostFunc()
{
    if (g_gui)
    {
        g_gui->ReleaseRenderTargets();
        g_gui->SetActive(false);
    }
    // Sounds are paused even when there is no GUI yet, just as they are resumed on focus gain.
    g_app->GetSoundsServer()->PauseAllSounds();
    return false;
}

void Application::ComputeScreenTransform(const Vector2& screenSize, float screenAspect, const Vector2& designSize,
                                         float* offsetX, float* offsetY, float* scale)
{
    // A wider screen gets bars left and right, a narrower one above and below, and nearly equal
    // aspects get none. A 1024 x 768 design on 1280 x 1024 is 960 high when it fills the width, so
    // offsetY is 32 and the scale 1.25.
    const float designAspect = designSize.x / designSize.y;
    *offsetX = 0.0f;
    *offsetY = 0.0f;
    if (designAspect + ASPECT_TOLERANCE < screenAspect)
        *offsetX = (screenSize.x - screenSize.y * designAspect) * 0.5f;
    else if (designAspect - ASPECT_TOLERANCE > screenAspect)
        *offsetY = (screenSize.y - screenSize.x / designAspect) * 0.5f;
    *scale = (screenSize.x - 2.0f * *offsetX) / designSize.x;
}

float Application::MinFrameTime(int maxFps)
{
    // No cap at all would divide by zero; such a pass sleeps the plain 5 ms.
    return maxFps > 0 ? 1.0f / float(maxFps) : 0.0f;
}

unsigned Application::FrameSleepMs(bool fullScreen, float dt, float minFrameTime)
{
    const unsigned FULL_SCREEN_SLEEP_MS = 2;
    const unsigned WINDOWED_MIN_SLEEP_MS = 5;
    if (fullScreen)
        return FULL_SCREEN_SLEEP_MS;
    // Sleeps half of the time left to the cap, but at least 5 ms. At 30 frames per second and dt
    // 0.010 about 23.3 ms remain, so it sleeps 11 ms. The 1 ms margin keeps frames close to the
    // cap on the plain minimum.
    if (dt < minFrameTime - 0.001f)
        return std::max(unsigned((minFrameTime - dt) * 1000.0f * 0.5f), WINDOWED_MIN_SLEEP_MS);
    return WINDOWED_MIN_SLEEP_MS;
}

void SleepMs(unsigned ms)
{
    // Sleep(0) would still give up the rest of the time slice, so zero skips the call.
    if (ms)
        Sleep(ms);
}
