#include "InGameFxWorld.h"

#include "framework/RenderEntity.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/ParabolicMover.h"

#include <cmath>
#include <vector>

namespace
{
// A caught bonus piece as the mover sees it.
class TestFlyer : public Obj, public ParabolicFlyer
{
public:
    explicit TestFlyer(int color) : m_color(color) {}
    Obj& GetFlightObj() override { return *this; }
    int GetFlightColor() const override { return m_color; }
    bool LightsPigOnEveryFlight() const override { return true; }
    void OnFlightArrived() override { ++arrivals; }
    int arrivals = 0;

private:
    int m_color;
};

class ParabolicMoverTest : public InGameFxWorld
{
protected:
    // Off the frame grid, so the arrival frame is the 26th without a float tie.
    static constexpr float FLIGHT_TIME = 0.255f;
    inline static const Vector2 START = Vector2(300.0f, 400.0f);
    inline static const Vector2 TARGET = Vector2(850.0f, 500.0f);

    void SetUp() override
    {
        InGameFxWorld::SetUp();
        // Entry i is 0xFF000000 + i + 1, so a flash's tint names its entry.
        Tune().PigLightColors.clear();
        for (uint32_t i = 0; i < 10; ++i)
            Tune().PigLightColors.push_back(0xFF000000u + i + 1);
        ParabolicMover::ResetSequence();
    }

    FieldStats& Stats() { return world->GetStats(); }

    Fishka* AddFishka(int code, const Vector2& pos = START)
    {
        auto* fishka = Add(new Fishka(code, nullptr));
        fishka->SetPos(pos);
        return fishka;
    }

    ParabolicMover* Fly(ParabolicFlyer* flyer) { return Add(new ParabolicMover(*flyer, TARGET, FLIGHT_TIME)); }

    // The pig flashes in the container, oldest first.
    std::vector<const SimpleAnimatedObj*> PigLightObjs() const
    {
        std::vector<const SimpleAnimatedObj*> lights;
        for (const Obj* obj : container)
            if (auto* light = dynamic_cast<const SimpleAnimatedObj*>(obj); light && obj->GetZ() == 19.0f)
                lights.push_back(light);
        return lights;
    }

