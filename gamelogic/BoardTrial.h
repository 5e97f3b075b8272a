// Whether each level can be played on the board: a refill of its colours must find a board
// without groups that holds a move, and with bad settings it never would. Tried at loading,
// so the settings at fault are named before the game starts, not at the first Play.
#pragma once

class FieldConfig;
class GameLogicConfig;
class LevelPropsCollection;

// Refills the board once for every level, as a sublevel's start does, on draws of its own
// (the game's random numbers go on as they were); throws naming the files and keys whose
// settings make no playable board.
void CheckBoardsCanMove(const FieldConfig& board, const LevelPropsCollection& levels, const GameLogicConfig& tuning);
