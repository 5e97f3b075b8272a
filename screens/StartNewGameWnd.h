// The main menu's question whether to start a new game (after a completed game,
// or when the player would not go on with the saved one). The main menu reads
// the answer once the question has closed: Yes starts over with the first story.
#pragma once

#include "screens/QuestionWnd.h"

class StartNewGameWnd : public QuestionWnd
{
public:
    StartNewGameWnd();
    ~StartNewGameWnd() override;

    // Yes leaves the dimmed screen for the story; No fades out with it, back to the menu.
    void OnControlClicked(Obj* o) override;
};
