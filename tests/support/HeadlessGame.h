// Test and benchmark helper: the game's engine, file server, application and
// game logic started headless on the built data the way the program entry
// starts them, with a temporary profile folder (XDG_DATA_HOME) and a fixed
// frame step; torn down in the reverse order, the environment put back.
#pragma once

#include <cstdlib>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "gamelogic/GameLogic.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/TempFolder.h"

class HeadlessGame
{
public:
    static constexpr float STEP = 1.0f / 60.0f;

    // name: the temporary folder's prefix; dataFolder: the built data, loose or packed.
    explicit HeadlessGame(const std::string& name, float step = STEP, const char* dataFolder = GAME_DATA_DIR)
        : m_root(name), m_dataHome(m_root / "xdg")
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_hge = hgeCreate(HGE_VERSION);
        g_fileServer = new FileServer(m_hge, dataFolder);
        g_app = new Application(m_hge);
        g_gameLogic = new GameLogic();
        m_started = g_app->Init();
        EngineTesting::SetFixedStep(step);
    }
    ~HeadlessGame()
    {
        delete g_gameLogic;
        g_gameLogic = nullptr;
        delete g_app;
        g_app = nullptr;
        delete g_fileServer;
        g_fileServer = nullptr;
        EngineTesting::SetFixedStep(0.0f);
        m_hge->System_Shutdown();
        m_hge->Release();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // What the loader loads before the windows: the animations, the fonts and the sounds
    // the game classes share.
    static void LoadResources()
    {
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
    }

    HGE* Hge() const { return m_hge; }
    // The engine started (Application::Init succeeded).
    bool IsStarted() const { return m_started; }
    const std::string& Root() const { return m_root.Path(); }

private:
    TempFolder m_root;
    ScopedDataHome m_dataHome;
    HGE* m_hge;
    bool m_started = false;
};
