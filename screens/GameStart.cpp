/*
 * Pushes the screen where play resumes; a completed game is tested first, so it opens nothing even
 * with a minigame pending.
 */
#include "screens/GameStart.h"

#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "screens/GameFieldWnd.h"
#include "screens/MinigameWnd.h"

bool StartGame()
{
    Player& player = g_gameLogic->GetPlayer();
    if (player.IsGameCompleted())
        return false;
    if (player.GetLevelMustPlayMinigame())
    {
        // Resumed: the level's idea was shown when this minigame first opened.
        static_cast<MinigameWnd*>(g_gui->GetWindow(WND_MINIGAME))->ResetIdeaInfoShown();
        g_gui->PushWindow(WND_MINIGAME, false, false);
        return true;
    }
    g_gui->PushWindow(WND_GAME_FIELD, false, false);
    // The field is pushed before its level starts, so StartLevel works on the opened screen.
    static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD))->StartLevel();
    return true;
}
