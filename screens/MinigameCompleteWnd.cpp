/*
 * Supplies the "gui.cfg" section and the jingle; SoundPopupWnd does the rest.
 */
#include "screens/MinigameCompleteWnd.h"

MinigameCompleteWnd::MinigameCompleteWnd() : SoundPopupWnd("MinigameCompleteWnd", "idea_found.ogg") {}
