/*
 * Supplies the section and the sound; SoundPopupWnd does the rest.
 */
#include "screens/ReadyGoWnd.h"

ReadyGoWnd::ReadyGoWnd() : SoundPopupWnd("ReadyGoWnd", "go.ogg") {}
