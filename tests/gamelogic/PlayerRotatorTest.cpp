// The player's ring at a fixed step: the drag threshold, one-sector turns, the bump
// of a blocked ring, the turn back by the short way, letting go by itself, a golden
// click while the ring turns back, and the second ring the cursor's ring carries.

#include "tests/gamelogic/PieceWorld.h"

#include <cmath>

namespace
{
const Pointi CENTRE(2, 2);
const float SECTOR = static_cast<float>(BaseRotator::SECTOR);

class PlayerRotatorTest : public PieceWorld
{
protected:
    void SetUp() override
    {
        PieceWorld::SetUp();
        rotator = CursorRotator();
    }

    // A centre piece and ring pieces in the slots given as "012345" digits, colours with no group.
    void PlaceRing(const char* slots)
    {
        Place(CENTRE, 5);
        for (const char* s = slots; *s; ++s)
        {
            const int d = *s - '0';
            ring[d] = Place(CENTRE + NEIGHBOURS[d], 1 + d % 4);
        }
    }

    void Grab()
    {
        rotator->SetPos(field->GetCellPos(CENTRE));
        ASSERT_TRUE(rotator->Attach(ZERO_VECTOR));
    }

    // Drags one step in the direction's sign and waits for the ring to be ready again.
    void TurnOnce(float sign)
    {
        rotator->OnMouseMove(Vector2(sign * (Delta() + 1.0f), 0.0f));
        ASSERT_EQ(rotator->GetState(), PlayerRotator::STATE_TURNING);
        ASSERT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_READY; }, 200));
    }

    static float Delta() { return g_gameLogic->GetConfig().DeltaMouseToStartRotate; }

    // Grabs the ring, turns it a sector on, lets go without a group and steps into the turn back.
    void StartTurningBack()
    {
        Grab();
        TurnOnce(1.0f);
        ASSERT_FALSE(rotator->TryRelease());
        rotator->RotateBack();
        Step();
        ASSERT_EQ(rotator->GetState(), PlayerRotator::STATE_TURNING_BACK);
    }

    // The piece standing where ring slot d began, by its cell.
    Fishka* AtSlot(int d) { return PieceOn(CENTRE + NEIGHBOURS[d]); }

    PlayerRotator* rotator = nullptr;
    Fishka* ring[6] = {};
};

struct DragCase
{
    const char* name;
    std::vector<float> moves;
    int state;
};

TEST_F(PlayerRotatorTest, OnlyMotionBeyondTheThresholdStartsATurn)
{
    const float d = g_gameLogic->GetConfig().DeltaMouseToStartRotate;
    const DragCase cases[] = {
        {"exactly the threshold", {d}, PlayerRotator::STATE_READY},
        {"one pixel more", {d, 1.0f}, PlayerRotator::STATE_TURNING},
        {"to the left", {-d - 1.0f}, PlayerRotator::STATE_TURNING},
        {"in small steps", {d / 2, d / 2, 1.0f}, PlayerRotator::STATE_TURNING},
        {"there and back", {d, -d, d}, PlayerRotator::STATE_READY},
        {"vertical motion", {0.0f}, PlayerRotator::STATE_READY},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        rotator = CursorRotator();
        PlaceRing("012345");
        Grab();
        for (float x : c.moves)
            rotator->OnMouseMove(Vector2(x, 100.0f));
        EXPECT_EQ(rotator->GetState(), c.state);
    }
}

