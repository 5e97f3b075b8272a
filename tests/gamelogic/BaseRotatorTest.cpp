// The ring of a rotator on a real board: which pieces it takes, what blocks it,
// where it puts them for an angle, and how it writes them back and lets go.

#include "tests/gamelogic/PieceWorld.h"

#include "gamelogic/BaseRotator.h"

#include <cmath>

namespace
{
const Pointi CENTRE(2, 2);
const float SECTOR = static_cast<float>(BaseRotator::SECTOR);

class BaseRotatorTest : public PieceWorld
{
protected:
    // A centre piece and ring pieces in the slots given as "012345" digits, each of its own colour.
    void PlaceRing(const char* slots, const Pointi& centre = CENTRE)
    {
        Place(centre, 5);
        for (const char* s = slots; *s; ++s)
        {
            const int d = *s - '0';
            ring[d] = Place(centre + NEIGHBOURS[d], 1 + d % 4);
        }
    }

    BaseRotator* AddRotator()
    {
        auto* rotator = new BaseRotator(field);
        container.AddObj(rotator);
        return rotator;
    }

    // A live pair link joining the two pieces.
    void Pair(Fishka* a, Fishka* b)
    {
        const int id = container.AddObj(new Obj());
        a->SetPairId(id);
        b->SetPairId(id);
    }

    Fishka* ring[6] = {};
};

struct AttachCase
{
    const char* name;
    Pointi centre;
    const char* slots;
    int start;
    int count;
};

const AttachCase ATTACH_CASES[] = {
    {"a full ring", CENTRE, "012345", 0, 6}, {"the run after the first gap", CENTRE, "0134", 3, 2},
    {"a run inside", CENTRE, "123", 1, 3},   {"a run across direction 0", CENTRE, "501", 5, 3},
    {"a single piece", CENTRE, "4", 4, 1},   {"the board's corner cuts the ring", Pointi(0, 0), "01", 0, 2},
};

TEST_F(BaseRotatorTest, TakesTheRunOfStandingPiecesTheHintsTakeToo)
{
    for (const AttachCase& c : ATTACH_CASES)
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        PlaceRing(c.slots, c.centre);
        BaseRotator* rotator = AddRotator();
        ASSERT_TRUE(rotator->Attach(field->GetCellPos(c.centre)));
        EXPECT_EQ(rotator->GetStart().Get(), c.start);
        EXPECT_EQ(rotator->GetNumFishkas(), c.count);
        EXPECT_TRUE(rotator->IsShown());
        FieldElem hintRing[6];
        HexDir hintStart;
        int hintCount = 0;
        for (int i = 0; i < c.count; ++i)
        {
            const Pointi cell = c.centre + NEIGHBOURS[(c.start + i) % 6];
            EXPECT_EQ(rotator->GetFishka(i), PieceOn(cell));
            EXPECT_EQ(rotator->GetFishka(i)->GetMoveState(), Fishka::ROTATING);
            EXPECT_EQ(field->GetElem(cell).GetCode(), ELEM_HELD);
        }
        // The board's own ring of the centre, as its hints take it, is the same run.
        CollectRotationRing(*field, c.centre, hintRing, hintStart, hintCount);
        EXPECT_EQ(hintStart.Get(), c.start);
        EXPECT_EQ(hintCount, c.count);
    }
}

TEST_F(BaseRotatorTest, ARingWithoutPiecesOrOffACellIsNotTaken)
{
    Place(CENTRE, 5);
    BaseRotator* rotator = AddRotator();
    EXPECT_FALSE(rotator->Attach(field->GetCellPos(CENTRE)));
    EXPECT_EQ(rotator->GetNumFishkas(), 0);
    EXPECT_FALSE(rotator->IsShown());

    PlaceRing("012345");
    EXPECT_FALSE(rotator->Attach(field->GetCellPos(CENTRE) + Vector2(0.2f, 0.0f)));
    EXPECT_EQ(rotator->GetNumFishkas(), 0);
    EXPECT_EQ(ring[0]->GetMoveState(), Fishka::STANDING);
}

enum
{
    CENTRE_SLOT = -1,
    OUTSIDE = 6,
    NONE = 7,
};

struct BlockCase
{
    const char* name;
    const char* slots;
    int pairA, pairB; // slots of a pair, CENTRE_SLOT or OUTSIDE; NONE for no pair
    int blockedSlot;  // NONE for none
    bool negative;
    bool positive;
    size_t blockers;
};

