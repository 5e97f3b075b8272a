#include "framework/Application.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "framework/SpritesServer.h"
#include "framework/Wnd.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

TEST(ScreenTransformTest, LetterboxesOrPillarboxesWithOneScale)
{
    // The smaller of the two ratios is the scale, and the space left over is split evenly. For
    // 1920x1080 that is 1080 / 768 = 1.40625; the design becomes 1440 wide, which leaves (1920 -
    // 1440) / 2 = 240 on each side.
    const Vector2 design(1024.0f, 768.0f);
    struct Case
    {
        float w, h;
        float ox, oy, s;
    } cases[] = {
        {1024.0f, 768.0f, 0.0f, 0.0f, 1.0f},
        {800.0f, 600.0f, 0.0f, 0.0f, 0.78125f},
        {1920.0f, 1080.0f, 240.0f, 0.0f, 1.40625f}, // wider: bars left and right
        {1280.0f, 720.0f, 160.0f, 0.0f, 0.9375f},
        {1024.0f, 1024.0f, 0.0f, 128.0f, 1.0f}, // taller: bars at top and bottom
        {1280.0f, 1024.0f, 0.0f, 32.0f, 1.25f},
        {1024.5f, 768.0f, 0.0f, 0.0f, 1024.5f / 1024.0f}, // within the aspect tolerance: no bars
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No case expects -1, so an output that is never written shows up as a failure.
        float ox = -1.0f, oy = -1.0f, s = -1.0f;
        Application::ComputeScreenTransform(Vector2(c.w, c.h), c.w / c.h, design, &ox, &oy, &s);
        EXPECT_FLOAT_EQ(ox, c.ox);
        EXPECT_FLOAT_EQ(oy, c.oy);
        EXPECT_FLOAT_EQ(s, c.s);
    }
}

TEST(FrameCapTest, SleepsHalfTheTimeLeftButNeverLessThanTheFloor)
{
    // The sleep is half of what is left of the frame, in whole milliseconds. At 30 fps with 1 ms
    // used it is (33.33 - 1) / 2 = 16.17, so 16. In a window the result is at least 5; a cap of 0
    // or below leaves just that floor.
    struct Case
    {
        bool fullScreen;
        int maxFps;
        float dt;
        unsigned sleepMs;
    } cases[] = {
        {false, 60, 0.004f, 6},                                                 // (16.67 - 4) / 2, cut toward zero
        {false, 60, 0.012f, 5},                                                 // 2 is raised to 5
        {false, 60, 0.016f, 5},                                                 // within 1 ms of the cap
        {false, 60, 0.030f, 5},                                                 // slower than the cap
        {false, 60, 0.0f, 8},   {false, 30, 0.001f, 16}, {true, 60, 0.004f, 2}, // full screen always sleeps 2
        {true, 0, 0.004f, 2},   {false, 0, 0.004f, 5}, // no cap: no division by zero, just the floor
        {false, -5, 0.0f, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.maxFps) + " fps, dt " + std::to_string(c.dt) +
                     (c.fullScreen ? ", full screen" : ""));
        const float m = Application::MinFrameTime(c.maxFps);
        // A plain 1 / maxFps would be infinite for the cap of 0.
        EXPECT_TRUE(std::isfinite(m));
        EXPECT_EQ(Application::FrameSleepMs(c.fullScreen, c.dt, m), c.sleepMs);
    }
}

