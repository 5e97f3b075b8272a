// A tutorial card over the board: the picture of its tutorial type fading in,
// staying and fading out, after which the in-game screen takes it away.
#pragma once

#include "gamelogic/PopupImageDisplayer.h"

class TutorialDisplayer : public PopupImageDisplayer
{
public:
    explicit TutorialDisplayer(int type);

    void OnFinished() override;
};