TEST_F(PlayerRotatorTest, ATurnTakesOneSectorAtTheRotationSpeedAndEndsExactlyThere)
{
    const float speed = g_gameLogic->GetConfig().RotationSpeed;
    PlaceRing("012345");
    Grab();
    rotator->OnMouseMove(Vector2(Delta() + 1.0f, 0.0f));
    int frames = 0;
    while (rotator->GetState() == PlayerRotator::STATE_TURNING && frames < 200)
    {
        // Motion during a turn is not summed.
        rotator->OnMouseMove(Vector2(1000.0f, 0.0f));
        Step();
        ++frames;
        EXPECT_LE(rotator->GetAngle(), SECTOR);
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(SECTOR / (speed * STEP))));
    EXPECT_EQ(rotator->GetAngle(), SECTOR);
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_READY);
    // Every piece stands one direction on, taken again after its cell was written.
    for (int d = 0; d < 6; ++d)
    {
        EXPECT_EQ(AtSlot((d + 1) % 6), ring[d]);
        EXPECT_EQ(ring[d]->GetMoveState(), Fishka::ROTATING);
    }
    // A new sector needs fresh motion beyond the threshold.
    rotator->OnMouseMove(Vector2(Delta(), 0.0f));
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_READY);
}

TEST_F(PlayerRotatorTest, ABlockedRingBumpsOutAndBackAndOnlyThenItsBlockerSwells)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    PlaceRing("012345");
    ring[4]->SetKind(EXTRA_BLOCKED);
    Grab();
    rotator->OnMouseMove(Vector2(-Delta() - 1.0f, 0.0f));
    ASSERT_EQ(rotator->GetState(), PlayerRotator::STATE_BUMP_OUT);
    float furthest = 0.0f;
    bool swelledEarly = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            furthest = std::min(furthest, rotator->GetAngle());
            swelledEarly = swelledEarly || (rotator->GetState() != PlayerRotator::STATE_ARMING &&
                                            ring[4]->GetMoveState() == Fishka::BLOCKED_SHAKE);
            return rotator->GetState() == PlayerRotator::STATE_ARMING;
        },
        300));
    EXPECT_FLOAT_EQ(furthest, -cfg.FishkaBlockedRotAngle);
    EXPECT_FALSE(swelledEarly);
    EXPECT_FLOAT_EQ(rotator->GetAngle(), 0.0f);
    EXPECT_EQ(ring[4]->GetMoveState(), Fishka::BLOCKED_SHAKE);
    EXPECT_EQ(AtSlot(0), ring[0]);

    // For 0.2 s motion is ignored; then the ring listens again.
    rotator->OnMouseMove(Vector2(1000.0f, 0.0f));
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_ARMING);
    for (int i = 0; i * STEP <= 0.2f; ++i)
        Step();
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_READY);
}

struct BackCase
{
    const char* name;
    const char* slots;
    int sectors;    // turned before the release, signed
    float shortWay; // the angle the turn back starts from, in sectors
};

TEST_F(PlayerRotatorTest, AReleaseWithoutAGroupTurnsBackTheShortWay)
{
    const BackCase cases[] = {
        {"an open run of three after three sectors has nothing to undo", "123", 3, 0.0f},
        {"a full ring four sectors on goes on two more", "012345", 4, -2.0f},
        {"a full ring two sectors on goes back two", "012345", 2, 2.0f},
        {"an open run of four a sector back", "0123", -1, -1.0f},
        {"an open run of four three sectors back goes on one", "0123", -3, 1.0f},
    };
    const float speed = g_gameLogic->GetConfig().RotationSpeed;
    for (const BackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        rotator = CursorRotator();
        PlaceRing(c.slots);
        Grab();
        for (int i = 0; i < std::abs(c.sectors); ++i)
            TurnOnce(c.sectors > 0 ? 1.0f : -1.0f);
        ASSERT_FALSE(rotator->TryRelease());
        rotator->RotateBack();
        EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_TURNING_BACK);
        EXPECT_NEAR(rotator->GetAngle(), c.shortWay * SECTOR, 1e-4f);
        int frames = 0;
        while (rotator->GetState() == PlayerRotator::STATE_TURNING_BACK && frames < 200)
        {
            Step();
            ++frames;
        }
        // Twice the turning speed, the whole way in one direction.
        EXPECT_EQ(frames,
                  std::max(1, static_cast<int>(std::ceil(std::fabs(c.shortWay) * SECTOR / (2 * speed * STEP)))));
        EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
        for (const char* s = c.slots; *s; ++s)
        {
            const int d = *s - '0';
            EXPECT_EQ(AtSlot(d), ring[d]);
            EXPECT_EQ(field->GetElem(CENTRE + NEIGHBOURS[d]), ring[d]->GetElem());
            EXPECT_EQ(ring[d]->GetMoveState(), Fishka::STANDING);
        }
    }
}

