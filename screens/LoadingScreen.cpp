#include "screens/LoadingScreen.h"

#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/ScreenOptions.h"
#include "framework/Config.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"

LoadingScreen::LoadingScreen() : Wnd("LoadingScreen", false)
{
    const Vector2 screen = g_app->GetEngineConfig()->GetDefaultScreenSize();
    AddObj(new StaticSpriteObj(GameCfg().MiddlefonPath, ZERO_VECTOR, screen));
    AddObj(new StaticSpriteObj(_ConfigSection()->GetString("Image"), screen * 0.5f));
}

LoadingScreen::~LoadingScreen() = default;
