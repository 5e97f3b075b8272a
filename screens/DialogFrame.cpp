/*
 * Makes the shared parts of a dialog in design-screen coordinates and adds them to the given
 * window, returning each object so that the caller can still adjust it.
 */
#include "screens/DialogFrame.h"

#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/Obj.h"
#include "framework/Wnd.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/TextDisplayer.h"

StaticSpriteObj* AddDimmer(Wnd& wnd)
{
    auto* dimmer =
        new StaticSpriteObj(GameCfg().MiddlefonPath, ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize());
    wnd.AddObj(dimmer);
    return dimmer;
}

StaticSpriteObj* AddCentredPicture(Wnd& wnd, const std::string& path, float z, float scale)
{
    // Half the design size is the middle of the screen: a design screen of 1024 by 768 would give
    // (512, 384).
    auto* picture = new StaticSpriteObj(path, g_app->GetEngineConfig()->GetDefaultScreenSize() * 0.5f);
    picture->SetZ(z);
    picture->SetScale(scale);
    wnd.AddObj(picture);
    return picture;
}

TextDisplayer* AddText(Wnd& wnd, const Vector2& pos, float z, const std::string& text)
{
    auto* displayer = new TextDisplayer();
    displayer->SetPos(pos);
    displayer->SetZ(z);
    displayer->SetText(text);
    wnd.AddObj(displayer);
    return displayer;
}
