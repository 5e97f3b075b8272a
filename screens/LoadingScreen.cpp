/*
 * Builds a window from a dimmer and one centred picture whose path the config gives.
 */
#include "screens/LoadingScreen.h"

#include "framework/Config.h"
#include "screens/DialogFrame.h"

LoadingScreen::LoadingScreen() : Wnd("LoadingScreen", false)
{
    AddDimmer(*this);
    AddCentredPicture(*this, _ConfigSection()->GetString("Image"), 0.0f);
}

LoadingScreen::~LoadingScreen() = default;