TEST_F(PlayerRotatorTest, TheTurnBackSoundPlaysOnlyWhenThereIsSomethingToTurnBack)
{
    SoundsServer* sounds = g_app->GetSoundsServer();
    const int rotateBack = sounds->LoadSound("rotate_back.ogg", true);
    PlaceRing("012345");
    Grab();
    ASSERT_FALSE(rotator->TryRelease());
    rotator->RotateBack();
    EXPECT_TRUE(sounds->GetChannel(rotateBack) == 0);
    EXPECT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_DETACHED; }, 10));

    Grab();
    TurnOnce(1.0f);
    ASSERT_FALSE(rotator->TryRelease());
    rotator->RotateBack();
    EXPECT_TRUE(sounds->GetChannel(rotateBack) != 0);
}

TEST_F(PlayerRotatorTest, ARingHeldStillLetsGoByItselfOnceTheBoardHasAGroup)
{
    const float standTime = g_gameLogic->GetConfig().StandTimeBeforeDetach;
    PlaceRing("012345");
    Grab();
    const int standFrames = static_cast<int>(std::floor(standTime / STEP)) + 1;
    for (int i = 0; i < standFrames + 10; ++i)
        Step();
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_READY);

    // A group appears elsewhere on the board: the held ring gives way in the next frame.
    Place(Pointi(0, 0), 4);
    Place(Pointi(1, 0), 4);
    Place(Pointi(0, 1), 4);
    Step();
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
    EXPECT_EQ(ring[0]->GetMoveState(), Fishka::STANDING);
}

TEST_F(PlayerRotatorTest, AnIsolatedPieceGivesNoRingAndNothingToTurnBack)
{
    Place(CENTRE, 1);
    rotator->SetPos(field->GetCellPos(CENTRE));
    EXPECT_FALSE(rotator->Attach(ZERO_VECTOR));
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
    rotator->OnMouseMove(Vector2(1000.0f, 0.0f));
    rotator->RotateBack();
    Step();
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
    EXPECT_EQ(rotator->GetAngle(), 0.0f);
}

TEST_F(PlayerRotatorTest, AGoldenClickWhileTheRingTurnsBackLeavesNoPieceBetweenCells)
{
    PlaceRing("012345");
    Fishka* golden = Place(Pointi(4, 4), ELEM_GOLDEN);
    StartTurningBack();
    ASSERT_FALSE(rotator->IsAtSector());
    golden->OnClicked();
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_DETACHED);
    for (int d = 0; d < 6; ++d)
    {
        const Pointi cell = field->GetCellAt(ring[d]->GetPos(), 0.1f);
        ASSERT_NE(cell, INVALID_POINT) << "piece " << d << " between cells";
        EXPECT_EQ(field->GetElem(cell), ring[d]->GetElem());
        EXPECT_EQ(ring[d]->GetMoveState(), Fishka::STANDING);
    }
    // The golden piece flies and the board settles with every cell filled.
    EXPECT_TRUE(RunUntilSettled());
    EXPECT_EQ(stats->GetCombo(), 1);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (Fishka* f = PieceOn(Pointi(x, y)))
            {
                EXPECT_EQ(field->GetElem(Pointi(x, y)), f->GetElem()) << x << ", " << y;
            }
}

