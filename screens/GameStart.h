// Where play goes on from the player's progress, until the main menu makes
// this choice: the pending minigame, or the current sublevel on the in-game
// screen.
#pragma once

// Opens the screen the progress is at; false once the game is completed, when nothing is left to play.
bool StartGame();
