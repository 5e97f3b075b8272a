/*
 * Builds the whole screen in the constructor: a dimmer with the configured picture over it.
 */
#include "screens/LoadingScreen.h"

#include "framework/Config.h"
#include "screens/DialogFrame.h"

LoadingScreen::LoadingScreen() : Wnd("LoadingScreen", false)
{
    AddDimmer(*this);
    AddCentredPicture(*this, Keys().Picture("Image"), 0.0f);
}

LoadingScreen::~LoadingScreen() = default;
