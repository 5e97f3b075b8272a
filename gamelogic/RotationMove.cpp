/*
 * Works out which pieces a turn around a cell moves, turns them on the real board and tells
 * whether a group results. ApplyTo collects the ring, sets start, count and shift and writes the
 * turned pieces back; RingCell, TurnedCells::Add and SetPieceDir read those fields, so they make
 * sense only after it. Evaluate applies the move, looks for groups and restores the board before
 * it returns.
 */
#include "gamelogic/RotationMove.h"

#include "gamelogic/Field.h"

// The walk begins at the first empty slot, so a run that crosses from slot 5 to 0 is not cut in
// two. With slots 4, 5 and 0 filled, the first empty one is 1, the next filled one is 4, and
// counting 4, 5, 0 gives 3. A second run further on is ignored.
void FindRingRun(const bool occupied[6], HexDir& start, int& count)
{
    start = HexDir(0);
    count = 0;
    int firstEmpty = -1;
    for (int d = 0; d < 6 && firstEmpty < 0; ++d)
        if (!occupied[d])
            firstEmpty = d;
    if (firstEmpty >= 0)
    {
        int d = firstEmpty;
        for (int i = 0; i < 6 && !occupied[d]; ++i)
            d = (d + 1) % 6;
        if (!occupied[d])
            return;
        start = HexDir(d);
    }
    while (count < 6 && occupied[(start.Get() + count) % 6])
        ++count;
}

void CollectRotationRing(const Field& field, const Pointi& centre, FieldElem ring[6], HexDir& start, int& count)
{
    FieldElem slots[6];
    bool occupied[6];
    for (int d = 0; d < 6; ++d)
    {
        const Pointi n = centre + NEIGHBOURS[d];
        // A cell off the board or outside the mask keeps a default element; the mask is asked only
        // about cells inside.
        if (field.IsInside(n) && field.IsCellInMask(n) != 0)
            slots[d] = field.GetElem(n);
        occupied[d] = slots[d].GetCode() != ELEM_EMPTY;
    }
    FindRingRun(occupied, start, count);
    for (int i = 0; i < 6; ++i)
        ring[i] = i < count ? slots[(start.Get() + i) % 6] : FieldElem();
}

RotationMove::RotationMove(const Pointi& centre, int steps) : m_centre(centre), m_steps(steps), m_empty(false) {}

bool RotationMove::ApplyTo(Field& field)
{
    if (!field.IsInside(m_centre))
        return false;
    CollectRotationRing(field, m_centre, m_ring, m_start, m_count);
    if (m_count == 0)
        return false;
    if (IsBlocked(m_ring, m_count))
        return false;
    m_shift = ShiftOf(m_steps, m_count);
    FieldElem turned[6];
    TurnRing(m_ring, m_count, m_shift, turned);
    for (int i = 0; i < m_count; ++i)
    {
        m_ring[i] = turned[i];
        field.SetElem(RingCell(i), m_ring[i]);
    }
    return true;
}

bool RotationMove::Evaluate(Field& field)
{
    return Evaluate(field, !field.HasGroups());
}

Pointi RotationMove::RingCell(int i) const
{
    return m_centre + NEIGHBOURS[(m_start.Get() + i) % 6];
}

// The move is tried on the board itself and taken back, which gives the same answer
// as trying it on a copy while touching only the turned cells.
bool RotationMove::Evaluate(Field& field, bool noGroupsBefore)
{
    TurnedCells turned;
    if (!ApplyTo(field))
        return false;
    turned.Add(*this);
    const Pointi& rotatorCell = field.GetRotatorCell();
    // Centres more than 2 apart have no ring cell in common, so the two turns cannot disturb each
    // other.
    if (rotatorCell != INVALID_POINT && HexDistance(rotatorCell, m_centre) > 2)
    {
        // Both player rotators turn together while the second one is shown.
        RotationMove second(rotatorCell, m_steps);
        if (second.ApplyTo(field))
            turned.Add(second);
    }
    int indices[12];
    for (int i = 0; i < turned.count; ++i)
        indices[i] = Field::Index(turned.cells[i]);
    const bool found = noGroupsBefore ? field.HasGroupThrough(indices, turned.count) : field.HasGroups();
    if (found)
    {
        // The groups must be collected before Restore, while the turned pieces still lie on the
        // board.
        FieldGroups& groups = field.m_scratch.moveGroups;
        field.FindGroupsWithOnecolored(groups);
        SetPieceDir(groups);
    }
    turned.Restore(field);
    return found;
}

void RotationMove::TurnedCells::Add(const RotationMove& move)
{
    for (int i = 0; i < move.m_count; ++i)
    {
        // The ring holds the turned elements; the one before the turn sits shift places back.
        cells[count] = move.RingCell(i);
        // A B C turned by 1 lies as C A B, so index 0 finds its old A at index 1.
        before[count] = move.m_ring[(i + move.m_shift) % move.m_count];
        ++count;
    }
}

void RotationMove::TurnedCells::Restore(Field& field) const
{
    for (int i = count - 1; i >= 0; --i)
        field.SetElem(cells[i], before[i]);
}

void RotationMove::SetPieceDir(const FieldGroups& groups)
{
    for (const FieldGroup& group : groups)
    {
        bool touches = false;
        for (const Pointi& cell : group)
        {
            if (HexDistance(cell, m_centre) != 1)
                continue;
            touches = true;
            int d = NeighbourDir(m_centre, cell);
            if (d < 0)
                d = 0;
            // With start 4, count 3 and shift 1, a cell in direction 0 becomes 6, two places along
            // the ring; its piece came from place 1, which is direction 5.
            while (d < m_start.Get())
                d += 6;
            const int rel = d - m_start.Get();
            int k = rel - m_shift;
            while (k < 0)
                k += m_count;
            k %= m_count;
            m_pieceDir = (m_start.Get() + k) % 6;
            NormaliseSteps(k);
        }
        if (touches)
            return;
    }
}

// The shortest turn that brings piece k in: inside the arc for a partial ring, -3..2 for a full one.
void RotationMove::NormaliseSteps(int k)
{
    // A partial ring cannot turn across its gap, so k + steps must end in 0..count - 1: with count
    // 3 and k 1, steps -2 becomes 1.
    if (m_count < 6)
    {
        while (k + m_steps < 0)
            m_steps += m_count;
        while (k + m_steps >= m_count)
            m_steps -= m_count;
    }
    else
    {
        while (m_steps < -3)
            m_steps += 6;
        while (m_steps > 2)
            m_steps -= 6;
    }
}
