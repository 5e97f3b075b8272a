/*
 * Asks a yes or no question and closes in one of two ways. A yes that leads straight into play
 * starts a fade, and Update pops the window once that ends; any other answer hides it with the
 * background kept opaque.
 */
#include "screens/ContinueLastGameWnd.h"

#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"

ContinueLastGameWnd::ContinueLastGameWnd() : QuestionWnd("ContinueLastGameWnd")
{
    // The next dialog or the story has the same backdrop: it stays while this one fades.
    SetBackground(GetBackdrop());
}

ContinueLastGameWnd::~ContinueLastGameWnd() = default;

void ContinueLastGameWnd::Show(Wnd* from)
{
    QuestionWnd::Show(from);
    // Resets a STATE_LEAVING left from an earlier showing, which would make Update pop the window
    // again.
    m_state = STATE_OPEN;
}

void ContinueLastGameWnd::Update(float dt)
{
    QuestionWnd::Update(dt);
    switch (m_state)
    {
    case STATE_OPEN:
        break;
    case STATE_LEAVING:
        if (!g_gui->IsFading())
            g_gui->PopWindow(id);
        break;
    }
}

void ContinueLastGameWnd::OnControlClicked(Obj* o)
{
    if (IsYes(o))
    {
        SetAnswer(true);
        if (GoesStraightIntoPlay())
        {
            g_gui->FadeOut(true);
            m_state = STATE_LEAVING;
            // Skips Hide, as the window is removed by Update after the fade.
            return;
        }
        KeepBgOpaqueWhileDematerializing();
        Hide();
    }
    else if (IsNo(o))
    {
        SetAnswer(false);
        KeepBgOpaqueWhileDematerializing();
        Hide();
    }
}

bool ContinueLastGameWnd::GoesStraightIntoPlay()
{
    const Player& player = g_gameLogic->GetPlayer();
    // Either a due minigame or an already shown story for this level is enough.
    return player.GetLevelMustPlayMinigame() || player.IsStoryShown(player.GetGlobalNumLevel());
}
