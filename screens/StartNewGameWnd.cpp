#include "screens/StartNewGameWnd.h"

StartNewGameWnd::StartNewGameWnd() : QuestionWnd("StartNewGameWnd")
{
    // The story that follows a Yes has the same backdrop: it stays while this one fades.
    SetBackground(GetBackdrop());
}

StartNewGameWnd::~StartNewGameWnd() = default;

void StartNewGameWnd::OnControlClicked(Obj* o)
{
    if (IsYes(o))
    {
        SetAnswer(true);
        KeepBgOpaqueWhileDematerializing();
        Hide();
    }
    else if (IsNo(o))
    {
        SetAnswer(false);
        Hide();
    }
}
