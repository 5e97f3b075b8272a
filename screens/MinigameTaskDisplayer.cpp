/*
 * Picks the text model and the three shared tutorial times, which the base class turns into a fade
 * in, a stay and a fade out.
 */
#include "screens/MinigameTaskDisplayer.h"

#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "gamelogic/GameLogic.h"

namespace
{
const char* const TASK_MODEL = "MinigameText";
const char* const END_MODEL = "MinigameEndText";
} // namespace

MinigameTaskDisplayer::MinigameTaskDisplayer(bool start)
    : PopupImageDisplayer(start ? TASK_MODEL : END_MODEL, GameCfg().TutorialFadeInTime, GameCfg().TutorialLifeTime,
                          GameCfg().TutorialFadeOutTime)
{
    // Level numbers start at one and animations at zero, so level 1 shows animation 0.
    SetAnimation(0, ThePlayer().GetGlobalNumLevel() - 1, true);
    // The text starts invisible, ready to fade in.
    SetAnimAlpha(0, 0.0f);
}

MinigameTaskDisplayer::~MinigameTaskDisplayer() = default;

void MinigameTaskDisplayer::CollectTextPictures(std::vector<HTEXTURE>& pictures)
{
    for (const char* model : {TASK_MODEL, END_MODEL})
        g_app->GetAnimatedModelsServer()->CollectPictures(model, pictures);
}