// A 128x64 design on the 64x64 window: half size, bars of 16 at top and bottom.
TEST(ApplicationTest, DrawsTheDesignScreenLetterboxedAndClipped)
{
    HeadlessEngine engine;
    ASSERT_TRUE(engine.IsStarted());
    engine.WriteText("sysconfig.cfg",
                     "DefaultScreenSize = 128 64\nScreenSize = 64 64\nFullScreenByDefault = 0\nMaxFps = 60\n"
                     "FadeTime = 0.5\nWindowMaterializeTime = 0.3\nWindowDematerializeTime = 0.3\nTimeScale = 1\n");
    engine.StartFileServer();
    Application app(engine.Hge());
    SpritesServer* sprites = app.GetSpritesServer();

    // 64 / 128 = 0.5 is the smaller ratio; the design is then 32 high, and (64 - 32) / 2 = 16 is
    // left above and below.
    float ox, oy, s;
    app.GetScreenTransform(&ox, &oy, &s);
    EXPECT_FLOAT_EQ(ox, 0.0f);
    EXPECT_FLOAT_EQ(oy, 16.0f);
    EXPECT_FLOAT_EQ(s, 0.5f);

    engine.BeginFrame();
    // Must come before the sprites, whose corners are given in design units: the white one from
    // 0,0 to 64,64 lands on window pixels 0 to 32 across and 16 to 48 down.
    app.ApplyScreenTransform();
    sprites->RenderSprite(EMPTY_SPRITE_ID, Vector2(0.0f, 0.0f), Vector2(64.0f, 64.0f), 0xFFFFFFFF);
    sprites->RenderSprite(EMPTY_SPRITE_ID, Vector2(64.0f, 0.0f), Vector2(128.0f, 64.0f), 0xFFFF0000);
    // Above the design screen: it would land on the top bar, which stays black.
    sprites->RenderSprite(EMPTY_SPRITE_ID, Vector2(0.0f, -64.0f), Vector2(128.0f, 0.0f), 0xFF00FF00);
    engine.EndFrame();
    // Two points near opposite corners of each half show that it is filled; the last two points
    // lie in the top and bottom bars. The alpha is not part of the compared colour.
    EXPECT_EQ(HeadlessEngine::Pixel(4, 18), 0xFFFFFFu);
    EXPECT_EQ(HeadlessEngine::Pixel(30, 46), 0xFFFFFFu);
    EXPECT_EQ(HeadlessEngine::Pixel(34, 18), 0xFF0000u);
    EXPECT_EQ(HeadlessEngine::Pixel(60, 46), 0xFF0000u);
    EXPECT_EQ(HeadlessEngine::Pixel(8, 8), 0u);
    EXPECT_EQ(HeadlessEngine::Pixel(8, 50), 0u);
    // Without arguments these calls put the transform and the clipping back to the engine's
    // defaults.
    engine.Hge()->Gfx_SetTransform();
    engine.Hge()->Gfx_SetClipping();
}

TEST(ApplicationTest, LoadsItsConfigurationAndStartsInTheDefaultMode)
{
    HeadlessEngine engine;
    engine.StartFileServer();
    // The configuration has not been written yet, so the constructor itself must throw and name
    // the file.
    EXPECT_EQ(ThrownMessage([&] { Application app(engine.Hge()); }),
              "Cannot load system configuration: 'sysconfig.cfg' is missing or cannot be read");
    engine.WriteText("sysconfig.cfg",
                     "DefaultScreenSize = 1024 768\nScreenSize = 800 600\nFullScreenByDefault = 1\nMaxFps = 0\n"
                     "FadeTime = 0.5\nWindowMaterializeTime = 0.3\nWindowDematerializeTime = 0.3\nTimeScale = 1\n");
    engine.StartFileServer();
    Application app(engine.Hge());
    EXPECT_EQ(app.GetHge(), engine.Hge());
    // The mode is already known after construction; Init() is not called here.
    EXPECT_TRUE(app.GetScreenOptions()->IsFullScreen());
    EXPECT_EQ(app.GetEngineConfig()->GetMaxFps(), 0);
    EXPECT_NE(app.GetSpritesServer(), nullptr);
    EXPECT_NE(app.GetAnimationsServer(), nullptr);
    EXPECT_NE(app.GetAnimatedModelsServer(), nullptr);
    EXPECT_NE(app.GetFontServer(), nullptr);
    EXPECT_NE(app.GetSoundsServer(), nullptr);
    EXPECT_NE(app.GetMusicServer(), nullptr);
}

