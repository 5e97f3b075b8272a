// Test and benchmark helper: the game's engine, file server, application and
// game logic started headless on the built data by the program entry's own
// code, with a temporary profile folder (XDG_DATA_HOME) and a fixed frame step;
// torn down by the entry's code too (the window manager first, when one was
// started), the environment put back. It can quit and start again on the same
// profile, as the program does between runs.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/RunObjects.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"
#include "tests/support/TempFolder.h"

// Ends a headless run as the program ends: the window manager, the game logic (which writes
// the settings and the profile), the application and the file server, whichever were made,
// then the engine.
inline void StopHeadless(HGE* hge)
{
    EngineTesting::SetFixedStep(0.0f);
    DeleteRunObjects(hge);
}

class HeadlessGame
{
public:
    static constexpr float STEP = 1.0f / 60.0f;

    // name: the temporary folder's prefix; dataFolder: the built data, loose or packed.
    explicit HeadlessGame(const std::string& name, float step = STEP, const char* dataFolder = GAME_DATA_DIR)
        : m_root(name), m_dataHome(m_root / "xdg"), m_step(step), m_dataFolder(dataFolder)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Start();
    }
    ~HeadlessGame() { Quit(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // What the loader loads before the windows: the animations, the fonts and the sounds
    // the game classes share.
    static void LoadResources()
    {
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
    }

    // The window manager, made as the entry makes it once the engine runs; one made before
    // goes first, with its windows.
    static void StartGui()
    {
        StopGui();
        g_gui = new GameGui();
    }
    // The window manager goes with its windows, as it goes first when the program ends.
    static void StopGui()
    {
        delete g_gui;
        g_gui = nullptr;
    }

    // The file server lists the data folder again, as the next run's would.
    static void RelistFiles(HGE* hge, const char* dataFolder)
    {
        delete g_fileServer;
        g_fileServer = nullptr;
        g_fileServer = new FileServer(hge, dataFolder);
    }

    // The game logic alone quits, writing its files, and starts again on them as the next
    // run would; meanwhile runs between the two.
    static void RestartLogic(const std::function<void()>& meanwhile = {})
    {
        delete g_gameLogic;
        g_gameLogic = nullptr;
        if (meanwhile)
            meanwhile();
        g_gameLogic = new GameLogic();
    }

    // The program quits and starts again on the same profile folder: everything the game
    // keeps between runs comes back from the disk.
    void Restart()
    {
        Quit();
        Start();
    }
    // The program ends as the entry ends it; nothing runs until a Restart.
    void Quit()
    {
        if (!m_hge)
            return;
        StopHeadless(m_hge);
        m_hge = nullptr;
    }

    HGE* Hge() const { return m_hge; }
    // The engine started (Application::Init succeeded).
    bool IsStarted() const { return m_started; }
    const std::string& Root() const { return m_root.Path(); }

private:
    void Start()
    {
        m_hge = hgeCreate(HGE_VERSION);
        CreateRunObjects(m_hge, m_dataFolder.c_str());
        m_started = g_app->Init();
        EngineTesting::SetFixedStep(m_step);
    }

    TempFolder m_root;
    ScopedDataHome m_dataHome;
    float m_step;
    std::string m_dataFolder;
    HGE* m_hge = nullptr;
    bool m_started = false;
};
