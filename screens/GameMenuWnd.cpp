/*
 * Builds the pause menu and carries out its three choices. Back hides the menu and Options pushes
 * another window over it, both at once. Leaving for the main menu takes two steps: the click
 * starts a fade and changes the state, then Update polls the fade and swaps the windows when it
 * has ended.
 */
#include "screens/GameMenuWnd.h"

#include "base/FormattedException.h"
#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "screens/DialogFrame.h"

GameMenuWnd::GameMenuWnd() : DialogWnd("GameMenuWnd")
{
    AddDimmer(*this);
    AddCentredPicture(*this, GameCfg().Wnd512x256Path, DIALOG_Z);
    AddPicture("Title", "TitlePos");
    m_mainMenuButton = AddButton(Keys().Picture("BtnMainMenuPath"), "BtnMainMenuPos");
    m_optionsButton = AddButton(Keys().Picture("BtnOptionsPath"), "BtnOptionsPos");
    m_backButton = AddButton(Keys().Picture("BtnBackPath"), "BtnBackPos");
    SetDefaultControl(m_backButton);
    SetCancelControl(m_backButton);
}

GameMenuWnd::~GameMenuWnd() = default;

void GameMenuWnd::Show(Wnd* from)
{
    DialogWnd::Show(from);
    // A null window means a fresh push, which must clear a STATE_TO_MAIN_MENU left from the last
    // visit, or clicks would stay ignored.
    if (!from)
        m_state = STATE_OPEN;
}

void GameMenuWnd::Update(float dt)
{
    DialogWnd::Update(dt);
    switch (m_state)
    {
    case STATE_OPEN:
        break;
    case STATE_TO_MAIN_MENU:
        if (!g_gui->IsFading())
            GoToMainMenu();
        break;
    default:
        ASSERT(0);
    }
}

void GameMenuWnd::GoToMainMenu()
{
    // The menu goes first, by its id, so that the pop without an id reaches the screen below.
    g_gui->PopWindow(id);
    // The in-game or minigame screen that opened the menu.
    g_gui->PopWindow();
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
}

void GameMenuWnd::OnControlClicked(Obj* o)
{
    if (m_state != STATE_OPEN || !o)
        return;
    if (o == m_backButton)
    {
        Hide();
    }
    else if (o == m_mainMenuButton)
    {
        m_state = STATE_TO_MAIN_MENU;
        g_gui->FadeOut(true);
    }
    else if (o == m_optionsButton)
    {
        g_gui->PushWindow(WND_OPTIONS, false, false);
    }
}