namespace
{
// A window that keeps the steps it is updated with.
class StepWnd : public Wnd
{
public:
    // The name matches the "[Plain]" section that the fixture writes to gui.cfg.
    StepWnd() : Wnd("Plain", false) {}
    void Update(float dt) override
    {
        steps.push_back(dt);
        Wnd::Update(dt);
    }
    std::vector<float> steps;
};
} // namespace

// An application and a window manager over a 64x64 design, the engine calling
// the application's own frame and focus functions with a fixed step of 1/8 s.
class FrameLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.IsStarted());
        m_engine.WriteText(
            "sysconfig.cfg",
            "DefaultScreenSize = 64 64\nScreenSize = 64 64\nFullScreenByDefault = 0\nMaxFps = 0\n"
            "FadeTime = 0.5\nWindowMaterializeTime = 0.3\nWindowDematerializeTime = 0.3\nTimeScale = 0.5\n");
        m_engine.WriteText("gui.cfg", "[Plain]\n");
        m_engine.StartFileServer();
        m_globals.Make(g_app, m_engine.Hge());
        m_globals.Make(g_gui);
        m_wnd = new StepWnd();
        g_gui->AddWindow(50, m_wnd);
        g_gui->PushWindow(50, false, true);
        HGE* hge = m_engine.Hge();
        hge->System_SetState(HGE_FRAMEFUNC, Application::FrameFunc);
        hge->System_SetState(HGE_FOCUSLOSTFUNC, Application::FocusLostFunc);
        hge->System_SetState(HGE_FOCUSGAINFUNC, Application::FocusGainFunc);
        EngineTesting::SetFixedStep(0.125f);
    }
    void TearDown() override
    {
        EngineTesting::SetFixedStep(0.0f);
        HGE* hge = m_engine.Hge();
        for (hgeFuncState state : {HGE_FRAMEFUNC, HGE_FOCUSLOSTFUNC, HGE_FOCUSGAINFUNC})
            hge->System_SetState(state, static_cast<hgeCallback>(nullptr));
        m_globals.Restore();
    }

    HeadlessEngine m_engine;
    TestGlobals m_globals;    // the application and the window manager
    StepWnd* m_wnd = nullptr; // owned by the window manager
};

// The step is scaled by "TimeScale", "MaxFps" 0 does no harm, and a quit
// request ends the loop before anything is updated.
TEST_F(FrameLoopTest, FramesUpdateWithTheScaledStepUntilQuitIsRequested)
{
    // RunFrames() returns true while the loop goes on. Each step is 0.125 * 0.5 = 0.0625, which a
    // float holds exactly, so the vectors can be compared for equality.
    EXPECT_TRUE(EngineTesting::RunFrames(3));
    EXPECT_EQ(m_wnd->steps, std::vector<float>({0.0625f, 0.0625f, 0.0625f}));
    g_gui->RequestQuit();
    EXPECT_FALSE(EngineTesting::RunFrames(1));
    // Still three: the frame that saw the request passed no step to the window.
    EXPECT_EQ(m_wnd->steps.size(), 3u);
}

TEST_F(FrameLoopTest, WithoutFocusTheGameStandsStill)
{
    // One step with focus, none for the three frames without it, then two more make three. The
    // lost time is not made up for after the focus returns.
    EngineTesting::RunFrames(1);
    EngineTesting::Focus(false);
    EngineTesting::RunFrames(3);
    EXPECT_FALSE(g_gui->IsActive());
    EXPECT_EQ(m_wnd->steps.size(), 1u);
    EngineTesting::Focus(true);
    EngineTesting::RunFrames(2);
    EXPECT_TRUE(g_gui->IsActive());
    EXPECT_EQ(m_wnd->steps.size(), 3u);
}
