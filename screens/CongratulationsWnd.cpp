/*
 * Passes a name and a sound file to SoundPopupWnd and adds nothing else.
 */
#include "screens/CongratulationsWnd.h"

CongratulationsWnd::CongratulationsWnd() : SoundPopupWnd("CongratulationsWnd", "congratulations.ogg") {}
