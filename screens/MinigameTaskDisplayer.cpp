/*
 * Picks one of two text models and leaves the fading to PopupImageDisplayer.
 */
#include "screens/MinigameTaskDisplayer.h"

#include "gamelogic/GameLogic.h"

MinigameTaskDisplayer::MinigameTaskDisplayer(bool start)
    : PopupImageDisplayer(start ? "MinigameText" : "MinigameEndText", GameCfg().TutorialFadeInTime,
                          GameCfg().TutorialLifeTime, GameCfg().TutorialFadeOutTime)
{
    // Levels count from 1 and animations from 0: level 3 plays animation 2.
    SetAnimation(0, ThePlayer().GetGlobalNumLevel() - 1, true);
    SetAnimAlpha(0, 0.0f);
}

MinigameTaskDisplayer::~MinigameTaskDisplayer() = default;
