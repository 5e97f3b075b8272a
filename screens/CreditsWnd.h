// Who made the game and the free fonts and libraries it is built with, opened
// from the options window; Ok (also Enter, Space, Escape) closes it.
#pragma once

#include "screens/DialogWnd.h"

class CreditsWnd : public DialogWnd
{
public:
    CreditsWnd();
    ~CreditsWnd() override;
};
