#include "platform/SdlEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "base/FormattedException.h"
#include "platform/X11WindowState.h"

// Load failures name the engine's own sources, as the game's error reports expect.
#define GRAPHICS_ERROR FormattedExceptionWithFileLineInfo("src/core/graphics", __LINE__)
#define SOUND_ERROR FormattedExceptionWithFileLineInfo("src/core/sound", __LINE__)

// Written by the signal handler and read by RunPass; volatile sig_atomic_t is the type a handler
// may portably write.
volatile std::sig_atomic_t SdlEngine::s_signalled = 0;
float SdlEngine::s_fixedStep = 0.0f;

namespace
{
const int DEFAULT_WIDTH = 800;
const int DEFAULT_HEIGHT = 600;
const int SCREEN_BPP = 32;
const float MIN_STEP = 0.001f;
const float MAX_STEP = 0.2f;
const float LONG_STEP_REPLACEMENT = 0.01f;
const int UNFOCUSED_WAIT_MS = 50;
// A window manager answers a switch of the mode at once, or has refused it.
const Uint64 WINDOW_MANAGER_ANSWER_MS = 1000;
// Room for a title bar and a desktop panel beside a window, on a desktop that tells neither.
const int FRAME_ROOM = 128;

// Names in thrown texts: a memory block has no name to show.
const char* ShownName(const char* filename, DWORD size)
{
    // With a size given, filename points at raw bytes, which must not be printed as a string.
    return size ? "<memory>" : (filename ? filename : "");
}

bool IsVideoDriver(const char* name)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}

// Wayland lets no client move the pointer.
bool CanWarpPointer()
{
    return !IsVideoDriver("wayland");
}
} // namespace

HGE* hgeCreate(int)
{
    // Each call adds a reference to the same object, to be matched by one Release.
    SdlEngine& engine = SdlEngine::Instance();
    engine.Acquire();
    return &engine;
}

SdlEngine& SdlEngine::Instance()
{
    // Never destroyed: sprites and fonts may still point at it while the program exits.
    static SdlEngine* engine = new SdlEngine();
    return *engine;
}

SdlEngine::SdlEngine()
{
    // Our own handlers turn SIGINT and SIGTERM into a normal end of the loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Wayland would fake a warp with a pointer lock that outlives it; a refused warp is better.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
    // Comes after the hints, as SDL reads the signal hint while it starts its events. A failure is
    // not reported here: System_Initiate checks SDL_WasInit, tries again and sets the error text.
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ResetState();
}

SdlEngine::~SdlEngine() = default;

void SdlEngine::ResetState()
{
    std::error_code ec;
    m_baseFolder = std::filesystem::current_path(ec).string();
    if (m_baseFolder.empty() || m_baseFolder.back() != '/')
        m_baseFolder += '/';
    m_error.clear();
    m_windowed = false;
    m_zBuffer = false;
    m_textureFilter = true;
    m_useSound = true;
    m_dontSuspend = false;
    m_hideMouse = true;
    m_showSplash = false;
    for (hgeCallback& callback : m_callbacks)
        callback = nullptr;
    m_screenWidth = m_fsWidth = DEFAULT_WIDTH;
    m_screenHeight = m_fsHeight = DEFAULT_HEIGHT;
    m_sampleRate = 44100;
    m_fxVolume = m_musVolume = m_streamVolume = 100;
    m_fpsLimit = 0;
    m_icon.clear();
    m_title = "HGE";
    m_iniFile.clear();
    m_logFile.clear();
    m_textureLoadFunc = nullptr;
    m_textLoadFunc = nullptr;
    m_logFunc = nullptr;
    s_fixedStep = 0.0f;
    m_time = 0.0;
    m_delta = 0.0f;
    m_fps = m_framesThisSecond = 0;
    m_fpsTime = 0.0;
    m_focused = true;
    m_modeAskedAt = 0;
    m_closeRequested = false;
    m_stopAfterFrames = 0;
    m_injected.clear();
    m_injectedPointer = SDL_Point{0, 0};
    m_input.Reset();
    m_audio.Reset();
    m_gfx.SetDrawing(true);
    s_signalled = 0;
}

