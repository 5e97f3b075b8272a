#pragma once

#include "platform/hge.h"

// The objects that live for the whole run behind their globals. The program entry and the
// tests' headless game make and delete them with these two, so both keep the game's order.

// g_fileServer on the data folder, g_app, then g_gameLogic, whose settings choose the
// screen mode before the engine starts.
void CreateRunObjects(HGE* hge, const char* dataFolder);
// The normal shut-down: g_gui with the windows on its stack (when there is one),
// g_gameLogic (it writes "settings", then "profile"), g_app and g_fileServer, each left
// null; then the engine is shut down and released.
void DeleteRunObjects(HGE* hge);
