/*
 * Copies the board's settings out of the loaded configuration, one constructor for the tuning
 * values and one for the values of a single level. The board can then read two small plain structs
 * instead of the configuration classes.
 */
#include "gamelogic/FieldHost.h"

#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/LevelProps.h"

FieldTuning::FieldTuning(const GameLogicConfig& config)
    : FieldCellSize(config.FieldCellSize), NumDibsToBlow(config.NumDibsToBlow),
      ExplodeOnlyWhenAllStanding(config.ExplodeOnlyWhenAllStanding),
      NumBlownFishkasForOneColored(config.NumBlownFishkasForOneColored),
      NumBlownFishkasForBomb(config.NumBlownFishkasForBomb), MaxBombsPerTurn(config.MaxBombsPerTurn),
      IntervalBetweenFly(config.IntervalBetweenFly)
{
}

// The colours are copied element by element through the range, so the list held here does not
// follow later changes to the level.
FieldLevelProps::FieldLevelProps(const LevelProps& level)
    : FishkaColors(level.FishkaColors.begin(), level.FishkaColors.end()), MaxNumBombs(level.MaxNumBombs),
      NumBombsAtBeginning(level.NumBombsAtBeginning), NumOnecoloredAtBeginning(level.NumOnecoloredAtBeginning),
      ExtraBlockedMinTurns(level.ExtraBlockedMinTurns), ExtraBlockedMaxTurns(level.ExtraBlockedMaxTurns),
      MaxNumBlocked(level.MaxNumBlocked), ExtraWhiteMinTurns(level.ExtraWhiteMinTurns),
      ExtraWhiteMaxTurns(level.ExtraWhiteMaxTurns),
      AllowSameFallingColorsOnVertical(level.AllowSameFallingColorsOnVertical),
      AllowSameFallingColorsInNeighbourhood(level.AllowSameFallingColorsInNeighbourhood)
{
}