void SdlEngine::Release()
{
    // The count drops only while it is above 0, so a surplus Release does nothing. From 2, the
    // first call leaves 1 and returns; the second reaches 0 and shuts down. The object itself
    // stays alive for the next hgeCreate.
    if (m_refCount <= 0 || --m_refCount > 0)
        return;
    if (m_initiated)
        System_Shutdown();
    ResetState();
}

// ---- System ----

bool SdlEngine::System_Initiate()
{
    if (m_initiated)
        return true;
    m_error.clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        m_error = std::string("Can't initialize video: ") + SDL_GetError();
        return false;
    }
    if (!CreateWindow())
        return false;
    if (!m_gfx.Open(m_window))
    {
        m_error = m_gfx.GetError();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    System_Log("Renderer: %s", m_gfx.GetRendererName().c_str());
    // The window manager's changes of the window's state come only as X11's own events.
    if (IsVideoDriver("x11"))
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    m_gfx.SetTextureFilter(m_textureFilter);
    UpdateCapture();
    ApplyWindowMode();
    m_input.SetWindow(m_window, CanWarpPointer());
    SDL_ShowCursor(m_hideMouse ? SDL_DISABLE : SDL_ENABLE);
    // No sound device is no error: the game runs silent.
    if (m_useSound && !m_audio.Open())
        System_Log("Sound device not available, running silent");
    InstallSignalHandlers();
    StartTimer();
    System_Log("Init done.");
    m_initiated = true;
    return true;
}

bool SdlEngine::CreateWindow()
{
    // No window exists yet, so FittedWindowSize measures display 0 and counts no frame. In full
    // screen the size is nominal: the desktop flag makes SDL use the desktop's resolution.
    const SDL_Point size = m_windowed ? FittedWindowSize() : SDL_Point{m_fsWidth, m_fsHeight};
    // Not maximized from the start even where it will be: SDL's first picture of a Wayland
    // window would then break the protocol.
    const Uint32 flags = SDL_WINDOW_SHOWN | (m_windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!m_window)
    {
        m_error = std::string("Can't create window: ") + SDL_GetError();
        return false;
    }
    // An icon set before the window existed was just stored by System_SetState; it is loaded here.
    ApplyIcon();
    return true;
}

