// The engine object behind hgeCreate: one SDL window with its renderer,
// input, timer, frame loop and sound. There is one per process; the last
// Release shuts it down and puts every setting back to its start value, so
// the next hgeCreate finds a fresh engine.
#pragma once

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <SDL_rect.h>

#include "platform/AudioSystem.h"
#include "platform/SdlGraphics.h"
#include "platform/SdlInput.h"
#include "platform/hge.h"

struct SDL_Window;

class SdlEngine final : public HGE
{
public:
    // The process's engine object (not counted as a reference).
    static SdlEngine& Instance();
    // A test runs the loop on a fixed step, so nothing may wait for real time.
    static bool IsFixedStepActive() { return s_fixedStep > 0.0f; }
    // Counts one more reference.
    void Acquire() { ++m_refCount; }

    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override { return m_error.c_str(); }
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void System_SetLogFunc(hgeLogFunc func) override { m_logFunc = func; }
    bool System_Launch(const char* url) override;
    void System_SetState(hgeBoolState state, bool value) override;
    void System_SetState(hgeFuncState state, hgeCallback value) override;
    void System_SetState(hgeIntState state, int value) override;
    void System_SetState(hgeStringState state, const char* value) override;
    bool System_GetState(hgeBoolState state) override;
    hgeCallback System_GetState(hgeFuncState state) override;
    int System_GetState(hgeIntState state) override;
    const char* System_GetState(hgeStringState state) override;
    bool System_IsInitiated() override { return m_initiated; }

    void* Resource_Load(const char* filename, DWORD* size = 0) override;
    void Resource_Free(void* res) override;
    void Resource_SetTextLoadFunc(hgeTextLoadFunc func) override { m_textLoadFunc = func; }
    void Resource_LoadText(const char* filename, char** text) override;

    float Timer_GetTime() override { return float(m_time); }
    float Timer_GetDelta() override { return m_delta; }
    int Timer_GetFPS() override { return m_fps; }

    HEFFECT Effect_Load(const char* filename, DWORD size = 0) override;
    void Effect_Free(HEFFECT eff) override { m_audio.Effect_Free(eff); }
    HCHANNEL Effect_Play(HEFFECT eff) override { return m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false); }
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) override
    {
        return m_audio.Effect_PlayEx(eff, volume, pan, pitch, loop);
    }
    HSTREAM Stream_Load(const char* filename, DWORD size = 0) override;
    void Stream_Free(HSTREAM stream) override { m_audio.Stream_Free(stream); }
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) override
    {
        return m_audio.Stream_Play(stream, loop, volume);
    }

    void Channel_SetPanning(HCHANNEL chn, int pan) override { m_audio.Channel_SetPanning(chn, pan); }
    void Channel_SetVolume(HCHANNEL chn, int volume) override { m_audio.Channel_SetVolume(chn, volume); }
    void Channel_SetPitch(HCHANNEL chn, float pitch) override { m_audio.Channel_SetPitch(chn, pitch); }
    void Channel_Pause(HCHANNEL chn) override { m_audio.Channel_Pause(chn); }
    void Channel_Resume(HCHANNEL chn) override { m_audio.Channel_Resume(chn); }
    void Channel_Stop(HCHANNEL chn) override { m_audio.Channel_Stop(chn); }
    void Channel_PauseAll() override { m_audio.Channel_PauseAll(); }
    void Channel_ResumeAll() override { m_audio.Channel_ResumeAll(); }
    void Channel_StopAll() override { m_audio.Channel_StopAll(); }
    bool Channel_IsPlaying(HCHANNEL chn) override { return m_audio.Channel_IsPlaying(chn); }
    float Channel_GetLength(HCHANNEL chn) override { return m_audio.Channel_GetLength(chn); }
    float Channel_GetPos(HCHANNEL chn) override { return m_audio.Channel_GetPos(chn); }
    void Channel_SetPos(HCHANNEL chn, float seconds) override { m_audio.Channel_SetPos(chn, seconds); }

    void Input_GetMousePos(float* x, float* y) override { m_input.GetMousePos(x, y); }
    void Input_SetMousePos(float x, float y) override { m_input.SetMousePos(x, y); }
    int Input_GetMouseWheel() override { return m_input.GetMouseWheel(); }
    bool Input_IsMouseOver() override { return m_input.IsMouseOver(); }
    bool Input_KeyDown(int key) override { return m_input.KeyDown(key); }
    bool Input_KeyUp(int key) override { return m_input.KeyUp(key); }
    bool Input_GetKeyState(int key) override { return m_input.GetKeyState(key); }
    const char* Input_GetKeyName(int key) override { return SdlInput::GetKeyName(key); }
    int Input_GetKey() override { return m_input.GetKey(); }
    int Input_GetChar() override { return m_input.GetChar(); }

    bool Gfx_BeginScene(HTARGET target = 0) override { return m_gfx.BeginScene(target); }
    void Gfx_EndScene() override { m_gfx.EndScene(); }
    void Gfx_Clear(DWORD color) override { m_gfx.Clear(color); }
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) override;
    void Gfx_RenderQuad(const hgeQuad* quad) override;
    void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override { m_gfx.SetClipping(x, y, w, h); }
    void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0,
                          float vscale = 0) override
    {
        m_gfx.SetTransform(x, y, dx, dy, rot, hscale, vscale);
    }

    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override { m_gfx.FreeTarget(target); }
    HTEXTURE Target_GetTexture(HTARGET target) override { return m_gfx.GetTargetTexture(target); }

    HTEXTURE Texture_Create(int width, int height) override { return m_gfx.CreateTexture(width, height); }
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool mipmap = false) override;
    void Texture_Free(HTEXTURE tex) override { m_gfx.FreeTexture(tex); }
    int Texture_GetWidth(HTEXTURE tex, bool original = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool original = false) override;
    void Texture_SetLoadFunc(hgeTextureLoadFunc func) override { m_textureLoadFunc = func; }
    HTEXTURE Texture_LoadEx(const char* filename, bool mipmap = false) override;
    void Texture_Keep(HTEXTURE tex, bool keep) override { m_gfx.KeepTexture(tex, keep); }

    // Test driving (see EngineTesting.h).
    void SetFixedStep(float seconds);
    bool RunFrames(int n);
    void StopAfterFrames(int n) { m_stopAfterFrames = n; }
    // Queues an event for the next pump, ahead of the system's own.
    void InjectEvent(const SDL_Event& event) { m_injected.push_back(event); }
    // Moves the injected pointer; returns the motion since its last place.
    SDL_Point MoveInjectedPointer(int x, int y);
    SDL_Point GetInjectedPointer() const { return m_injectedPointer; }
    // The addresses System_Launch was given under a fixed step, oldest first; emptied.
    std::vector<std::string> TakeLaunchedUrls();
    const SdlGraphics& GetGraphics() const { return m_gfx; }
    SdlGraphics& GetGraphics() { return m_gfx; }
    AudioSystem& GetAudio() { return m_audio; }
    SDL_Window* GetWindow() const { return m_window; }

