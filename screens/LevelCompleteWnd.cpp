/*
 * Passes a window name and a sound to SoundPopupWnd's constructor.
 */
#include "screens/LevelCompleteWnd.h"

LevelCompleteWnd::LevelCompleteWnd() : SoundPopupWnd("LevelCompleteWnd", "idea_found.ogg") {}
