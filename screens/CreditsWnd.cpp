/*
 * Builds the whole dialog in its constructor, back to front, so that the title and text are drawn
 * over the panel.
 */
#include "screens/CreditsWnd.h"

#include "gamelogic/GameLogic.h"
#include "screens/DialogFrame.h"

CreditsWnd::CreditsWnd() : DialogWnd("CreditsWnd")
{
    AddDimmer(*this);
    AddCentredPicture(*this, GameCfg().Wnd1024x512Path, DIALOG_Z);
    AddPicture("Title", "TitlePos");
    AddPicture("CreditsTextImg", "CreditsTextPos");
    AddOkButton();
}

CreditsWnd::~CreditsWnd() = default;
