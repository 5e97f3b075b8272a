// Start-up's second half: the loading screen, the resources and every game window.
#pragma once

#include "framework/ILoader.h"

class QuilloryLoader : public ILoader
{
public:
    void ShowLoadingScreen() override;
    void Load() override;
    // Creates and registers the game windows in their fixed order (a step of Load).
    void CreateWindows();

private:
    // Throws naming the file and key of a picture the tuning or a level names that is not whole.
    static void CheckDataPictures();
    // Throws, naming "animations.cfg", when a model the screens play is missing or short.
    static void CheckAnimatedModels();
};
