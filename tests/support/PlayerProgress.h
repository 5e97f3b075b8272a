// Test helper: the player's progress moved on in the game's order, without playing.
#pragma once

#include "gamelogic/Player.h"

// Every sublevel of the current level passed: its minigame is due.
inline void PassEverySublevel(Player& player)
{
    while (!player.IsLastSublevel())
        player.NextSublevel();
    if (!player.GetLevelMustPlayMinigame())
        player.SetMustPlayMinigame();
}

// The current level finished, its minigame too: the next level begins.
inline void FinishLevel(Player& player)
{
    PassEverySublevel(player);
    player.CompleteLevel();
}
