// Benchmark helper: the game's engine, file server, application and game logic
// started headless on the built data, with a profile folder of its own and a
// fixed frame step; torn down in the reverse order.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "gamelogic/GameLogic.h"
#include "platform/EngineTesting.h"
#include "platform/hge.h"

class HeadlessGame
{
public:
    static constexpr float STEP = 1.0f / 60.0f;

    explicit HeadlessGame(const std::string& name)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_root = std::filesystem::temp_directory_path() / name;
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        m_hge = hgeCreate(HGE_VERSION);
        g_fileServer = new FileServer(m_hge, GAME_DATA_DIR);
        g_app = new Application(m_hge);
        g_gameLogic = new GameLogic();
        g_app->Init();
        EngineTesting::SetFixedStep(STEP);
    }
    ~HeadlessGame()
    {
        delete g_gameLogic;
        delete g_app;
        delete g_fileServer;
        g_gameLogic = nullptr;
        g_app = nullptr;
        g_fileServer = nullptr;
        m_hge->System_Shutdown();
        m_hge->Release();
        std::filesystem::remove_all(m_root);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    HGE* Hge() const { return m_hge; }

private:
    std::filesystem::path m_root;
    HGE* m_hge;
};
