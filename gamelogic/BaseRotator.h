#pragma once

// The ring that takes hold of the pieces around one board cell and turns them
// round it in 60-degree sectors: it places them for every angle, writes them into
// the board at sector positions so groups can be searched, and lets them go.

#include "framework/Obj.h"
#include "framework/RenderEntity.h"
#include "gamelogic/FieldElem.h"

#include <vector>

class Field;
class Fishka;
class PlayerRotator;
class hgeFont;

class BaseRotator : public Obj
{
public:
    // One sector of the ring, in radians.
    static constexpr double SECTOR = 1.0471975803375244;
    static constexpr double HALF_SECTOR = 0.5235987901687622;
    // How near an angle must come to a sector (or a half ring) to count as there.
    static constexpr float SECTOR_TOLERANCE = 0.001f;

    // A hidden rotator holding nothing.
    explicit BaseRotator(Field* field);

    // Turns the ring: the pieces follow the angle (radians since the ring was taken).
    void SetAngle(float angle) override;
    void Update(float dt) override;
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override { m_anim.CollectPictures(pictures); }

    // Takes the ring of free standing pieces around the cell at pos; false (nothing held)
    // when pos is no cell centre or no piece stands around it.
    virtual bool Attach(const Vector2& pos);
    // Writes the ring into the board; when that made a group the pieces stay for good
    // (detached) and true is returned, else they are taken again.
    virtual bool TryRelease();
    virtual void Show();
    // Hides the ring and lets every piece go; with notifyField the board restarts its blow timer.
    virtual void Detach(bool notifyField);

    // The world's two rings: this one, under the mouse, carries the second along. It writes the
    // second into the board with its own and jumps it to its target after each sector; the
    // second outlines no groups itself and turns only where this one can.
    void CarryAlong(PlayerRotator& second);

    bool IsShown() const { return !m_hidden; }
    const std::vector<int>& GetBlockers() const { return m_blockers; }
    Field* GetField() const { return m_field; }
    // Whether a turn that way is allowed (positive: towards higher directions, clockwise).
    bool CanTurn(bool positive) const { return positive ? m_canTurnPositive : m_canTurnNegative; }
    int GetNumFishkas() const { return m_count; }
    // The held piece at ring index i (0 .. count - 1), null once it has gone.
    Fishka* GetFishka(int i) const;
    const HexDir& GetStart() const { return m_start; }

    // Every piece stops shaking; the ring's pieces show the touch.
    void ShowTouchedFishkas();
    // After a completed sector: the ring (and the second rotator's) written in, groups outlined, taken again.
    void ShowGroupsAfterTurn();
    // The ring's pieces stand in their cells again (only at a sector position).
    void CommitFishkas();
    // The ring's pieces are taken again after a commit (only at a sector position).
    void ReattachFishkas();
    // At a whole or half sector (within 0.001).
    bool IsAtSector() const;
    // Prints the angle in whole degrees.
    void RenderDebug(hgeFont* font) const;

protected:
    // Lets every held piece go, snapped to the nearest sector first so no piece is left between cells.
    void ReleaseFishkas(bool notifyField);
    // The ring that carries this one along, null when none does.
    const BaseRotator* GetLead() const { return m_lead; }

private:
    static constexpr int NUM_DIRS = 6;

    void CollectRingSlots(const Pointi& centre, int (&slots)[NUM_DIRS], int& centrePairId);
    void CollectBlockers(int centrePairId);
    void AddBlocker(int id);
    // The screen vector from a cell to its neighbour in that direction.
    Vector2 NeighbourOffset(const HexDir& dir) const;
    void PlaceFishkas();
    // Writes or takes the ring at a sector position, on this rotator and, for the cursor ring, the second one.
    void CommitBoth();
    void ReattachBoth();

    Field* m_field;
    RenderEntity m_anim;
    HexDir m_start;
    int m_count = 0;
    int m_ids[NUM_DIRS];
    std::vector<int> m_blockers;
    bool m_canTurnNegative = true;
    bool m_canTurnPositive = true;
    bool m_hidden = true;
    PlayerRotator* m_second = nullptr; // the ring this one carries along
    const BaseRotator* m_lead = nullptr;
};
