/*
 * Passes a name and a sound file to SoundPopupWnd and adds nothing else.
 */
#include "screens/BonusGame1InfoWnd.h"

BonusGame1InfoWnd::BonusGame1InfoWnd() : SoundPopupWnd("BonusGame1InfoWnd", "bonus_game.ogg") {}
