// Start-up's second half: the loading screen, the resources and every game window.
#pragma once

#include "framework/ILoader.h"

class QuilloryLoader : public ILoader
{
public:
    void ShowLoadingScreen() override;
    void Load() override;

private:
    // Creates and registers the game windows in their fixed order.
    void CreateWindows();
    // Throws, naming "animations.cfg", when a model the screens play is missing or short.
    static void CheckAnimatedModels();
};