private:
    SdlEngine();
    ~SdlEngine() override;

    // The bytes a load works on: the caller's memory block, or a file read here.
    struct LoadSource
    {
        std::unique_ptr<void, void (*)(void*)> owned{nullptr, &std::free};
        const void* data = nullptr;
        DWORD size = 0;
    };

    void ResetState();
    // False when the file (size 0) cannot be read.
    bool ReadSource(const char* filename, DWORD size, LoadSource* source);
    std::string MakePath(const char* filename) const;
    bool CreateWindow();
    void ApplyIcon();
    // Windowed at its size (shrunk to fit the desktop) or full screen on the desktop; the view follows.
    void ApplyWindowMode();
    SDL_Point FittedWindowSize() const;
    // A window of that size has no room beside it for its title bar and a panel, where the
    // desktop does not tell them: the compositor is asked to fit it.
    bool LeavesNoRoomForFrame(const SDL_Point& size) const;
    void CentreWindow(const SDL_Point& size);
    // Windowed: shrinks the window again when its frame, known late, pushes it off the desktop.
    void KeepWindowOnDesktop();
    // The screen's place in the window, for drawing and the mouse, from the window's size now.
    void UpdateView();
    void InstallSignalHandlers();
    void RestoreSignalHandlers();
    // One pass of the loop: events, then the frame function; false ends the loop.
    bool RunPass();
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    bool IsForOtherWindow(const SDL_Event& event) const;
    // The window manager switched the window to or from full screen by itself: the mode follows.
    void FollowWindowManager();
    // The last frame again on the window, which lost what it showed.
    void ShowLastFrame();
    void SetFocus(bool focused);
    void RequestClose();
    void UpdateCapture();
    void StartTimer();
    void AdvanceTimer();
    hgeCallback& Callback(hgeFuncState state) { return m_callbacks[state - HGE_FRAMEFUNC]; }
    bool ShouldCallFrame() const { return m_focused || m_dontSuspend; }
    static void OnSignal(int signal);

    int m_refCount = 0;
    std::string m_baseFolder; // the working folder at creation, with '/'
    std::string m_error;

    bool m_windowed, m_zBuffer, m_textureFilter, m_useSound, m_dontSuspend, m_hideMouse, m_showSplash;
    hgeCallback m_callbacks[HGE_EXITFUNC - HGE_FRAMEFUNC + 1]; // by function state
    int m_screenWidth, m_screenHeight, m_fsWidth, m_fsHeight;
    int m_sampleRate, m_fxVolume, m_musVolume, m_streamVolume, m_fpsLimit;
    std::string m_icon, m_title, m_iniFile, m_logFile;
    hgeTextureLoadFunc m_textureLoadFunc;
    hgeTextLoadFunc m_textLoadFunc;
    hgeLogFunc m_logFunc;
    bool m_initiated = false;

    SDL_Window* m_window = nullptr;
    SdlGraphics m_gfx;
    SdlInput m_input;
    AudioSystem m_audio;

    double m_time = 0.0;
    float m_delta = 0.0f;
    unsigned long long m_lastTick = 0;
    int m_fps = 0;
    int m_framesThisSecond = 0;
    double m_fpsTime = 0.0;

    bool m_focused = true;
    Uint64 m_modeAskedAt = 0; // when the game switched the mode, until the window manager followed
    bool m_closeRequested = false;
    int m_stopAfterFrames = 0;
    std::deque<SDL_Event> m_injected;
    SDL_Point m_injectedPointer{0, 0};       // where injected events put the pointer
    std::vector<std::string> m_launchedUrls; // kept, not opened, while tests drive the engine

    static volatile std::sig_atomic_t s_signalled;
    static float s_fixedStep; // tests: every step this long, no real clock (0: the real clock)
    bool m_signalsInstalled = false;
    struct sigaction m_oldSigInt
    {
    };
    struct sigaction m_oldSigTerm
    {
    };
};
