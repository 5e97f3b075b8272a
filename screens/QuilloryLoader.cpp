#include "screens/QuilloryLoader.h"

#include "framework/Application.h"
#include "framework/GameGui.h"
#include "framework/Log.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "screens/LoadingScreen.h"

void QuilloryLoader::ShowLoadingScreen()
{
    g_gui->AddWindow(WND_LOADING, new LoadingScreen());
    g_gui->PushWindow(WND_LOADING, false, false);

    HGE* hge = g_app->GetHge();
    g_gui->PreRender();
    hge->Gfx_BeginScene(0);
    hge->Gfx_Clear(0);
    g_app->ApplyScreenTransform();
    g_gui->Render();
    hge->Gfx_EndScene();

    g_gui->PopWindow(WND_LOADING);
}

void QuilloryLoader::Load()
{
    g_app->LoadAnimations();
    g_gameLogic->LoadResources();
    CreateWindows();
    const int cursorId = g_app->GetSpritesServer()->CreateSprite(g_gameLogic->GetConfig().CursorPath);
    g_gui->SetCursor(cursorId);
    LOG("Loading finished");
}

void QuilloryLoader::CreateWindows()
{
}
