/*
 * Supplies the section and the sound; SoundPopupWnd does the rest.
 */
#include "screens/NoMovesWnd.h"

NoMovesWnd::NoMovesWnd() : SoundPopupWnd("NoMovesWnd", "no_moves.ogg") {}
