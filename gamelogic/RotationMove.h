#pragma once

// A turn of the ring around a cell, as the board tests it for moves and hints.

#include "framework/Pointi.h"
#include "gamelogic/FieldElem.h"

class Field;

// The ring a turn around a centre takes, given which of the six slots hold a piece:
// the run of occupied slots that starts after the first empty one (slot 0 when all
// six are occupied). The rotators and the hint share it, so a hint always points at
// a ring the player can take. count is 0 when no slot is occupied.
void FindRingRun(const bool occupied[6], HexDir& start, int& count);

// The ring of the centre on that board: its cells' elements in ring order.
void CollectRotationRing(const Field& field, const Pointi& centre, FieldElem ring[6], HexDir& start, int& count);

class RotationMove
{
public:
    // The empty move.
    RotationMove() = default;
    // A move of steps around the centre, not yet tested.
    RotationMove(const Pointi& centre, int steps);

    // Turns the ring on that board; false (nothing changed) when there is no ring or it holds a blocked piece.
    bool ApplyTo(Field& field);
    // Whether the move makes a group; the board is left as it was. On success the steps are
    // normalised for the hint and pieceDir names the slot whose piece the move brings into the group.
    bool Evaluate(Field& field);

    bool IsEmpty() const { return m_empty; }
    const Pointi& GetCentre() const { return m_centre; }
    int GetSteps() const { return m_steps; }
    int GetPieceDir() const { return m_pieceDir; }
    int GetCount() const { return m_count; }
    const HexDir& GetStart() const { return m_start; }

    // True when a piece of the ring is blocked, so it cannot turn.
    static bool IsBlocked(const FieldElem ring[6], int count)
    {
        for (int i = 0; i < count; ++i)
            if (ring[i].GetKind() == EXTRA_BLOCKED)
                return true;
        return false;
    }
    // Steps reduced into 0..count - 1.
    static int ShiftOf(int steps, int count) { return ((steps % count) + count) % count; }
    // The ring after a turn: the element at index i moves to (i + shift) mod count.
    static void TurnRing(const FieldElem ring[6], int count, int shift, FieldElem turned[6])
    {
        for (int i = 0, j = shift; i < count; ++i, j = j + 1 == count ? 0 : j + 1)
            turned[j] = ring[i];
    }

private:
    friend class Field;

    // Evaluate, told whether the board holds no group before the move; then only groups
    // through the turned cells can appear, which keeps the hint search cheap.
    bool Evaluate(Field& field, bool noGroupsBefore);
    // The cells a test turned, with what they held before, to take the test back.
    struct TurnedCells
    {
        Pointi cells[12];
        FieldElem before[12];
        int count = 0;

        void Add(const RotationMove& move);
        void Restore(Field& field) const;
    };

    // The board cell of ring index i.
    Pointi RingCell(int i) const;
    // After a successful test: the direction of the piece brought in, and the normalised steps.
    void SetPieceDir(const FieldGroups& groups);
    void NormaliseSteps(int k);

    Pointi m_centre = INVALID_POINT;
    int m_steps = -1;
    bool m_empty = true;
    FieldElem m_ring[6];
    HexDir m_start;
    int m_count = 0;
    int m_shift = 0;
    int m_pieceDir = 0;
};
