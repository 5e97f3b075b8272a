/*
 * Builds the dialog shared by the yes-or-no questions; the derived windows handle the clicks and
 * store an answer where one is needed.
 */
#include "screens/QuestionWnd.h"

#include "framework/Config.h"
#include "gamelogic/GameLogic.h"
#include "screens/DialogFrame.h"

QuestionWnd::QuestionWnd(const char* section) : DialogWnd(section)
{
    const GameLogicConfig& config = g_gameLogic->GetConfig();
    // Kept so that a derived window can make it its background.
    m_backdrop = AddDimmer(*this);
    AddCentredPicture(*this, config.Wnd512x256Path, DIALOG_Z);
    AddPicture("Title", "TitlePos");
    m_yesButton = AddButton(config.BtnYesPath, "BtnYesPos");
    m_noButton = AddButton(config.BtnNoPath, "BtnNoPos");
    SetDefaultControl(m_yesButton);
    SetCancelControl(m_noButton);
}
