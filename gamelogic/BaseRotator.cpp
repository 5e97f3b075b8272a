/*
 * Holds the pieces around a cell by id, as a run of ring slots in direction order, and works out
 * their places afresh from the total angle instead of moving them step by step. Attach builds the
 * run and notes which pieces forbid a turn; each SetAngle then places the run through
 * PlaceFishkas. To search for groups, the pieces are detached into the board at a sector position
 * and attached again, with m_ids and m_count kept meanwhile. Only ReleaseFishkas empties the run.
 * When two rings are linked, the leading one commits and reattaches both.
 */
#include "gamelogic/BaseRotator.h"

#include "base/FormattedException.h"
#include "base/MathConstants.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "gamelogic/Field.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/PlayerRotator.h"
#include "gamelogic/RotationMove.h"
#include "platform/hgefont.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
constexpr float ROTATOR_Z = 10.0f;
constexpr float MIN_DRAWN_Y = 60.0f;
// A second rotator jumps straight to its target.
constexpr float JUMP_TIME = 100.0f;
} // namespace

BaseRotator::BaseRotator(Field* field) : m_field(field)
{
    SetZ(ROTATOR_Z);
    m_anim.SetOwner(this);
    m_anim.SetModel(0, "Rotator1");
    m_anim.SetAnimation(0, 0, true);
    const GameLogicConfig& cfg = GameCfg();
    SetScale(cfg.FishkaScale * cfg.RotatorScale);
    std::fill(std::begin(m_ids), std::end(m_ids), INVALID_ID);
    BaseRotator::Detach(true);
}

Fishka* BaseRotator::GetFishka(int i) const
{
    // The ring keeps ids, not pointers, so a piece that has left the container is looked up as
    // null; callers that run after Attach test for that. The cast relies on m_ids being filled
    // from Fishka objects alone.
    if (i < 0 || i >= m_count || !GetContainer())
        return nullptr;
    return static_cast<Fishka*>(GetContainer()->GetEntityByObjId(m_ids[i]));
}

// ---- Taking the ring ----

bool BaseRotator::Attach(const Vector2& pos)
{
    m_blockers.clear();
    SetPos(pos);
    const Pointi centre = m_field->GetCellAt(GetPos(), Field::CELL_RADIUS);
    SetAngle(0.0f);
    if (centre == INVALID_POINT)
        return false;
    m_canTurnNegative = m_canTurnPositive = true;
    int slots[NUM_DIRS];
    int centrePairId = INVALID_ID;
    CollectRingSlots(centre, slots, centrePairId);
    bool occupied[NUM_DIRS];
    for (int d = 0; d < NUM_DIRS; ++d)
        occupied[d] = slots[d] != INVALID_ID;
    int count = 0;
    FindRingRun(occupied, m_start, count);
    // A ring without pieces has nothing to turn and no cycle to turn back by.
    if (count == 0)
    {
        m_canTurnNegative = m_canTurnPositive = true;
        m_blockers.clear();
        return false;
    }
    m_count = count;
    for (int i = 0; i < m_count; ++i)
    {
        // Ring index i counts from m_start, not from direction 0: with a start of 4, index 3 is
        // direction 7, which wraps to 1.
        m_ids[i] = slots[HexDir(m_start.Get() + i).Get()];
        GetFishka(i)->AttachToRotator(GetId());
    }
    // Needs m_ids and m_count already set, since it reads the pieces through GetFishka.
    CollectBlockers(centrePairId);
    Show();
    return true;
}

void BaseRotator::CollectRingSlots(const Pointi& centre, int (&slots)[NUM_DIRS], int& centrePairId)
{
    std::fill(std::begin(slots), std::end(slots), INVALID_ID);
    for (Obj* obj : *GetContainer())
    {
        auto* fishka = dynamic_cast<Fishka*>(obj);
        if (!fishka || !fishka->IsAlive() || fishka->GetMoveState() != Fishka::STANDING)
            continue;
        const Pointi cell = m_field->GetCellAt(fishka->GetPos(), Field::CELL_RADIUS);
        if (cell == centre)
        {
            // The centre piece is never held, but its pair is remembered: a partner on the ring
            // stays next to the centre through any turn, so that pair must not count as split.
            centrePairId = fishka->GetPairId();
            continue;
        }
        const int d = NeighbourDir(centre, cell);
        if (d < 0 || fishka->IsAttached())
            continue;
        slots[d] = fishka->GetId();
        if (fishka->GetKind() == EXTRA_BLOCKED)
        {
            // Blocks both ways at once, before the run is chosen.
            AddBlocker(fishka->GetId());
            m_canTurnNegative = m_canTurnPositive = false;
        }
    }
}

