// The bonus game's announcement; the bonus game starts when it closes.
#pragma once

#include "screens/SoundPopupWnd.h"

class BonusGame1InfoWnd : public SoundPopupWnd
{
public:
    BonusGame1InfoWnd();
};
