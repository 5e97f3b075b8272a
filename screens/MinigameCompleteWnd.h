// The pop-up praising a whole minigame picture, with the idea-found jingle.
#pragma once

#include "screens/SoundPopupWnd.h"

class MinigameCompleteWnd : public SoundPopupWnd
{
public:
    MinigameCompleteWnd();
};