const BlockCase BLOCK_CASES[] = {
    {"a free ring", "012345", NONE, NONE, NONE, true, true, 0},
    {"a blocked piece stops both ways", "012345", NONE, NONE, 3, false, false, 1},
    {"a pair split by the ring", "012345", 2, OUTSIDE, NONE, false, false, 1},
    {"a pair with the centre never blocks", "012345", 2, CENTRE_SLOT, NONE, true, true, 0},
    {"a pair inside a full ring turns with it", "012345", 1, 2, NONE, true, true, 0},
    {"a pair at the start of an open run", "0123", 0, 1, NONE, false, true, 2},
    {"a pair at the end of an open run", "0123", 2, 3, NONE, true, false, 2},
    {"a pair in the middle of an open run", "0123", 1, 2, NONE, true, true, 0},
};

TEST_F(BaseRotatorTest, BlockedPiecesAndPairsStopTheTurnsThatWouldBreakThem)
{
    for (const BlockCase& c : BLOCK_CASES)
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        PlaceRing(c.slots);
        Fishka* outside = Place(Pointi(4, 4), 2);
        const auto pieceAt = [&](int slot) {
            return slot == CENTRE_SLOT ? PieceOn(CENTRE) : slot == OUTSIDE ? outside : ring[slot];
        };
        if (c.pairA != NONE)
            Pair(pieceAt(c.pairA), pieceAt(c.pairB));
        if (c.blockedSlot != NONE)
            ring[c.blockedSlot]->SetKind(EXTRA_BLOCKED);
        BaseRotator* rotator = AddRotator();
        ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
        EXPECT_EQ(rotator->CanTurn(false), c.negative);
        EXPECT_EQ(rotator->CanTurn(true), c.positive);
        EXPECT_EQ(rotator->GetBlockers().size(), c.blockers);
    }
}

struct PlacementCase
{
    const char* name;
    float sectors;
    int shift; // ring index i stands at direction start + (i + shift) mod count
};

TEST_F(BaseRotatorTest, WholeSectorsPutEveryPieceOnACellOfTheRun)
{
    const PlacementCase cases[] = {
        {"at rest", 0.0f, 0},
        {"one sector on", 1.0f, 1},
        {"one sector back is three on", -1.0f, 3},
        {"half a turn", 3.0f, 3},
        {"a whole cycle changes nothing", 4.0f, 0},
        {"within the tolerance of a sector", 2.0f - 0.0005f / SECTOR, 2},
    };
    PlaceRing("0123");
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    for (const PlacementCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        rotator->SetAngle(c.sectors * SECTOR);
        for (int i = 0; i < 4; ++i)
        {
            const Pointi cell = CENTRE + NEIGHBOURS[(i + c.shift) % 4];
            const Vector2 offset = rotator->GetFishka(i)->GetPos() - field->GetCellPos(cell);
            EXPECT_LT(offset.Length(), 0.01f) << "piece " << i;
            EXPECT_FALSE(rotator->GetFishka(i)->IsOrbitActive());
        }
    }
    // An angle of countless turns is placed at once, not turn by turn.
    rotator->SetAngle(-1e30f);
    EXPECT_TRUE(std::isfinite(rotator->GetFishka(0)->GetPos().x));
}

TEST_F(BaseRotatorTest, BetweenSectorsOnlyThePieceLeavingAnOpenRunShowsItsSecondImage)
{
    PlaceRing("0123");
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    rotator->SetAngle(1.25f * SECTOR);
    // Ring index 2 stands between directions 3 (the run's end) and beyond: it leaves the run.
    for (int i = 0; i < 4; ++i)
    {
        Fishka* fishka = rotator->GetFishka(i);
        EXPECT_NEAR((fishka->GetPos() - field->GetCellPos(CENTRE)).Length(), CELL, 0.01f);
        EXPECT_EQ(fishka->IsOrbitActive(), i == 2) << "piece " << i;
    }
    Fishka* leaving = rotator->GetFishka(2);
    EXPECT_NEAR(leaving->GetOrbitFraction(), 0.25f, 1e-4f);
    // The second image comes in from before the run's start, a quarter of the way to it.
    const Vector2 before = field->GetCellPos(CENTRE + NEIGHBOURS[5]) - field->GetCellPos(CENTRE);
    const Vector2 expected = field->GetCellPos(CENTRE) + before.Rotated(0.25f * SECTOR);
    EXPECT_LT((leaving->GetOrbitPos() - expected).Length(), 0.01f);

    // A full ring has no ends to wrap round.
    MakeBoard(5, 5);
    PlaceRing("012345");
    rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    rotator->SetAngle(0.5f * SECTOR);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(rotator->GetFishka(i)->IsOrbitActive());
}

