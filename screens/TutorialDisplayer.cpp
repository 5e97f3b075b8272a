/*
 * Plays one tutorial animation with the configured fade times, then asks the in-game screen to
 * remove it.
 */
#include "screens/TutorialDisplayer.h"

#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "screens/GameFieldWnd.h"

TutorialDisplayer::TutorialDisplayer(int type)
    : PopupImageDisplayer("Tutorial", GameCfg().TutorialFadeInTime, GameCfg().TutorialLifeTime,
                          GameCfg().TutorialFadeOutTime)
{
    SetAnimation(0, type, true);
    SetAnimAlpha(0, 0.0f);
}

void TutorialDisplayer::OnFinished()
{
    // A null or different window fails the cast, and nothing happens.
    if (auto* screen = dynamic_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD)))
        screen->HideTutorial();
}
