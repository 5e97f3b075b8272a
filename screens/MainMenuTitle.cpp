#include "screens/MainMenuTitle.h"

#include "framework/Application.h"
#include "framework/SoundsServer.h"

MainMenuTitle::MainMenuTitle(float timeBetweenAnims)
    : SimpleAnimatedObj("MainMenuTitle"), m_waitTime(timeBetweenAnims), m_waitTimer(timeBetweenAnims),
      m_sound(g_app->GetSoundsServer()->LoadSound("mm_flash.ogg"))
{
    SetAnimation(0, 0, false);
    SetAnimAlpha(0, 0.0f);
}

MainMenuTitle::~MainMenuTitle() = default;

void MainMenuTitle::Update(float dt)
{
    SimpleAnimatedObj::Update(dt);
    if (m_running)
        return;
    m_waitTimer -= dt;
    if (m_waitTimer >= 0.0f)
        return;
    m_running = true;
    SetAnimation(0, 0, false);
    SetAnimAlpha(0, 1.0f);
    if (m_soundOn)
        g_app->GetSoundsServer()->PlaySound(m_sound, false, true, 1.0f);
}

void MainMenuTitle::OnAnimationFinished(int layer, int animIndex)
{
    SimpleAnimatedObj::OnAnimationFinished(layer, animIndex);
    // The unseen run set up at construction ends inside the first pause, which must not
    // start over: the first flash keeps its time.
    if (!m_running)
        return;
    m_waitTimer = m_waitTime;
    m_running = false;
}
