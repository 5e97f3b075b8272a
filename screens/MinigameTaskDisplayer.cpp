#include "screens/MinigameTaskDisplayer.h"

#include "gamelogic/GameLogic.h"

MinigameTaskDisplayer::MinigameTaskDisplayer(bool start)
    : PopupImageDisplayer(start ? "MinigameText" : "MinigameEndText", g_gameLogic->GetConfig().TutorialFadeInTime,
                          g_gameLogic->GetConfig().TutorialLifeTime, g_gameLogic->GetConfig().TutorialFadeOutTime)
{
    SetAnimation(0, g_gameLogic->GetPlayer().GetGlobalNumLevel() - 1, true);
    SetAnimAlpha(0, 0.0f);
}

MinigameTaskDisplayer::~MinigameTaskDisplayer() = default;
