// The sublevel-won picture; the wait before the bonus game starts when it closes.
#pragma once

#include "screens/SoundPopupWnd.h"

class LevelCompleteWnd : public SoundPopupWnd
{
public:
    LevelCompleteWnd();
};
