#include "screens/CreditsWnd.h"

#include "gamelogic/GameLogic.h"

CreditsWnd::CreditsWnd() : DialogWnd("CreditsWnd")
{
    const GameLogicConfig& config = g_gameLogic->GetConfig();
    AddBackdrop();
    AddPanel(config.Wnd1024x512Path);
    AddPicture("Title", "TitlePos");
    AddPicture("CreditsTextImg", "CreditsTextPos");
    m_okButton = AddButton(config.BtnOkPath, "BtnOkPos");
    SetDefaultControl(m_okButton);
    SetCancelControl(m_okButton);
}

CreditsWnd::~CreditsWnd() = default;

void CreditsWnd::OnControlClicked(Obj* o)
{
    if (o && o == m_okButton)
        Hide();
}
