/*
 * Show doubles as the start-up sequence: a null from is the first show, a from with the logo's id
 * means the logo is done, and both routes can end in RunLoader.
 */
#include "framework/RootWnd.h"

#include "framework/Config.h"
#include "framework/GameGui.h"
#include "framework/ILoader.h"
#include "framework/LogoWnd.h"

RootWnd::RootWnd(ILoader* loader)
    : Wnd("RootWnd", true), m_showLogo(_ConfigSection()->GetBool("ShowLogo")), m_loader(loader)
{
}

void RootWnd::Show(Wnd* from)
{
    if (!from)
    {
        if (m_showLogo)
        {
            g_gui->AddWindow(WND_LOGO, new LogoWnd());
            g_gui->PushWindow(WND_LOGO, false, false);
        }
        else
        {
            RunLoader();
        }
    }
    else if (from->id == WND_LOGO)
    {
        RunLoader();
    }
}

void RootWnd::RunLoader()
{
    // The loading screen goes up first, since Load follows in the same call.
    m_loader->ShowLoadingScreen();
    m_loader->Load();
}
