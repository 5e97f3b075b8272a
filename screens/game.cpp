// The program entry: makes the objects that live for the whole run, starts the
// engine, hands control to its loop and tears everything down again. It is
// the one place that catches the game's exceptions.
#include <cstdlib>
#include <exception>
#include <string>

#include "framework/Application.h"
#include "framework/FileUtil.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "gamelogic/RunObjects.h"
#include "platform/Win32.h"
#include "platform/hge.h"
#include "screens/QuilloryLoader.h"

namespace
{
const char WINDOW_TITLE[] = "kestrun's Quillory Game v.1.0.3";
// Under the data folder; the engine opens it by its path, so it stays a loose file.
const char WINDOW_ICON[] = "/gfx/icon.png";

// Only the game writes its log: opened afresh before the entry runs, closed after it returns.
const LogHolder s_logHolder;

void ShowError(const char* text)
{
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

// One run from start-up to shut-down. A failed engine start still shuts down
// normally, but the run counts as failed.
int RunGame()
{
    LOG("%s", WINDOW_TITLE);
    SeedRandom(timeGetTime());
    HGE* hge = hgeCreate(HGE_VERSION);
    // Found from the program's own place, so a game started from a menu or any folder has it.
    const std::string dataFolder = FindDataFolder(ProgramFolder(), GAME_INSTALLED_DATA);
    CreateRunObjects(hge, dataFolder.c_str());
    hge->System_SetState(HGE_TITLE, WINDOW_TITLE);
    hge->System_SetState(HGE_ICON, (dataFolder + WINDOW_ICON).c_str());
    int status = EXIT_SUCCESS;
    // The root window keeps it until the window manager goes.
    QuilloryLoader loader;
    if (g_app->Init())
    {
        LOG("BPP = %d", hge->System_GetState(HGE_SCREENBPP));
        g_app->GetMusicServer()->Play(MUSIC_MAIN_MENU, 0.0f, 0.0f);
        LOG("Loading start...");
        g_gui = new GameGui();
        // Without the logo the root window runs the whole loader inside this call.
        g_gui->CreateRootWindow(&loader);
        g_app->Run();
    }
    else
    {
        LOG("The engine did not start: %s", hge->System_GetErrorMessage());
        ShowError(hge->System_GetErrorMessage());
        status = EXIT_FAILURE;
    }
    // The windows first, then the game logic, which writes "settings", then "profile".
    DeleteRunObjects(hge);
    return status;
}
} // namespace

int main()
{
    try
    {
        return RunGame();
    }
    catch (const std::exception& e)
    {
        // Nothing is torn down: the profile must not be written from a broken state.
        LOG("Exception: %s", e.what());
        ShowError(e.what());
        return EXIT_FAILURE;
    }
}
