#pragma once

// The board's seams: what it asks of its pieces and of the game around it. A board
// without a host works on its cells alone (unit steps, no pieces, no sounds), which is
// how the logic is tried out and tested.

#include "framework/Vector2.h"
#include "gamelogic/FieldElem.h"

#include <vector>

class GameLogicConfig;
class LevelProps;

// The values the board reads from the tuning file and from the current level.
struct FieldTuning
{
    FieldTuning() = default;
    // The board's keys of "config.cfg".
    explicit FieldTuning(const GameLogicConfig& config);

    float FieldCellSize = 1.0f;
    int NumDibsToBlow = 3;
    bool ExplodeOnlyWhenAllStanding = true;
    int NumBlownFishkasForOneColored = 0;
    int NumBlownFishkasForBomb = 0;
    int MaxBombsPerTurn = 0;
    float IntervalBetweenFly = 0.0f;
};

struct FieldLevelProps
{
    FieldLevelProps() = default;
    // The board's keys of one level of "levels.cfg".
    explicit FieldLevelProps(const LevelProps& level);

    std::vector<int> FishkaColors;
    int MaxNumBombs = 0;
    int NumBombsAtBeginning = 0;
    int NumOnecoloredAtBeginning = 0;
    int ExtraBlockedMinTurns = 0;
    int ExtraBlockedMaxTurns = 0;
    int MaxNumBlocked = 0;
    int ExtraWhiteMinTurns = 0;
    int ExtraWhiteMaxTurns = 0;
    int AllowSameFallingColorsOnVertical = 0;
    int AllowSameFallingColorsInNeighbourhood = 0;
};

// One piece as the board drives it; the game's piece class implements it.
class FieldPiece
{
public:
    enum MoveState
    {
        EMERGING = 0,
        STANDING = 1,
        FALLING = 2,
        ROTATING = 3,
        BLOWING = 4,
        BLOCKED_SHAKE = 5,
    };

    virtual ~FieldPiece() = default;

    // Screen position of the piece.
    virtual const Vector2& GetPos() const = 0;
    virtual FieldElem GetElem() const = 0;
    virtual int GetMoveState() const = 0;
    // Plain kind and an ordinary colour: may become an extra piece.
    virtual bool IsPlain() const = 0;
    // Starts the flight to the pig (explode false) or the burst in place after the delay.
    virtual void Blow(float delay, bool explode, FieldPiece* onecoloredSource) = 0;
    // Pitch of the arrival sound by the wave of the cascade.
    virtual void SetSoundPitch(int wave) = 0;
    // Starts a fall to the position; the piece reports its landing to the board.
    virtual void FallTo(const Vector2& target, bool fast) = 0;
    // Gives the piece an extra feature and writes it into its cell.
    virtual void SetKind(int kind) = 0;
    // Outlines the piece as part of a group.
    virtual void ShowGroupLinks() = 0;
    virtual void SetWhite(bool white) = 0;
    // The piece's part of its blow's score, credited when it reaches the pig.
    virtual void SetScoreShare(int share) = 0;
};

// The game around the board (the in-game world): its pieces, rotator, flights and sounds.
class FieldHost
{
public:
    virtual ~FieldHost() = default;

    virtual const FieldTuning& GetTuning() const = 0;
    // The level whose colours and extras a refill starts.
    virtual const FieldLevelProps& GetLevelProps() const = 0;

    // Every live piece of the board's container, in container order.
    virtual void GetFishkas(std::vector<FieldPiece*>& pieces) const = 0;
    // A new piece of that code at the position, added to the container.
    virtual FieldPiece* CreateFishka(int code, const Vector2& pos) = 0;
    // Links two neighbouring plain pieces.
    virtual void PairFishkas(FieldPiece* a, FieldPiece* b) = 0;

    // Lets go of the ring under the mouse without telling the board.
    virtual void DetachCursorRotator() = 0;
    // Restarts the spacing of blown pieces' flights.
    virtual void ResetFlightSequence() = 0;

    // Sound id of a file under "sound/", -1 when none.
    virtual int LoadSound(const char* name) = 0;
    virtual void PlaySound(int id, bool loop, bool evenIfPlaying) = 0;
    virtual void StopSound(int id) = 0;
};
