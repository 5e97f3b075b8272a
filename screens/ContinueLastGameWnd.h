// The main menu's question whether to go on with the saved game. The main menu
// reads the answer once the question has closed: Yes goes on (through the
// story, or straight into play behind a fade when there is no story to show
// first), No asks whether to start a new game.
#pragma once

#include "screens/QuestionWnd.h"

class ContinueLastGameWnd : public QuestionWnd
{
public:
    enum QuestionState
    {
        STATE_OPEN = 0,
        // Yes faded the screen out; the window pops once the fade is over.
        STATE_LEAVING = 1,
    };

    ContinueLastGameWnd();
    ~ContinueLastGameWnd() override;

    int GetState() const { return m_state; }

    void Show(Wnd* from) override;
    // Pops the window once the fade of a Yes has ended.
    void Update(float dt) override;
    // Yes goes on with the game, No leaves the dimmed screen for the new-game question.
    void OnControlClicked(Obj* o) override;

private:
    // Straight into play: the level's minigame is pending or its story was shown before.
    static bool GoesStraightIntoPlay();

    int m_state = STATE_OPEN;
};