void SdlEngine::ApplyIcon()
{
    if (!m_window || m_icon.empty())
        return;
    DWORD size = 0;
    // Resource_Load allocates with malloc, hence free as the deleter.
    std::unique_ptr<void, void (*)(void*)> data(Resource_Load(m_icon.c_str(), &size), &std::free);
    // An icon is small; a header that claims more is refused before decoding.
    const int MAX_ICON_SIDE = 1024;
    int width = 0, height = 0;
    ImageCodec::Image image;
    if (!data || !ImageCodec::ReadSize(data.get(), size, &width, &height) || width > MAX_ICON_SIDE ||
        height > MAX_ICON_SIDE || !ImageCodec::Decode(data.get(), size, &image))
    {
        System_Log("Can't load icon: %s", m_icon.c_str());
        return;
    }
    // The surface borrows the pixels, so image must outlive it, and freeing the surface leaves
    // them to image. The pitch is four bytes a pixel: a 32 pixel wide icon has rows of 128 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.get(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    // SDL keeps its own copy of the icon, so the surface can be freed right after.
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void SdlEngine::ApplyWindowMode()
{
    if (!m_window)
        return;
    if (m_windowed)
    {
        SDL_SetWindowFullscreen(m_window, 0);
        const SDL_Point size = FittedWindowSize();
        if (LeavesNoRoomForFrame(size))
        {
            SDL_SetWindowResizable(m_window, SDL_TRUE);
            SDL_MaximizeWindow(m_window);
        }
        else
        {
            SDL_SetWindowSize(m_window, size.x, size.y);
            CentreWindow(size);
        }
    }
    else
    {
        // Full screen covers the desktop at its own resolution. A maximized Wayland window that
        // leaves full screen would come back at a size that breaks the protocol: it is not
        // maximized meanwhile.
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED)
            SDL_RestoreWindow(m_window);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    UpdateView();
}

SDL_Point SdlEngine::FittedWindowSize() const
{
    // The window never grows past the usable part of the desktop it opens on (panels and
    // its own frame taken off); the screen is then drawn smaller, in proportion.
    SDL_Rect usable{0, 0, 0, 0};
    // SDL returns a negative index on failure; that falls back to display 0.
    const int display = m_window ? std::max(0, SDL_GetWindowDisplayIndex(m_window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return SDL_Point{m_screenWidth, m_screenHeight};
    int top = 0, left = 0, bottom = 0, right = 0;
    // Where the frame's size can't be told, it counts as 0. KeepWindowOnDesktop measures again on
    // later window events.
    if (m_window && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // Example: a screen of 800x600, a usable area of 1920x480 and a title bar of 30 leave
    // 1920x450. The scale is min(2.4, 0.75) = 0.75 and the window becomes 600x450.
    return ScreenView::ShrinkToFit(m_screenWidth, m_screenHeight, usable.w - left - right, usable.h - top - bottom);
}

bool SdlEngine::LeavesNoRoomForFrame(const SDL_Point& size) const
{
    // Wayland tells a client neither where the desktop's panels are nor how tall the title bar
    // drawn for its window is: the usable part of the desktop is all of it.
    if (!IsVideoDriver("wayland"))
        return false;
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = m_window ? std::max(0, SDL_GetWindowDisplayIndex(m_window)) : 0;
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        return false;
    return bounds.w - size.x < FRAME_ROOM || bounds.h - size.y < FRAME_ROOM;
}

void SdlEngine::CentreWindow(const SDL_Point& size)
{
    SDL_Rect usable{0, 0, 0, 0};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    {
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // Centred in the usable part, so a panel at the top does not cover the title bar.
    const int x = usable.x + left + std::max(0, (usable.w - left - right - size.x) / 2);
    const int y = usable.y + top + std::max(0, (usable.h - top - bottom - size.y) / 2);
    SDL_SetWindowPosition(m_window, x, y);
}

void SdlEngine::KeepWindowOnDesktop()
{
    // The window manager tells the frame's size only once the window is shown. A window it
    // holds maximized or full screen has the size it gave.
    if (!m_window || !m_windowed || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) ||
        X11WindowState::IsFullScreen(m_window).value_or(false))
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const SDL_Point size = FittedWindowSize();
    if (size.x >= w && size.y >= h)
        return;
    SDL_SetWindowSize(m_window, size.x, size.y);
    CentreWindow(size);
}

void SdlEngine::UpdateView()
{
    if (!m_window)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const int screenWidth = m_windowed ? m_screenWidth : m_fsWidth;
    const int screenHeight = m_windowed ? m_screenHeight : m_fsHeight;
    const ScreenView view = ScreenView::Fit(screenWidth, screenHeight, w, h);
    m_gfx.SetLogicalSize(view.width, view.height);
    m_gfx.SetSoftwareScreenLimit(m_screenWidth, m_screenHeight);
    m_input.SetView(view);
}

void SdlEngine::System_Shutdown()
{
    m_initiated = false;
    m_audio.Close();
    m_gfx.Close();
    // Without a window there is no system pointer to follow: the game's goes where it is
    // put, as before the first start.
    m_input.SetWindow(nullptr, true);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    // What the closed window still had queued (a warp's motion names no window) would
    // reach the next start's window.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RestoreSignalHandlers();
}

void SdlEngine::OnSignal(int)
{
    // Sets a flag and nothing more, since few calls are allowed inside a signal handler. RunPass
    // acts on it after its next round of events.
    s_signalled = 1;
}

void SdlEngine::InstallSignalHandlers()
{
    // A second installation would save our own handler as the old one, and the original could not
    // be restored.
    if (m_signalsInstalled)
        return;
    struct sigaction action
    {
    };
    action.sa_handler = &SdlEngine::OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_oldSigInt);
    sigaction(SIGTERM, &action, &m_oldSigTerm);
    m_signalsInstalled = true;
}

void SdlEngine::RestoreSignalHandlers()
{
    // Without this check, structures that were never filled by sigaction would be installed as
    // handlers.
    if (!m_signalsInstalled)
        return;
    sigaction(SIGINT, &m_oldSigInt, nullptr);
    sigaction(SIGTERM, &m_oldSigTerm, nullptr);
    m_signalsInstalled = false;
}

bool SdlEngine::System_Start()
{
    if (!m_initiated)
    {
        m_error = "System_Start: System_Initiate wasn't called";
        return false;
    }
    if (!Callback(HGE_FRAMEFUNC))
    {
        m_error = "System_Start: No frame function defined";
        return false;
    }
    // Restarts the clock, so loading done since System_Initiate does not count as part of the
    // first step.
    StartTimer();
    while (RunPass())
    {
        // Counts passes, including those that skip the frame function for lack of focus. A value
        // of 3 goes to 2, 1, 0 and ends the loop after the third pass; 0 means no limit.
        if (m_stopAfterFrames > 0 && --m_stopAfterFrames == 0)
            break;
    }
    return true;
}

// Runs up to n passes without System_Start and without restarting the clock; false means a pass
// ended the loop early.
bool SdlEngine::RunFrames(int n)
{
    for (int i = 0; i < n; ++i)
        if (!RunPass())
            return false;
    return true;
}

bool SdlEngine::RunPass()
{
    PumpEvents();
    if (s_signalled || m_closeRequested)
    {
        s_signalled = 0;
        m_closeRequested = false;
        return false;
    }
    if (!ShouldCallFrame())
    {
        if (!IsFixedStepActive())
            SDL_WaitEventTimeout(nullptr, UNFOCUSED_WAIT_MS);
        return true;
    }
    AdvanceTimer();
    m_gfx.SetFrameTime(m_time);
    const hgeCallback frame = Callback(HGE_FRAMEFUNC);
    if (frame && frame())
        return false;
    if (const hgeCallback render = Callback(HGE_RENDERFUNC))
        render();
    return true;
}

void SdlEngine::PumpEvents()
{
    m_input.BeginFrame();
    // Injected events first, so a test's input lands in the frame it was meant for.
    while (!m_injected.empty())
    {
        // Copied and removed before handling, because callbacks run by HandleEvent may inject
        // further events. Those join the end of the queue and are handled in this same pump.
        const SDL_Event event = m_injected.front();
        m_injected.pop_front();
        HandleEvent(event);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

bool SdlEngine::IsForOtherWindow(const SDL_Event& event) const
{
    Uint32 id = 0;
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        id = event.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        id = event.key.windowID;
        break;
    case SDL_TEXTINPUT:
        id = event.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        id = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        id = event.wheel.windowID;
        break;
    default:
        // Events of other kinds, such as SDL_QUIT, are not tied to a window here and pass through.
        return false;
    }
    // Injected events name no window; a closed window's last events may still be queued.
    return id != 0 && (!m_window || id != SDL_GetWindowID(m_window));
}

void SdlEngine::HandleEvent(const SDL_Event& event)
{
    if (IsForOtherWindow(event))
        return;
    m_input.HandleEvent(event);
    if (event.type == SDL_QUIT)
    {
        RequestClose();
        return;
    }
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
    {
        // Render targets lost their pictures; the game redraws them.
        if (const hgeCallback restore = Callback(HGE_GFXRESTOREFUNC))
            restore();
        return;
    }
    if (event.type == SDL_SYSWMEVENT)
    {
        if (event.syswm.msg && X11WindowState::IsStateChange(*event.syswm.msg, m_window))
            FollowWindowManager();
        return;
    }
    if (event.type != SDL_WINDOWEVENT)
        return;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        RequestClose();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocus(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocus(true);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        ShowLastFrame();
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        KeepWindowOnDesktop();
        UpdateView();
        ShowLastFrame();
        break;
    default:
        break;
    }
}

void SdlEngine::FollowWindowManager()
{
    const std::optional<bool> fullScreen = X11WindowState::IsFullScreen(m_window);
    if (!fullScreen)
        return;
    const bool inStep = *fullScreen == !m_windowed;
    // Until the window manager has done what the game asked, its state is the one before.
    if (m_modeAskedAt && !inStep && SDL_GetTicks64() - m_modeAskedAt < WINDOW_MANAGER_ANSWER_MS)
        return;
    m_modeAskedAt = 0;
    if (inStep)
        return;
    // Its own full-screen key: the engine's mode follows, and the screen is drawn as in that mode.
    m_windowed = !*fullScreen;
    System_Log("The window manager made the window %s", m_windowed ? "windowed" : "full screen");
    ApplyWindowMode();
}

void SdlEngine::ShowLastFrame()
{
    // Uncovered or resized, the window shows nothing until it gets a frame, and without focus
    // none comes; when the last one is not kept, the next is drawn whole.
    if (!m_gfx.PresentAgain())
        m_gfx.InvalidateScreen();
}

void SdlEngine::SetFocus(bool focused)
{
    // Repeated events for the same state are dropped, so the game gets one callback per change.
    if (focused == m_focused)
        return;
    m_focused = focused;
    hgeCallback callback = Callback(focused ? HGE_FOCUSGAINFUNC : HGE_FOCUSLOSTFUNC);
    if (callback)
        callback();
    // Time spent without focus is no frame step.
    if (focused)
        StartTimer();
}

void SdlEngine::RequestClose()
{
    const hgeCallback exit = Callback(HGE_EXITFUNC);
    // The game can refuse to close by returning false; with no exit function the request is
    // granted. Granting sets a flag, so the rest of the queue is still handled before RunPass ends
    // the loop.
    if (exit && !exit())
        return;
    m_closeRequested = true;
}

SDL_Point SdlEngine::MoveInjectedPointer(int x, int y)
{
    // Moving from (10, 20) to (15, 18) gives a motion of (5, -2).
    const SDL_Point rel{x - m_injectedPointer.x, y - m_injectedPointer.y};
    m_injectedPointer = SDL_Point{x, y};
    return rel;
}

// ---- Timer ----

void SdlEngine::SetFixedStep(float seconds)
{
    // Zero or a negative value returns to the real clock. The capture setting depends on the step
    // and is refreshed; the tick is restarted because fixed steps leave m_lastTick untouched, and
    // the next real step would otherwise span all of them.
    s_fixedStep = seconds > 0.0f ? seconds : 0.0f;
    UpdateCapture();
    StartTimer();
}

void SdlEngine::UpdateCapture()
{
    // Headless runs and driven tests always keep the frame; a player's game never pays for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && std::strcmp(driver, "dummy") == 0;
    // Depends on both the step and the video driver, so it is computed again after the window
    // opens and whenever the step changes.
    m_gfx.SetCapture(IsFixedStepActive() || headless);
}

void SdlEngine::StartTimer()
{
    m_lastTick = SDL_GetPerformanceCounter();
}

void SdlEngine::AdvanceTimer()
{
    // Pictures made ready for a screen that opens behind black are no time the game should
    // see pass: its fade-in starts from where it stands.
    const double preparing = m_gfx.TakePreparingSeconds();
    if (IsFixedStepActive())
    {
        m_delta = s_fixedStep;
    }
    else
    {
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 now = SDL_GetPerformanceCounter();
        while (double(now - m_lastTick) / freq < MIN_STEP)
        {
            SDL_Delay(1);
            now = SDL_GetPerformanceCounter();
        }
        const double elapsed = double(now - m_lastTick) / freq - preparing;
        m_delta = float(std::max(elapsed, double(MIN_STEP)));
        m_lastTick = now;
        if (m_delta > MAX_STEP)
            m_delta = LONG_STEP_REPLACEMENT;
    }
    m_time += m_delta;
    ++m_framesThisSecond;
    if (m_time - m_fpsTime >= 1.0)
    {
        m_fps = m_framesThisSecond;
        m_framesThisSecond = 0;
        m_fpsTime = m_time;
    }
}

// ---- Log, launch, states ----

void SdlEngine::System_Log(const char* format, ...)
{
    // Logging is off until a log function or a log file name is set. The function has priority;
    // with just a name, the text goes to stderr.
    if (!m_logFunc && m_logFile.empty())
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    // Text longer than the buffer is cut to 1023 characters and still ends in a zero.
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (m_logFunc)
        m_logFunc(line);
    else
        std::fprintf(stderr, "%s\n", line);
}

bool SdlEngine::System_Launch(const char* url)
{
    if (!url)
        return false;
    // A headless run must not open the desktop's browser.
    if (IsFixedStepActive())
    {
        m_launchedUrls.push_back(url);
        return true;
    }
    // SDL_OpenURL returns 0 on success.
    return SDL_OpenURL(url) == 0;
}

std::vector<std::string> SdlEngine::TakeLaunchedUrls()
{
    return std::exchange(m_launchedUrls, {});
}

void SdlEngine::System_SetState(hgeBoolState state, bool value)
{
    switch (state)
    {
    case HGE_WINDOWED:
        if (value != m_windowed)
        {
            m_windowed = value;
            m_modeAskedAt = m_window ? SDL_GetTicks64() : 0;
            ApplyWindowMode();
        }
        break;
    case HGE_ZBUFFER:
        m_zBuffer = value;
        break;
    case HGE_TEXTUREFILTER:
        m_textureFilter = value;
        m_gfx.SetTextureFilter(value);
        break;
    case HGE_USESOUND:
        m_useSound = value;
        break;
    case HGE_DONTSUSPEND:
        m_dontSuspend = value;
        break;
    case HGE_HIDEMOUSE:
        m_hideMouse = value;
        if (m_window)
            SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
        break;
    case HGE_SHOWSPLASH:
        m_showSplash = value;
        break;
    }
}

void SdlEngine::System_SetState(hgeFuncState state, hgeCallback value)
{
    // Callback returns a reference to the table slot for this state, so this replaces the old
    // function. Null removes it; the places that call back check for that.
    Callback(state) = value;
}

void SdlEngine::System_SetState(hgeIntState state, int value)
{
    // Sizes take effect only while the window does not exist; the screen size
    // also sets the full-screen size at any time.
    const bool beforeStart = m_window == nullptr;
    switch (state)
    {
    case HGE_SCREENWIDTH:
        // After start, a width of 1024 goes to the full-screen size alone, while the windowed size
        // keeps its value. Before start it sets both, so a different HGE_FSWIDTH has to be set
        // after HGE_SCREENWIDTH.
        if (beforeStart)
            m_screenWidth = value;
        m_fsWidth = value;
        break;
    case HGE_SCREENHEIGHT:
        if (beforeStart)
            m_screenHeight = value;
        m_fsHeight = value;
        break;
    case HGE_FSWIDTH:
        if (beforeStart)
            m_fsWidth = value;
        break;
    case HGE_FSHEIGHT:
        if (beforeStart)
            m_fsHeight = value;
        break;
    case HGE_SCREENBPP:
        // The depth can't be changed; System_GetState reports SCREEN_BPP.
        break;
    case HGE_SAMPLERATE:
        m_sampleRate = value;
        break;
    case HGE_FXVOLUME:
        // Volumes are held to 0..100, so 130 is stored and read back as 100.
        m_fxVolume = std::clamp(value, 0, 100);
        m_audio.SetEffectsVolume(m_fxVolume);
        break;
    case HGE_MUSVOLUME:
        // Module music is not played here; the value is only kept.
        m_musVolume = std::clamp(value, 0, 100);
        break;
    case HGE_STREAMVOLUME:
        m_streamVolume = std::clamp(value, 0, 100);
        m_audio.SetStreamsVolume(m_streamVolume);
        break;
    case HGE_FPS:
        m_fpsLimit = value;
        break;
    }
}

void SdlEngine::System_SetState(hgeStringState state, const char* value)
{
    // Null counts as empty text. The string is copied, so the caller's buffer need not outlive the
    // call.
    const std::string text = value ? value : "";
    switch (state)
    {
    case HGE_ICON:
        m_icon = text;
        ApplyIcon();
        break;
    case HGE_TITLE:
        m_title = text;
        if (m_window)
            SDL_SetWindowTitle(m_window, m_title.c_str());
        break;
    case HGE_INIFILE:
        m_iniFile = text;
        break;
    case HGE_LOGFILE:
        m_logFile = text;
        break;
    }
}

bool SdlEngine::System_GetState(hgeBoolState state)
{
    switch (state)
    {
    case HGE_WINDOWED:
        return m_windowed;
    case HGE_ZBUFFER:
        return m_zBuffer;
    case HGE_TEXTUREFILTER:
        return m_textureFilter;
    case HGE_USESOUND:
        return m_useSound;
    case HGE_DONTSUSPEND:
        return m_dontSuspend;
    case HGE_HIDEMOUSE:
        return m_hideMouse;
    case HGE_SHOWSPLASH:
        return m_showSplash;
    }
    return false;
}

hgeCallback SdlEngine::System_GetState(hgeFuncState state)
{
    return Callback(state);
}

int SdlEngine::System_GetState(hgeIntState state)
{
    switch (state)
    {
    case HGE_SCREENWIDTH:
        return m_screenWidth;
    case HGE_SCREENHEIGHT:
        return m_screenHeight;
    case HGE_SCREENBPP:
        return SCREEN_BPP;
    case HGE_SAMPLERATE:
        return m_sampleRate;
    case HGE_FXVOLUME:
        return m_fxVolume;
    case HGE_MUSVOLUME:
        return m_musVolume;
    case HGE_STREAMVOLUME:
        return m_streamVolume;
    case HGE_FPS:
        return m_fpsLimit;
    case HGE_FSWIDTH:
        return m_fsWidth;
    case HGE_FSHEIGHT:
        return m_fsHeight;
    }
    return 0;
}

const char* SdlEngine::System_GetState(hgeStringState state)
{
    // An unset text is reported as null, except the title, which may be an empty string. The
    // pointers refer to the members and hold until that setting changes.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    switch (state)
    {
    case HGE_ICON:
        return orNull(m_icon);
    case HGE_TITLE:
        return m_title.c_str();
    case HGE_INIFILE:
        return orNull(m_iniFile);
    case HGE_LOGFILE:
        return orNull(m_logFile);
    }
    return nullptr;
}

// ---- Resources ----

std::string SdlEngine::MakePath(const char* filename) const
{
    // Absolute names are used as they are; others start from the folder recorded by ResetState, so
    // a later change of working folder does not affect them. The name must not be null: both
    // callers check first.
    if (filename[0] == '/')
        return filename;
    return m_baseFolder + filename;
}

void* SdlEngine::Resource_Load(const char* filename, DWORD* size)
{
    // Cleared first, so any failure below leaves a size of 0 beside the null result.
    if (size)
        *size = 0;
    if (!filename || !*filename)
        return nullptr;
    const std::string path = MakePath(filename);
    // The file closes itself on each return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
    {
        System_Log("Can't open file: %s", path.c_str());
        return nullptr;
    }
    const long length = std::ftell(file.get());
    // The length has to fit a DWORD with one to spare, because Resource_LoadText computes size + 1
    // in that type and must not wrap to 0.
    if (length < 0 || (unsigned long)length > 0xFFFFFFFEul || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    // One byte more, zero, so text can be read in place.
    char* data = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!data)
        return nullptr;
    // An empty file is no failure: zero bytes are read and the caller gets a block holding just
    // the final zero.
    if (std::fread(data, 1, size_t(length), file.get()) != size_t(length))
    {
        System_Log("Can't read file: %s", path.c_str());
        std::free(data);
        return nullptr;
    }
    data[length] = 0;
    if (size)
        *size = DWORD(length);
    return data;
}

void SdlEngine::Resource_Free(void* res)
{
    // Pairs with the malloc in Resource_Load; text from the built-in Resource_LoadText is a new[]
    // array and must not come here.
    std::free(res);
}

void SdlEngine::Resource_LoadText(const char* filename, char** text)
{
    // A function set by the game replaces the built-in loading completely, including what happens
    // on failure.
    if (m_textLoadFunc)
    {
        m_textLoadFunc(filename, text);
        return;
    }
    *text = nullptr;
    // The bytes are copied into a new[] array, which the caller then owns. On failure *text stays
    // null.
    DWORD size = 0;
    void* data = Resource_Load(filename, &size);
    if (!data)
        return;
    *text = new char[size + 1];
    std::memcpy(*text, data, size);
    (*text)[size] = 0;
    Resource_Free(data);
}

// ---- Textures and targets ----

bool SdlEngine::ReadSource(const char* filename, DWORD size, LoadSource* source)
{
    // With a size, filename is the memory block itself: it is borrowed, not freed, and must
    // outlive source. Otherwise the file is read into owned, which frees it when source goes out
    // of scope.
    if (size)
    {
        source->data = filename;
        source->size = size;
        return true;
    }
    source->owned.reset(Resource_Load(filename, &source->size));
    source->data = source->owned.get();
    return source->data != nullptr;
}

HTEXTURE SdlEngine::Texture_Load(const char* filename, DWORD size, bool)
{
    const char* shown = ShownName(filename, size);
    LoadSource source;
    if (!ReadSource(filename, size, &source))
        throw GRAPHICS_ERROR.Format("No texture: '%s'", shown);
    // The header is read first: a few bytes may ask for the memory of a huge picture.
    int width = 0, height = 0;
    const int maxSide = m_gfx.GetMaxTextureSide();
    if (ImageCodec::ReadSize(source.data, source.size, &width, &height) &&
        (width > maxSide || height > maxSide || !ImageCodec::FitsBound(width, height)))
    {
        m_error = "Can't create texture";
        throw GRAPHICS_ERROR.Format("Can't create texture: '%s' is %dx%d pixels, more than %d on a side or %d MiB",
                                    shown, width, height, maxSide, int(ImageCodec::MAX_PICTURE_BYTES >> 20));
    }
    ImageCodec::Image image;
    if (!ImageCodec::Decode(source.data, source.size, &image))
    {
        m_error = "Can't create texture";
        throw GRAPHICS_ERROR.Format("Can't create texture: '%s'", shown);
    }
    const HTEXTURE tex = m_gfx.AddTexture(std::move(image), source.data, source.size);
    if (!tex)
        throw GRAPHICS_ERROR.Format("Invalid texture or no file: '%s'", shown);
    return tex;
}

HTEXTURE SdlEngine::Texture_LoadEx(const char* filename, bool mipmap)
{
    // The game's function takes over entirely. It may call Texture_Load, but calling this method
    // again would recurse.
    if (m_textureLoadFunc)
        return m_textureLoadFunc(filename, mipmap);
    return Texture_Load(filename, 0, mipmap);
}

int SdlEngine::Texture_GetWidth(HTEXTURE tex, bool)
{
    return m_gfx.GetTextureWidth(tex);
}

int SdlEngine::Texture_GetHeight(HTEXTURE tex, bool)
{
    return m_gfx.GetTextureHeight(tex);
}

HTARGET SdlEngine::Target_Create(int width, int height, bool)
{
    return m_gfx.CreateTarget(width, height);
}

void SdlEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float)
{
    m_gfx.RenderLine(x1, y1, x2, y2, color);
}

void SdlEngine::Gfx_RenderQuad(const hgeQuad* quad)
{
    if (quad)
        m_gfx.RenderQuad(*quad);
}

// ---- Sound ----

HEFFECT SdlEngine::Effect_Load(const char* filename, DWORD size)
{
    // With sound off, nothing is read and a missing file goes unnoticed. The nonzero handle
    // matters, since 0 would look like a failed load.
    if (!m_useSound || m_audio.IsSilent())
        return 1;
    const char* shown = ShownName(filename, size);
    LoadSource source;
    if (!ReadSource(filename, size, &source))
        throw SOUND_ERROR.Format("No sound file: '%s'", shown);
    bool damaged = false;
    const HEFFECT eff = m_audio.Effect_Load(source.data, source.size, &damaged);
    if (!eff)
    {
        m_error = "Can't create sound effect";
        // The loader reports damaged data separately, which selects the error text; both cases
        // throw.
        if (damaged)
            throw SOUND_ERROR.Format("Invalid sound: '%s'", shown);
        throw SOUND_ERROR.Format("Invalid sound or no file: '%s'", shown);
    }
    return eff;
}

HSTREAM SdlEngine::Stream_Load(const char* filename, DWORD size)
{
    // Streams report failure through the returned handle instead of throwing as effects do. The
    // check also protects MakePath, which reads the first character.
    if (!filename)
        return 0;
    if (size)
        return m_audio.Stream_LoadMemory(filename, size);
    return m_audio.Stream_LoadFile(MakePath(filename));
}
