// The picture shown for one frame while the game loads.
#pragma once

#include "framework/Wnd.h"

class LoadingScreen : public Wnd
{
public:
    LoadingScreen();
    ~LoadingScreen() override;
};
