// Test helper: the loaded game leaves the main menu the loader opened for play,
// as the menu's Play does once the story is over.
#pragma once

#include "framework/GameGui.h"
#include "screens/MainMenuWnd.h"

inline void StartGameFromMenu()
{
    static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU))->StartGame();
}