void BaseRotator::AddBlocker(int id)
{
    m_blockers.push_back(id);
}

// A pair split by the ring blocks it; a pair at an end of an open run blocks the turn that would split it.
void BaseRotator::CollectBlockers(int centrePairId)
{
    // Groups the held pieces by pair, leaving out unpaired ones and the partner of the centre
    // piece. One member means the other is off the ring, two mean both turn together.
    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < m_count; ++i)
    {
        const int pairId = GetFishka(i)->GetPairId();
        if (pairId != INVALID_ID && pairId != centrePairId)
            pairs[pairId].push_back(m_ids[i]);
    }
    for (const auto& [pairId, members] : pairs)
        if (members.size() == 1)
        {
            m_canTurnNegative = m_canTurnPositive = false;
            AddBlocker(members.front());
        }
    // A full ring has no ends, so a pair wholly on it stays together whichever way it turns.
    if (m_count == NUM_DIRS)
        return;
    const auto endPair = [&](int i) -> const std::vector<int>* {
        const auto found = pairs.find(GetFishka(i)->GetPairId());
        return found != pairs.end() && found->second.size() == 2 ? &found->second : nullptr;
    };
    if (const std::vector<int>* first = endPair(0))
    {
        // A turn below zero sends index 0 round to the far end of the run. With three pieces and a
        // pair at 0 and 1, one sector back puts them in slots 2 and 0, apart; one sector forward
        // puts them in 1 and 2, still together.
        m_canTurnNegative = false;
        m_blockers.insert(m_blockers.end(), first->begin(), first->end());
    }
    if (const std::vector<int>* last = endPair(m_count - 1))
    {
        // The mirror case: a forward turn sends the last piece to the first slot. When the run is
        // just one pair, both ends match and its ids are listed twice, so m_blockers may hold
        // duplicates.
        m_canTurnPositive = false;
        m_blockers.insert(m_blockers.end(), last->begin(), last->end());
    }
}

// ---- Turning ----

Vector2 BaseRotator::NeighbourOffset(const HexDir& dir) const
{
    // Measured once from cell (0, 0) and used round any centre, which relies on neighbour steps
    // being equal all over the grid.
    return m_field->GetCellPos(NEIGHBOURS[dir.Get()]) - m_field->GetCellPos(Pointi(0, 0));
}

void BaseRotator::SetAngle(float angle)
{
    Obj::SetAngle(angle);
    // An empty run must not reach PlaceFishkas, which divides by the run's arc and takes a
    // remainder by m_count.
    if (m_count > 0)
        PlaceFishkas();
}

// The run is a cycle of m_count sectors. With three pieces at 70 degrees the arc is 180, s is 1
// and f is 10 degrees: piece 0 stands 10 degrees past slot 1, piece 1 past slot 2, and piece 2 has
// wrapped to slot 0.
void BaseRotator::PlaceFishkas()
{
    const float arc = m_count * SECTOR;
    // One fmod for any angle: adding turns one by one could take for ever.
    float b = std::fmod(GetAngle(), arc);
    if (b < 0.0f)
        b += arc;
    // Adding arc to a tiny negative remainder can round to arc itself; this brings that back to 0.
    const float r = b - std::trunc(b / arc) * arc;
    int s = static_cast<int>(std::trunc(r / SECTOR));
    float f = r - s * SECTOR;
    // An angle a hair short of a sector counts as on it. s may then equal m_count, which the
    // remainder below wraps to 0.
    if (SECTOR - f < SECTOR_TOLERANCE)
    {
        ++s;
        f = 0.0f;
    }
    const HexDir last(m_start.Get() + m_count - 1);
    const HexDir beforeFirst(m_start.Get() - 1);
    for (int i = 0; i < m_count; ++i)
    {
        Fishka* fishka = GetFishka(i);
        if (!fishka)
            continue;
        const HexDir d(m_start.Get() + (i + s) % m_count);
        fishka->SetPos(GetPos() + NeighbourOffset(d).Rotated(f));
        // In an open run the piece leaving the last slot has to come in again at the first, so it
        // gets a second position, moving in from the slot before the first, and the share of the
        // sector done, 1/6 at 10 degrees.
        if (d.Get() == last.Get() && m_count < NUM_DIRS && f > SECTOR_TOLERANCE)
            fishka->SetOrbit(GetPos() + NeighbourOffset(beforeFirst).Rotated(f), f / SECTOR);
        else
            fishka->ClearOrbit();
    }
}

