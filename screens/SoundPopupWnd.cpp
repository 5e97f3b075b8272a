/*
 * Loads the sound once with the window and plays it on a fresh show.
 */
#include "screens/SoundPopupWnd.h"

#include "framework/Application.h"
#include "framework/SoundsServer.h"

SoundPopupWnd::SoundPopupWnd(const char* section, const char* soundName)
    : AppearDisappearWnd(section), m_sound(g_app->GetSoundsServer()->LoadSound(soundName))
{
}

SoundPopupWnd::~SoundPopupWnd() = default;

void SoundPopupWnd::Show(Wnd* from)
{
    // The base goes first, because WasResumed is read right after it.
    AppearDisappearWnd::Show(from);
    if (!WasResumed())
        g_app->GetSoundsServer()->PlaySound(GetShowSound(), false, true, 1.0f);
}
