// The main menu's question whether to quit: Yes ends the game at the next frame,
// with the normal shut-down that saves the profile.
#pragma once

#include "screens/QuestionWnd.h"

class ReallyQuitWnd : public QuestionWnd
{
public:
    ReallyQuitWnd();
    ~ReallyQuitWnd() override;

    void OnControlClicked(Obj* o) override;
};
