/*
 * Yes asks the GUI to quit and leaves the question open; No hides it.
 */
#include "screens/ReallyQuitWnd.h"

#include "framework/GameGui.h"

ReallyQuitWnd::ReallyQuitWnd() : QuestionWnd("ReallyQuitWnd") {}

ReallyQuitWnd::~ReallyQuitWnd() = default;

void ReallyQuitWnd::OnControlClicked(Obj* o)
{
    if (IsYes(o))
        g_gui->RequestQuit();
    else if (IsNo(o))
        Hide();
}
