/*
 * Picks the arrow's angle and animation from a turn, then counts its life down and asks the
 * in-game screen to hide it.
 */
#include "screens/HintDisplayer.h"

#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "screens/GameFieldWnd.h"

namespace
{
constexpr float SECTOR = 1.0471975803375244f;
}

HintDisplayer::HintDisplayer(float lifeTime, int rotationSteps, int direction)
    : SimpleAnimatedObj("HintDisplayer"), m_lifeTime(lifeTime)
{
    SetScale(GameCfg().HintScale);
    SetAngle(static_cast<float>(direction + 2) * SECTOR);
    // Steps -3..3 select animations 0..6: a turn of 5 wraps to -1 and plays animation 2.
    SetAnimation(0, WrapSteps(rotationSteps) + 3, false);
    KeepAnimationAtEnd(0);
}

int HintDisplayer::WrapSteps(int steps)
{
    while (steps < -3)
        steps += 6;
    while (steps > 3)
        steps -= 6;
    return steps;
}

void HintDisplayer::Update(float dt)
{
    SimpleAnimatedObj::Update(dt);
    m_lifeTime -= dt;
    if (m_lifeTime < 0.0f)
        if (auto* screen = dynamic_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD)))
            screen->HideHint();
}