bool BaseRotator::IsAtSector() const
{
    // Counts in half sectors: 30 degrees gives 1 and passes, 45 gives 1.5 and fails.
    const float x = static_cast<float>(GetAngle() / HALF_SECTOR);
    return std::fabs(static_cast<float>(RoundToInt(x)) - x) < SECTOR_TOLERANCE;
}

// ---- Writing the ring into the board ----

void BaseRotator::CommitFishkas()
{
    if (!IsAtSector())
        return;
    for (int i = 0; i < m_count; ++i)
        if (Fishka* fishka = GetFishka(i))
            fishka->DetachFromRotator(true);
}

void BaseRotator::ReattachFishkas()
{
    if (!IsAtSector())
        return;
    for (int i = 0; i < m_count; ++i)
        if (Fishka* fishka = GetFishka(i))
            fishka->AttachToRotator(GetId());
}

void BaseRotator::CarryAlong(PlayerRotator& second)
{
    // Plain pointers both ways; neither ring owns the other, so both must outlive their use here.
    m_second = &second;
    second.m_lead = this;
}

void BaseRotator::CommitBoth()
{
    CommitFishkas();
    if (m_second)
        m_second->CommitFishkas();
}

void BaseRotator::ReattachBoth()
{
    ReattachFishkas();
    if (m_second)
        m_second->ReattachFishkas();
}

bool BaseRotator::TryRelease()
{
    // The pieces must be in the board while HasGroups looks, and are taken back before Detach so
    // that letting go takes the usual path. The angle does not change in between, so commit and
    // reattach agree on whether to act.
    CommitBoth();
    const bool found = m_field->HasGroups();
    ReattachBoth();
    if (found)
        Detach(true);
    return found;
}

void BaseRotator::ShowGroupsAfterTurn()
{
    if (m_lead)
        return;
    if (m_second)
    {
        // Finishes the second ring's turn first, because CommitFishkas does nothing between sector
        // positions.
        m_second->StepAngle(JUMP_TIME);
        m_second->CommitFishkas();
    }
    CommitFishkas();
    m_field->ShowGroups();
    ReattachFishkas();
    if (m_second)
        m_second->ReattachFishkas();
}

void BaseRotator::ShowTouchedFishkas()
{
    for (Obj* obj : *GetContainer())
        if (auto* fishka = dynamic_cast<Fishka*>(obj); fishka && fishka->IsAlive())
            fishka->ResetShake();
    for (int i = 0; i < m_count; ++i)
        if (Fishka* fishka = GetFishka(i))
            fishka->ShowTouched();
}

// ---- Letting go ----

void BaseRotator::Show()
{
    m_hidden = false;
}

void BaseRotator::Detach(bool notifyField)
{
    m_hidden = true;
    ReleaseFishkas(notifyField);
}

void BaseRotator::ReleaseFishkas(bool notifyField)
{
    m_blockers.clear();
    // Snaps while the pieces are still held, as SetAngle moves only those: 50 degrees is 0.83 of a
    // sector and becomes 60. Whole sectors count here, not the halves that IsAtSector also
    // accepts.
    if (m_count > 0 && std::fabs(GetAngle() / SECTOR - std::round(GetAngle() / SECTOR)) > SECTOR_TOLERANCE)
        SetAngle(static_cast<float>(std::round(GetAngle() / SECTOR) * SECTOR));
    for (int i = 0; i < m_count; ++i)
        if (Fishka* fishka = GetFishka(i))
            fishka->DetachFromRotator(notifyField);
    std::fill(std::begin(m_ids), std::end(m_ids), INVALID_ID);
    m_count = 0;
}

// ---- Drawing ----

void BaseRotator::Update(float dt)
{
    Obj::Update(dt);
    m_anim.Update(dt);
}

void BaseRotator::Render()
{
    if (m_hidden || GetPos().y < MIN_DRAWN_Y)
        return;
    m_anim.Render(GetPos(), GetAngle(), GetScale(), GetAlpha(), -1.0f);
}

void BaseRotator::RenderDebug(hgeFont* font) const
{
    font->printf(10.0f, 10.0f, HGETEXT_LEFT, "%d", RoundToInt(static_cast<float>(GetAngle() * 180.0 / PI)));
}
