// Start-up's second half: the loading screen, the resources and every game window.
#pragma once

#include "framework/ILoader.h"

class QuilloryLoader : public ILoader
{
public:
    // Checks the pictures the tuning and the levels name, then draws one frame of the loading screen.
    void ShowLoadingScreen() override;
    // The animations, the fonts and sounds, then OpenScreens.
    void Load() override;
    // Creates and registers the game windows in their fixed order (a step of Load).
    void CreateWindows();
    // Load's last steps, on the resources loaded before: every game window in its fixed order,
    // the cursor, "Loading finished" and the main menu.
    void OpenScreens();
    // Throws naming the file and key of a picture the tuning or a level names that is not whole.
    static void CheckDataPictures();

private:
    // Tells the window manager which windows open over which screen, so that their
    // pictures are ready when the screen opens.
    static void SetCompanions();
    // Throws, naming "animations.cfg", when a model the screens play is missing or short.
    static void CheckAnimatedModels();
};
