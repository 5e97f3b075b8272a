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

#include "tests/support/HeadlessGame.h"
#include "tests/support/Screenshot.h"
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
        m_game.emplace("gameworld", STEP, DataFolder());
        m_hge = m_game->Hge();
        ASSERT_TRUE(m_game->IsStarted());
        g_gui = new GameGui();
    }

    // The data the game runs on: the built folder, or another (the packed data).
    virtual const char* DataFolder() const { return GAME_DATA_DIR; }

    void TearDown() override
    {
        delete g_gui;
        g_gui = nullptr;
        m_game.reset();
    }

    // Runs whole frames of the game loop (update, draw) at the fixed step.
    static void Frames(int n) { EngineTesting::RunFrames(n); }
    // Runs frames until the condition holds or the limit is reached; true when it held.
    template <typename Cond> static bool FramesUntil(Cond cond, int limit)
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
    // Press and release on a point inside one frame, as a touchpad tap sends them; then
    // the frame that sees the release.
    static void TapAt(float x, float y)
    {
        MouseTo(x, y);
        Frames(1);
        MouseButton(true);
        MouseButton(false);
        Frames(2);
    }

    std::string Root() const { return m_game->Root(); }
    std::string ProfileDir() const { return Root() + "/xdg/DerediziDivo/"; }
    HGE* m_hge = nullptr;

private:
    std::optional<HeadlessGame> m_game;
};
