/*
 * Builds the run's global objects one after another and deletes them in reverse, with the gui
 * before them all, so each destructor still finds the objects made before its own.
 */
#include "gamelogic/RunObjects.h"

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"

void CreateRunObjects(HGE* hge, const char* dataFolder)
{
    g_fileServer = new FileServer(hge, dataFolder);
    g_app = new Application(hge);
    g_gameLogic = new GameLogic();
}

void DeleteRunObjects(HGE* hge)
{
    delete g_gui;
    g_gui = nullptr;
    delete g_gameLogic;
    g_gameLogic = nullptr;
    delete g_app;
    g_app = nullptr;
    delete g_fileServer;
    g_fileServer = nullptr;
    hge->System_Shutdown();
    hge->Release();
}