    // Their tints.
    std::vector<DWORD> PigLights() const
    {
        std::vector<DWORD> tints;
        for (const SimpleAnimatedObj* light : PigLightObjs())
            tints.push_back(light->GetAnimColor(0));
        return tints;
    }
};

// Every frame the piece lies on the parabola of its flight; the first frame whose summed
// steps pass the flight time lands it exactly on the target, and the piece is done.
TEST_F(ParabolicMoverTest, PieceFollowsTheParabolaAndLandsExactlyOnArrival)
{
    for (float gravity : {0.0f, 900.0f, -300.0f})
    {
        SCOPED_TRACE(testing::Message() << "gravity " << gravity);
        Tune().Gravity = gravity;
        Fishka* fishka = AddFishka(2);
        fishka->SetScoreShare(40);
        const int fishkaId = fishka->GetId();
        ParabolicMover* mover = Fly(fishka);
        const Vector2 v = mover->GetVelocity();
        EXPECT_FLOAT_EQ(v.x, (TARGET.x - START.x) / FLIGHT_TIME);
        EXPECT_FLOAT_EQ(v.y, (TARGET.y - START.y) / FLIGHT_TIME - gravity * FLIGHT_TIME * 0.5f);
        for (int frame = 1; frame <= 25; ++frame)
        {
            Frame();
            const float t = STEP * frame;
            ASSERT_NE(container.GetEntityByObjId(fishkaId), nullptr) << "frame " << frame;
            EXPECT_NEAR(fishka->GetPos().x, START.x + v.x * t, 0.01f);
            EXPECT_NEAR(fishka->GetPos().y, START.y + v.y * t + gravity * t * t * 0.5f, 0.01f);
            EXPECT_GT(std::abs(fishka->GetPos().x - TARGET.x), 1.0f);
        }
        EXPECT_EQ(Stats().GetTargetBlown(), 0);
        container.Update(STEP);
        EXPECT_EQ(fishka->GetPos().x, TARGET.x);
        EXPECT_EQ(fishka->GetPos().y, TARGET.y);
        container.ProcessRemovals();
        EXPECT_EQ(container.GetEntityByObjId(fishkaId), nullptr);
        EXPECT_EQ(CountAdded() - static_cast<int>(PigLights().size()), 0);
        MakeWorld(false);
    }
}

// A blown board piece's score is credited when its flight reaches the pig.
TEST_F(ParabolicMoverTest, ArrivalCreditsThePieceShare)
{
    Tune().FlyingFishkaTargetPos = TARGET;
    Tune().BlowTime = FLIGHT_TIME;
    Field& field = world->GetField();
    field.FillWith(ELEM_EMPTY);
    const Pointi column[] = {{4, 3}, {4, 4}, {4, 5}};
    std::vector<Fishka*> group;
    for (const Pointi& cell : column)
    {
        ASSERT_TRUE(field.IsValidCell(cell));
        field.SetElem(cell, FieldElem(4, EXTRA_NONE));
        auto* fishka = Add(new Fishka(4, &field));
        fishka->SetPos(field.GetCellPos(cell));
        group.push_back(fishka);
    }
    ASSERT_TRUE(field.BlowGroups());
    group[0]->SetScoreShare(75);
    group[0]->Blow(0.0f, false, nullptr);
    // The flight takes 26 frames: nothing is credited on the way.
    Frames(20);
    EXPECT_EQ(Stats().GetTargetBlown(), 0);
    Frames(10);
    EXPECT_EQ(Stats().GetTargetBlown(), 1);
    EXPECT_EQ(Stats().GetTargetScore(), 75);
}

TEST_F(ParabolicMoverTest, PositiveGravityLeavesSteeplyUpAndComesDownOntoTheTarget)
{
    Tune().Gravity = 900.0f;
    Fishka* fishka = AddFishka(1);
    ParabolicMover* mover = Fly(fishka);
    const float chordSlope = (TARGET.y - START.y) / (TARGET.x - START.x);
    EXPECT_LT(mover->GetVelocity().y / mover->GetVelocity().x, chordSlope);
    const Vector2 mid = mover->PositionAt(FLIGHT_TIME / 2.0f);
    EXPECT_LT(mid.y, (START.y + TARGET.y) / 2.0f);
    EXPECT_GT(mover->PositionAt(FLIGHT_TIME).y, mover->PositionAt(FLIGHT_TIME - 0.01f).y);
}

// The 1st, 5th, 9th ... flight since the board was idle lights the pig, in the piece's
// colour (a white piece in the white entry, whatever its colour); a golden piece never does.
TEST_F(ParabolicMoverTest, EveryFourthPlainPieceLightsThePig)
{
    struct Case
    {
        const char* what;
        std::vector<int> codes;
        std::vector<bool> white;
        std::vector<DWORD> tints;
    } cases[] = {
        {"five plain pieces", {1, 2, 3, 4, 5}, {}, {0xFF000001, 0xFF000005}},
        {"a white first piece", {3, 2}, {true}, {0xFF000008}},
        {"a golden first piece", {ELEM_GOLDEN, 2, 3, 4, 6}, {}, {0xFF000006}},
    };
    for (const Case& c : cases)
    {
        ParabolicMover::ResetSequence();
        for (size_t i = 0; i < c.codes.size(); ++i)
        {
            Fishka* fishka = AddFishka(c.codes[i]);
            if (i < c.white.size() && c.white[i])
                fishka->SetWhite(true);
            Fly(fishka);
        }
        Frames(26);
        EXPECT_EQ(PigLights(), c.tints) << c.what;
        MakeWorld(false);
    }
}

TEST_F(ParabolicMoverTest, BonusPieceLightsThePigEveryTimeAndCountsInTheSequence)
{
    Tune().PigLightScale = 1.5f;
    Tune().PigLightPos = Vector2(860.0f, 480.0f);
    auto* flyer = Add(new TestFlyer(3));
    flyer->SetPos(START);
    Fly(AddFishka(1));
    Fly(flyer);
    EXPECT_EQ(Fly(AddFishka(1))->GetSequenceNumber(), 2);
    Frames(26);
    EXPECT_EQ(flyer->arrivals, 1);
    EXPECT_EQ(PigLights(), (std::vector<DWORD>{0xFF000001, 0xFF000003}));
    const std::vector<const SimpleAnimatedObj*> lights = PigLightObjs();
    for (const SimpleAnimatedObj* light : lights)
    {
        EXPECT_FLOAT_EQ(light->GetScale(), 1.5f);
        EXPECT_FLOAT_EQ(light->GetPos().x, 860.0f);
        EXPECT_FLOAT_EQ(light->GetPos().y, 480.0f);
    }
    // One run of the flash, then it goes.
    EXPECT_GT(FramesUntilGone(lights.back()->GetId()), 0);
}

// A flight of no time cannot divide by it: the piece is at the target on the first frame.
TEST_F(ParabolicMoverTest, FlightOfNoTimeArrivesOnItsFirstFrame)
{
    for (float time : {0.0f, -0.5f})
    {
        Fishka* fishka = AddFishka(2);
        Add(new ParabolicMover(*fishka, TARGET, time));
        container.Update(STEP);
        EXPECT_EQ(fishka->GetPos().x, TARGET.x);
        EXPECT_EQ(fishka->GetPos().y, TARGET.y);
        EXPECT_TRUE(fishka->IsKilled());
        MakeWorld(false);
    }
}

// A level reset kills the pieces in flight; their movers end quietly, crediting nothing.
TEST_F(ParabolicMoverTest, FlightOfAKilledPieceEndsQuietly)
{
    Fishka* fishka = AddFishka(2);
    fishka->SetScoreShare(50);
    const int moverId = Fly(fishka)->GetId();
    Frames(10);
    fishka->Kill();
    Frame();
    EXPECT_EQ(container.GetEntityByObjId(moverId), nullptr);
    Frames(30);
    EXPECT_EQ(Stats().GetTargetBlown(), 0);
    EXPECT_TRUE(PigLights().empty());
}
} // namespace
