// Test helper for scene objects: a headless engine with g_app over a small data
// folder of plain pictures and animated models, and a frame to draw into.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestGlobals.h"

class SceneFixture : public ::testing::Test
{
public:
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t GREEN = 0xFF00FF00;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    // Frame n of the ten-frame strip is a colour of its own: red channel 10 + 20 n, full blue.
    static constexpr int STRIP_FRAMES = 10;
    static constexpr int FRAME_SIDE = 4;
    static uint32_t StripFrameColor(int frame) { return 0xFF0000FF | (uint32_t(10 + 20 * frame) << 16); }

protected:
    static void SetUpTestSuite()
    {
        s_engine = new HeadlessEngine();
        s_engine->WriteText("sysconfig.cfg",
                            "DefaultScreenSize = 64 64\nScreenSize = 64 64\nFullScreenByDefault = 0\nMaxFps = 60\n"
                            "FadeTime = 0.4\nWindowMaterializeTime = 0.25\nWindowDematerializeTime = 0.25\n"
                            "TimeScale = 1.0\n");
        s_engine->WritePicture("pic/red32x16.png", 32, 16, RED);
        s_engine->WritePicture("anim/green.png", FRAME_SIDE, FRAME_SIDE, GREEN);
        s_engine->WritePicture("anim/red.png", FRAME_SIDE, FRAME_SIDE, RED);
        s_engine->WritePicture("anim/white.png", FRAME_SIDE, FRAME_SIDE, WHITE);
        s_engine->WritePicture("anim/strip.png", STRIP_FRAMES * FRAME_SIDE, FRAME_SIDE, StripPixels());
        // Eight frames a second, so whole frame times add up exactly in floats.
        s_engine->WriteText("animations.cfg", "[AnimatedModel]\nStrip\n"
                                              "anim/strip.png 10 4 4 8\n"
                                              "anim/strip.png 3 4 4 8\n"
                                              "[/AnimatedModel]\n"
                                              "[AnimatedModel]\nGreen\nanim/green.png 1 4 4 8\n[/AnimatedModel]\n"
                                              "[AnimatedModel]\nRed\nanim/red.png 1 4 4 8\n[/AnimatedModel]\n"
                                              "[AnimatedModel]\nWhite\nanim/white.png 1 4 4 8\n[/AnimatedModel]\n"
                                              "[AnimatedModel]\nGreenThenRed\nanim/green.png 1 4 4 8\n"
                                              "anim/red.png 1 4 4 8\n[/AnimatedModel]\n");
        s_engine->StartFileServer();
        s_globals.Make(g_app, s_engine->Hge());
        g_app->LoadAnimations();
    }
    static void TearDownTestSuite()
    {
        s_globals.Restore();
        delete s_engine;
        s_engine = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_engine->IsStarted()); }

    static void BeginFrame() { s_engine->BeginFrame(); }
    static void EndFrame() { s_engine->EndFrame(); }
    // The presented pixel without its alpha byte.
    static uint32_t Pixel(int x, int y) { return HeadlessEngine::Pixel(x, y); }
    static uint32_t Rgb(uint32_t color) { return color & 0x00FFFFFF; }

    static inline HeadlessEngine* s_engine = nullptr;
    static inline TestGlobals s_globals; // g_app for the suite

private:
    static std::vector<uint32_t> StripPixels()
    {
        const int width = STRIP_FRAMES * FRAME_SIDE;
        std::vector<uint32_t> pixels(size_t(width) * FRAME_SIDE);
        for (int y = 0; y < FRAME_SIDE; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * width + x] = StripFrameColor(x / FRAME_SIDE);
        return pixels;
    }
};