TEST_F(PlayerRotatorTest, AGoldenPieceRidingTheRingWaitsToStandBeforeAClickBlowsIt)
{
    PlaceRing("12345");
    Fishka* golden = Place(CENTRE + NEIGHBOURS[0], ELEM_GOLDEN);
    // The golden piece's column is full, as on a real board, so it refills as one.
    Place(Pointi(3, 0), 3);
    Place(Pointi(3, 3), 4);
    Place(Pointi(3, 4), 1);
    StartTurningBack();
    ASSERT_EQ(golden->GetMoveState(), Fishka::ROTATING);
    EXPECT_NO_THROW(golden->OnClicked());
    EXPECT_TRUE(field->IsIdle());
    EXPECT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_DETACHED; }, 100));
    EXPECT_EQ(AtSlot(0), golden);
    golden->OnClicked();
    EXPECT_FALSE(field->IsIdle());
    EXPECT_TRUE(RunUntilSettled());
    EXPECT_EQ(stats->GetCombo(), 1);
}

// The second ring of the world, taken far from the cursor's ring, as a piece carrying it
// would show it.
class TwoRingsTest : public PlayerRotatorTest
{
protected:
    inline static const Pointi CURSOR_CENTRE = Pointi(1, 1);
    inline static const Pointi SECOND_CENTRE = Pointi(4, 4);

    // Two full rings of alternating colours, no group; the second ring's slot 0 holds a 1 that a
    // positive sector brings beside the two 1s below it. The cursor's ring may hold a blocked piece.
    void GrabBothRings(bool cursorBlocked)
    {
        MakeBoard(7, 7);
        rotator = CursorRotator();
        second = &world->GetMainRotator();
        Place(CURSOR_CENTRE, 5);
        Place(SECOND_CENTRE, 5);
        for (int d = 0; d < 6; ++d)
        {
            Place(CURSOR_CENTRE + NEIGHBOURS[d], 3 + d % 2, cursorBlocked && d == 2 ? EXTRA_BLOCKED : EXTRA_NONE);
            Place(SECOND_CENTRE + NEIGHBOURS[d], d == 0 ? 1 : 2 + d % 2);
        }
        Place(Pointi(4, 6), 1);
        Place(Pointi(3, 6), 1);
        ASSERT_FALSE(field->HasGroups());
        rotator->SetPos(field->GetCellPos(CURSOR_CENTRE));
        ASSERT_TRUE(rotator->Attach(ZERO_VECTOR));
        second->SetPos(field->GetCellPos(SECOND_CENTRE));
        ASSERT_TRUE(second->Attach(ZERO_VECTOR));
    }

    // The drag goes to both rings, the cursor's first, as the screen sends it.
    void Drag(float dx)
    {
        rotator->OnMouseMove(Vector2(dx, 0.0f));
        second->OnMouseMove(Vector2(dx, 0.0f));
    }

    PlayerRotator* second = nullptr;
};

TEST_F(TwoRingsTest, TheSecondRingBumpsWhereTheCursorRingIsBlocked)
{
    GrabBothRings(true);
    Drag(Delta() + 1.0f);
    EXPECT_EQ(rotator->GetState(), PlayerRotator::STATE_BUMP_OUT);
    EXPECT_EQ(second->GetState(), PlayerRotator::STATE_BUMP_OUT);
}

TEST_F(TwoRingsTest, TheCursorRingsReleaseFindsTheGroupTheSecondRingMade)
{
    GrabBothRings(false);
    Drag(Delta() + 1.0f);
    ASSERT_EQ(second->GetState(), PlayerRotator::STATE_TURNING);
    ASSERT_TRUE(StepUntil([&] { return rotator->GetState() == PlayerRotator::STATE_READY; }, 200));
    // The cursor's ring took the second one to the end of its sector with it and outlined its group.
    EXPECT_EQ(scene->outlines, 3);
    EXPECT_TRUE(rotator->TryRelease());
}
} // namespace
