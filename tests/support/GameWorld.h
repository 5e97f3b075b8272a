// Test helper: the whole game on the built data folder, started headless the
// way the program entry starts it (engine, file server, application, game
// logic, window manager), with a temporary profile folder, a fixed frame step
// and the mouse driven in design coordinates; it can quit and start again on
// the same profile.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/GameLogic.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/GameInput.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestGlobals.h"

class GameWorld : public ::testing::Test, protected GameInput
{
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    void SetUp() override
    {
        m_game.emplace("gameworld", STEP, DataFolder());
        m_hge = m_game->Hge();
        ASSERT_TRUE(m_game->IsStarted());
        HeadlessGame::StartGui();
    }

    // The data the game runs on: the built folder, or another (the packed data).
    virtual const char* DataFolder() const { return GAME_DATA_DIR; }

    void TearDown() override
    {
        globals.Restore();
        m_game.reset();
    }

    // The tuning table, for a test to change a value before it builds what reads it.
    GameLogicConfig& Tune() { return globals.Tuning(); }

    // One frame drawn and saved as build/screenshots/<name>.png; drawing goes off again.
    static void Shot(const std::string& name)
    {
        EngineTesting::SetDrawing(true);
        Frames(1);
        SaveScreenshot(name);
        EngineTesting::SetDrawing(false);
    }

    // The program quits as the entry ends it and starts again on the same profile folder,
    // with a new window manager.
    void Restart()
    {
        globals.Restore();
        m_game->Restart();
        m_hge = m_game->Hge();
        ASSERT_TRUE(m_game->IsStarted());
        HeadlessGame::StartGui();
    }
    // The program ends as the entry ends it: the window manager with every window, then
    // the game logic, which writes its files, the application and the file server.
    void Quit()
    {
        globals.Restore();
        m_game->Quit();
    }
    // The game logic alone quits, writing its files, and starts again on them as the next
    // run would; meanwhile runs between the two.
    void RestartLogic(const std::function<void()>& meanwhile = {})
    {
        globals.Restore();
        HeadlessGame::RestartLogic(meanwhile);
    }

    std::string Root() const { return m_game->Root(); }
    std::string ProfileDir() const { return Root() + "/xdg/DerediziDivo/"; }
    HGE* m_hge = nullptr;
    // The tuning and the globals the test sets, put back before the game ends or starts again.
    TestGlobals globals;

private:
    std::optional<HeadlessGame> m_game;
};
