// The no-moves picture, shown while the board refills itself.
#pragma once

#include "screens/SoundPopupWnd.h"

class NoMovesWnd : public SoundPopupWnd
{
public:
    NoMovesWnd();
};
