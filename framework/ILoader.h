// The second half of start-up, run by the root window once the logo is gone.
#pragma once

class ILoader
{
public:
    virtual ~ILoader() = default;
    // Draws one frame of the loading screen.
    virtual void ShowLoadingScreen() = 0;
    // Loads everything, creates the game windows and opens the first screen.
    virtual void Load() = 0;
};
