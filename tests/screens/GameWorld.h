// Test helper: the whole game on the built data folder, started headless the
// way the program entry starts it (engine, file server, application, game
// logic, window manager), with a temporary profile folder, a fixed frame step
// and the mouse driven in design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/GameLogic.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"

class GameWorld : public ::testing::Test
{
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gameworld-XXXXXX";
        m_root = mkdtemp(pattern.data());
        if (const char* oldXdg = std::getenv("XDG_DATA_HOME"))
            m_oldXdg = oldXdg;
        setenv("XDG_DATA_HOME", (m_root + "/xdg").c_str(), 1);

        m_hge = hgeCreate(HGE_VERSION);
        g_fileServer = new FileServer(m_hge, GAME_DATA_DIR);
        g_app = new Application(m_hge);
        g_gameLogic = new GameLogic();
        ASSERT_TRUE(g_app->Init());
        EngineTesting::SetFixedStep(STEP);
        g_gui = new GameGui();
    }

    void TearDown() override
    {
        delete g_gui;
        g_gui = nullptr;
        delete g_gameLogic;
        g_gameLogic = nullptr;
        delete g_app;
        g_app = nullptr;
        delete g_fileServer;
        g_fileServer = nullptr;
        EngineTesting::SetFixedStep(0.0f);
        m_hge->System_Shutdown();
        m_hge->Release();
        if (m_oldXdg)
            setenv("XDG_DATA_HOME", m_oldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(m_root);
    }

    // Runs whole frames of the game loop (update, draw) at the fixed step.
    static void Frames(int n) { EngineTesting::RunFrames(n); }
    // Runs frames until the condition holds or the limit is reached; true when it held.
    template <typename Cond>
    static bool FramesUntil(Cond cond, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (cond())
                return true;
            EngineTesting::RunFrames(1);
        }
        return cond();
    }

    // The mouse in design coordinates.
    static void MouseTo(float x, float y)
    {
        const Vector2& scale = g_app->GetScreenOptions()->GetScale();
        EngineTesting::MouseMoveTo(x * scale.x, y * scale.y);
    }
    static void MouseButton(bool down) { EngineTesting::MouseButton(HGEK_LBUTTON, down); }
    // Press and release on a point, a frame each.
    static void ClickAt(float x, float y)
    {
        MouseTo(x, y);
        Frames(1);
        MouseButton(true);
        Frames(1);
        MouseButton(false);
        Frames(1);
    }

    std::string Root() const { return m_root; }
    std::string ProfileDir() const { return m_root + "/xdg/DerediziDivo/"; }
    // Saves the last frame beside the tests in the build folder, for a look.
    static void SaveScreenshot(const std::string& name)
    {
        std::filesystem::create_directories(std::string(GAME_BUILD_DIR) + "/screenshots");
        EngineTesting::SaveFramePNG(std::string(GAME_BUILD_DIR) + "/screenshots/" + name + ".png");
    }

    HGE* m_hge = nullptr;

private:
    std::string m_root;
    std::optional<std::string> m_oldXdg;
};
