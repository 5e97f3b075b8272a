// The bottom of the window stack: draws nothing and starts the game, through
// the logo window when "ShowLogo" is on, or straight into the loader.
#pragma once

#include "framework/Wnd.h"

class ILoader;

class RootWnd : public Wnd
{
public:
    explicit RootWnd(ILoader* loader);

    // On the first show pushes the logo or runs the loader; when the logo closes, runs the loader.
    void Show(Wnd* from) override;

private:
    void RunLoader();

    bool m_showLogo;
    ILoader* m_loader; // not owned
};
