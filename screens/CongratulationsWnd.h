// The congratulations after the final story of a completed game.
#pragma once

#include "screens/SoundPopupWnd.h"

class CongratulationsWnd : public SoundPopupWnd
{
public:
    CongratulationsWnd();
};