TEST_F(BaseRotatorTest, SectorPositionsIncludeHalfSectors)
{
    const struct
    {
        float sectors;
        bool atSector;
    } cases[] = {{0.0f, true}, {1.0f, true}, {-2.0f, true}, {0.5f, true}, {0.3f, false}, {1.2f, false}};
    PlaceRing("012345");
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    for (const auto& c : cases)
    {
        rotator->SetAngle(c.sectors * SECTOR);
        EXPECT_EQ(rotator->IsAtSector(), c.atSector) << c.sectors;
    }
}

TEST_F(BaseRotatorTest, ReleaseKeepsATurnThatMadeAGroupAndTakesBackOneThatDidNot)
{
    // Two pieces of colour 3 beside slot 1's cell (2, 3): slot 2's piece (colour 3) moved
    // into slot 1 by a sector back makes a group; slot 0's (colour 1), a sector on, does not.
    PlaceRing("012345");
    Place(Pointi(3, 3), 3);
    Place(Pointi(2, 4), 3);
    ASSERT_FALSE(field->HasGroups());
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    const Pointi slot1 = CENTRE + NEIGHBOURS[1];

    rotator->SetAngle(SECTOR);
    EXPECT_FALSE(rotator->TryRelease());
    EXPECT_EQ(rotator->GetNumFishkas(), 6);
    EXPECT_EQ(field->GetElem(slot1).GetCode(), ELEM_HELD);
    EXPECT_EQ(ring[0]->GetMoveState(), Fishka::ROTATING);

    rotator->SetAngle(-SECTOR);
    EXPECT_TRUE(rotator->TryRelease());
    EXPECT_EQ(rotator->GetNumFishkas(), 0);
    EXPECT_FALSE(rotator->IsShown());
    EXPECT_EQ(field->GetElem(slot1), FieldElem(3, EXTRA_NONE));
    EXPECT_EQ(PieceOn(slot1), ring[2]);
    EXPECT_EQ(ring[2]->GetMoveState(), Fishka::STANDING);
}

TEST_F(BaseRotatorTest, LettingGoBetweenSectorsLeavesEveryPieceOnACellWithItsElement)
{
    PlaceRing("0123");
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    rotator->SetAngle(0.4f * SECTOR);
    rotator->Detach(false);
    for (int d = 0; d < 4; ++d)
    {
        const Pointi cell = field->GetCellAt(ring[d]->GetPos(), 0.1f);
        ASSERT_NE(cell, INVALID_POINT) << "piece " << d << " between cells";
        EXPECT_EQ(field->GetElem(cell), ring[d]->GetElem());
        EXPECT_EQ(ring[d]->GetMoveState(), Fishka::STANDING);
        EXPECT_FALSE(ring[d]->IsOrbitActive());
    }
}

TEST_F(BaseRotatorTest, TheRingIsDrawnOnlyWhenShownAndNotAboveTheTopOfTheBoard)
{
    const struct
    {
        float y;
        bool shown;
        bool drawn;
    } cases[] = {{300.0f, true, true}, {60.0f, true, true}, {59.0f, true, false}, {300.0f, false, false}};
    BaseRotator* rotator = AddRotator();
    for (const auto& c : cases)
    {
        rotator->SetPos(Vector2(500.0f, c.y));
        if (c.shown)
            rotator->Show();
        else
            rotator->Detach(true);
        DrawFrame();
        EXPECT_EQ(InkAround(rotator->GetPos(), 100.0f) > 0, c.drawn) << "at y " << c.y;
    }
}

TEST_F(BaseRotatorTest, APieceWrappingRoundAnOpenRunIsDrawnAtBothEnds)
{
    PlaceRing("0123");
    BaseRotator* rotator = AddRotator();
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    rotator->Detach(true);
    ASSERT_TRUE(rotator->Attach(field->GetCellPos(CENTRE)));
    rotator->SetAngle(1.5f * SECTOR);
    Fishka* leaving = rotator->GetFishka(2);
    ASSERT_TRUE(leaving->IsOrbitActive());
    // Half a sector before the run's start, between directions 5 and 0, no piece stands but
    // the second image (the ring's line passes there too).
    const Vector2 entering = leaving->GetOrbitPos();
    DrawFrame();
    const int withImage = InkAround(entering, 10.0f);
    leaving->ClearOrbit();
    DrawFrame();
    EXPECT_GT(withImage, InkAround(entering, 10.0f) + 100);
}
} // namespace
