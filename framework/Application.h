// The one application object (g_app): owns the engine interface, the system
// configuration, the resource servers and the screen options; starts the
// engine and runs the frame loop with its frame cap, drawing each frame into
// the design screen letterboxed onto the real one.
#pragma once

#include <memory>

#include "framework/Vector2.h"
#include "platform/hge.h"

class EngineConfig;
class SpritesServer;
class AnimationsServer;
class AnimatedModelsServer;
class FontServer;
class SoundsServer;
class MusicServer;
class ScreenOptions;

class Application
{
public:
    // Builds the configuration ("sysconfig.cfg") and the servers; a broken configuration throws.
    explicit Application(HGE* hge);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers the callbacks, sets the screen sizes and starts the engine;
    // then reads the music configuration. True when the engine has started.
    bool Init();
    // The engine loop; returns when it ends. Nothing without an engine.
    void Run();
    // One pass of the loop: update, draw, frame cap. True ends the loop.
    bool Frame();
    // The desktop switched the engine to or from full screen by itself (its window manager's
    // key): the screen options follow, and every window is told the options changed.
    void FollowEngineScreenMode();
    // Draws one frame.
    void Render();
    // Loads the animated models of "animations.cfg".
    void LoadAnimations();

    // The letterbox: bar offsets and the uniform scale of the design screen on the real one.
    void GetScreenTransform(float* offsetX, float* offsetY, float* scale) const;
    // Sets the letterbox transform and clips drawing to the picture between the bars.
    void ApplyScreenTransform();
    // The letterbox transform turned by angle about a design point.
    void ApplyScreenTransform(const Vector2& point, float angle);

    HGE* GetHge() const { return m_hge; }
    EngineConfig* GetEngineConfig() const { return m_engineConfig.get(); }
    SpritesServer* GetSpritesServer() const { return m_spritesServer.get(); }
    AnimationsServer* GetAnimationsServer() const { return m_animationsServer.get(); }
    AnimatedModelsServer* GetAnimatedModelsServer() const { return m_animatedModelsServer.get(); }
    FontServer* GetFontServer() const { return m_fontServer.get(); }
    SoundsServer* GetSoundsServer() const { return m_soundsServer.get(); }
    MusicServer* GetMusicServer() const { return m_musicServer.get(); }
    ScreenOptions* GetScreenOptions() const { return m_screenOptions.get(); }

    // Engine callbacks acting on g_app.
    static bool FrameFunc();
    static bool RenderFunc();
    static bool FocusGainFunc();
    static bool FocusLostFunc();
    // Takes the engine's own log lines (a font it cannot read, an icon, a missing file) into the game's log.
    static void EngineLogFunc(const char* line);

    // The letterbox of a design of designSize on a screen of screenSize and screenAspect.
    static void ComputeScreenTransform(const Vector2& screenSize, float screenAspect, const Vector2& designSize,
                                       float* offsetX, float* offsetY, float* scale);
    // The shortest frame "MaxFps" allows, in seconds; 0 when there is no cap.
    static float MinFrameTime(int maxFps);
    // Milliseconds to sleep after a pass of dt seconds (scaled), never less than 2.
    static unsigned FrameSleepMs(bool fullScreen, float dt, float minFrameTime);

private:
    // Members in construction order; destroyed in reverse.
    HGE* m_hge; // not owned: the entry creates and releases it
    std::unique_ptr<EngineConfig> m_engineConfig;
    std::unique_ptr<SpritesServer> m_spritesServer;
    std::unique_ptr<AnimationsServer> m_animationsServer;
    std::unique_ptr<AnimatedModelsServer> m_animatedModelsServer;
    std::unique_ptr<FontServer> m_fontServer;
    std::unique_ptr<SoundsServer> m_soundsServer;
    std::unique_ptr<MusicServer> m_musicServer;
    std::unique_ptr<ScreenOptions> m_screenOptions;
    float m_minFrameTime;   // fixed at the first frame; negative until then
    int m_engineFullScreen; // the engine's mode at the last frame: 1 full screen, 0 windowed, -1 none yet
};

// The application, set and cleared by the program entry.
extern Application* g_app;

// The screen fade's length in seconds ("FadeTime" of g_app's configuration); music that
// changes with the screen fades as long.
float FadeTime();

// Sleeps that many milliseconds; 0 returns at once.
void SleepMs(unsigned ms);
