// The pause menu of the in-game and minigame screens, pushed modal so that the
// screen below stands still: Back (also Enter, Space, Escape) returns to play,
// Options opens the options over the menu, Main menu fades out and replaces
// the menu and the screen below it by the main menu.
#pragma once

#include "screens/DialogWnd.h"

class GameMenuWnd : public DialogWnd
{
public:
    enum MenuState
    {
        STATE_OPEN = 0,
        // The screen fades out; then the menu and the screen below give way to the main menu.
        STATE_TO_MAIN_MENU = 1,
    };

    GameMenuWnd();
    ~GameMenuWnd() override;

    // A fresh push opens the menu; shown again after the options closed, it stays as it was.
    void Show(Wnd* from) override;
    // Goes to the main menu once the fade is over.
    void Update(float dt) override;
    // Ignored while going to the main menu.
    void OnControlClicked(Obj* o) override;

    // What tests look at.
    int GetState() const { return m_state; }
    Button* GetMainMenuButton() const { return m_mainMenuButton; }
    Button* GetOptionsButton() const { return m_optionsButton; }
    Button* GetBackButton() const { return m_backButton; }

private:
    void GoToMainMenu();

    int m_state = STATE_OPEN;
    Button* m_mainMenuButton;
    Button* m_optionsButton;
    Button* m_backButton;
};
