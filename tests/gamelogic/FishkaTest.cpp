// Pieces on a real board at a fixed step: falls, blows and their crediting, the
// blocked swell, the white blink, shaking, depths and the write-back of new pieces.

#include "tests/gamelogic/PieceWorld.h"

#include "framework/Helpers.h"

#include <cmath>

namespace
{
class FishkaTest : public PieceWorld
{
};

// The height of the fall is given in cells, so the cases hold for any cell size.
struct FallCase
{
    const char* name;
    bool fast;
    float cells;
};

const FallCase FALL_CASES[] = {
    {"one cell", false, 1.0f},
    {"a long fall reaches its top speed", false, 12.0f},
    {"a fast fall", true, 3.0f},
    {"a fast fall from far up", true, 20.0f},
};

TEST_F(FishkaTest, FallsAccelerateToTheirTopSpeedAndLandExactly)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    for (const FallCase& c : FALL_CASES)
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        const Pointi cell(2, 4);
        const Vector2 target = field->GetCellPos(cell);
        // Screen y grows downwards, so the piece starts above its target by subtracting the
        // distance.
        auto* fishka = AddPiece(2, target - Vector2(0.0f, c.cells * CELL));
        fishka->FallTo(target, c.fast);
        ASSERT_EQ(fishka->GetMoveState(), Fishka::FALLING);

        // The same motion worked out apart: speed grows by acceleration * dt up to the cap.
        const float acceleration = c.fast ? cfg.FastFallAcceleration : cfg.FallAcceleration;
        const float maxSpeed = c.fast ? cfg.FastFallMaxSpeed : cfg.FallMaxSpeed;
        float speed = c.fast ? cfg.FastFallInitSpeed : cfg.FallInitSpeed;
        float travelled = 0.0f;
        int expectedFrames = 0;
        // The frame that reaches or passes the target counts too, since that is the frame in which
        // the piece lands.
        while (travelled < c.cells * CELL)
        {
            // The speed is raised before the move, so even the first frame travels faster than the
            // initial speed. Moving first would give shorter steps and could change the number of
            // frames.
            speed = std::min(speed + acceleration * STEP, maxSpeed);
            travelled += speed * STEP;
            ++expectedFrames;
        }

        int frames = 0;
        float lastY = fishka->GetPos().y;
        while (fishka->GetMoveState() == Fishka::FALLING && frames < 1000)
        {
            Step();
            ++frames;
            // The landing frame must stop at the target: its full step would often end below it,
            // and the piece would be drawn there for a frame.
            EXPECT_LE(fishka->GetPos().y, target.y);
            // The 0.01 allows for rounding in the positions; apart from it no frame may cover more
            // than the top speed gives.
            EXPECT_LE(fishka->GetPos().y - lastY, maxSpeed * STEP + 0.01f);
            lastY = fishka->GetPos().y;
        }
        EXPECT_EQ(frames, expectedFrames);
        EXPECT_EQ(fishka->GetPos(), target);
        EXPECT_EQ(fishka->GetMoveState(), Fishka::STANDING);
        // Nothing was set in this cell by the test, so the element found here was written by the
        // landing.
        EXPECT_EQ(field->GetElem(cell), FieldElem(2, EXTRA_NONE));
    }
}

TEST_F(FishkaTest, AFallTooShortNeverStartsAndANewTargetKeepsTheSpeed)
{
    const Vector2 target = field->GetCellPos(Pointi(1, 4));
    // A distance of 0.09 is too small to start a fall, so the piece is still standing straight
    // after the call, without a frame.
    auto* still = AddPiece(1, target - Vector2(0.0f, 0.09f));
    still->FallTo(target, false);
    EXPECT_EQ(still->GetMoveState(), Fishka::STANDING);

    auto* falling = AddPiece(2, target - Vector2(0.0f, 10.0f * CELL));
    falling->FallTo(target, false);
    // Ten frames let the piece gain speed first; the length of the eleventh is the measure for the
    // step after the change.
    for (int i = 0; i < 10; ++i)
        Step();
    const float before = falling->GetPos().y;
    Step();
    const float stepBefore = falling->GetPos().y - before;
    // The new target lies one cell higher and the fall turns fast, so target and acceleration both
    // change while the piece is moving.
    falling->FallTo(target + Vector2(0.0f, -CELL), true);
    const float at = falling->GetPos().y;
    Step();
    const float stepAfter = falling->GetPos().y - at;
    // A restarted fall would begin again at the (slower) initial speed.
    EXPECT_GT(stepAfter, stepBefore);
}

// A step may end on the target to within rounding, so the next frame finds the piece a hair
// past it, or exactly on it: it lands there, and does not fall on for ever.
TEST_F(FishkaTest, AFallFoundOnOrAHairPastItsTargetLandsThere)
{
    // The three values cover a piece exactly on the target, one past it by rounding alone, and one
    // past it by a visible half unit.
    for (const float past : {0.0f, 1e-4f, 0.5f})
    {
        SCOPED_TRACE(testing::Message() << past << " past the target");
        MakeBoard(5, 5);
        const Pointi cell(2, 4);
        const Vector2 target = field->GetCellPos(cell);
        auto* fishka = AddPiece(3, target - Vector2(0.0f, 3.0f * CELL));
        fishka->FallTo(target, false);
        // One ordinary step comes first, so that the piece is moved by hand in the middle of a
        // fall.
        Step();
        fishka->SetPos(target + Vector2(0.0f, past));
        Step();
        EXPECT_EQ(fishka->GetMoveState(), Fishka::STANDING);
        // Compared exactly: a piece found below the target has to be put back on it, not left
        // where it was.
        EXPECT_EQ(fishka->GetPos(), target);
        EXPECT_EQ(field->GetElem(cell), FieldElem(3, EXTRA_NONE));
    }
}

// The values also serve as indexes into the kinds array of the blow test, so their order has to
// match that array. GOLDEN_CLICKED never reads its entry, because it takes the other branch.
enum BlowSetup
{
    GROUP_FLIES,
    BOMB_BURSTS_GROUP,
    ONECOLORED_SWEEPS,
    GOLDEN_LEFT_UNCLICKED,
    GOLDEN_CLICKED,
};

// The times go into the tuning, the frames count from the launch or the click, and the last three
// fields are the totals expected in the statistics. A score of 590 is the plain group's 90 plus
// 500 for the bomb, and 1090 is 90 plus 1000. Both have 4 blown from three pieces, because the
// special piece counts twice.
struct BlowCase
{
    const char* name;
    BlowSetup setup;
    float blowTime;
    float blowUpTime;
    // The earlier of the 0.1 s report and the end of the blow: a 0.7 s flight reports in frame 7,
    // a 0.05 s one already in frame 4, where it ends.
    int reportFrame; // the board hears that every cell is free
    int doneFrame;   // the last credit has come
    int score;
    int blown;
    int combo;
};

// Frames of 1/64 s: the report comes in the first frame past 0.1 s from the start (the 7th),
// a 0.7 s flight ends in the 45th, a 0.35 s burst in the 23rd, a 0.05 s one in the 4th.
const BlowCase BLOW_CASES[] = {
    {"a group flies to the pig", GROUP_FLIES, 0.7f, 0.35f, 7, 45, 90, 3, 0},
    {"a flight shorter than the report still reports", GROUP_FLIES, 0.05f, 0.35f, 4, 4, 90, 3, 0},
    {"a bomb bursts its group, credited twice", BOMB_BURSTS_GROUP, 0.7f, 0.35f, 7, 23, 590, 4, 0},
    {"a burst shorter than the report still reports", BOMB_BURSTS_GROUP, 0.7f, 0.05f, 4, 4, 590, 4, 0},
    {"a one-coloured piece, credited twice", ONECOLORED_SWEEPS, 0.7f, 0.35f, 7, 45, 1090, 4, 0},
    {"an unclicked golden piece bursts for nothing", GOLDEN_LEFT_UNCLICKED, 0.7f, 0.35f, 7, 45, 90, 3, 0},
    {"a clicked golden piece flies for a combo", GOLDEN_CLICKED, 0.7f, 0.35f, 7, 45, 0, 0, 1},
};

TEST_F(FishkaTest, BlowsReportTheirCellsAndCreditTheStatistics)
{
    for (const BlowCase& c : BLOW_CASES)
    {
        SCOPED_TRACE(c.name);
        SeedRandom(7);
        Tune().BlowTime = c.blowTime;
        Tune().BlowUpTime = c.blowUpTime;
        Tune().ScoreCoeffForGroup = 10;
        Tune().ScoreForBlowingBomb = 500;
        Tune().ScoreForBlowingOneColored = 1000;
        // With no interval between the flights all pieces of the group start together, so one
        // frame count fits them all.
        Tune().IntervalBetweenFly = 0.0f;
        MakeBoard(5, 5);
        // The statistics live on from case to case, so without the reset the credits of the
        // previous case would be added to this one.
        stats->Reset(0);
        const int kinds[] = {EXTRA_NONE, EXTRA_BOMB, EXTRA_ONECOLORED, EXTRA_NONE, EXTRA_NONE};
        Fishka* golden = nullptr;
        if (c.setup == GOLDEN_CLICKED)
        {
            // This case blows no group: the click alone sends the golden piece off, so score and
            // blown stay at 0 and only the combo rises.
            golden = Place(Pointi(4, 4), ELEM_GOLDEN);
            golden->OnClicked();
        }
        else
        {
            // The first piece of the group carries the extra under test, the other two are plain.
            Place(Pointi(0, 4), 1, kinds[c.setup]);
            Place(Pointi(1, 4), 1);
            Place(Pointi(2, 4), 1);
            if (c.setup == GOLDEN_LEFT_UNCLICKED)
                golden = Place(Pointi(4, 4), ELEM_GOLDEN);
            ASSERT_TRUE(field->BlowGroups());
            field->LaunchBlownFishkas();
        }
        // The id is taken while the piece surely exists, because the frames below may delete it.
        const int goldenId = golden ? golden->GetId() : INVALID_ID;
        // Frames count from 1, so 0 can stand for "not seen yet" in both variables.
        int reportFrame = 0;
        int doneFrame = 0;
        // The latest credit is due in frame 45; the frames up to 60 leave time for a wrong second
        // credit to show in the totals.
        for (int frame = 1; frame <= 60; ++frame)
        {
            Step();
            // Summed over all columns, so the report frame is the one in which the last cell is
            // freed, not the first.
            int blownLeft = 0;
            for (int x = 0; x < field->GetWidth(); ++x)
                blownLeft += field->GetBlownInColumn(x);
            if (!reportFrame && blownLeft == 0)
                reportFrame = frame;
            // All three totals have to fit in the same frame, which makes this the frame of the
            // last credit and not of the first.
            const bool credited = stats->GetTargetScore() == c.score && stats->GetTargetBlown() == c.blown &&
                                  stats->GetCombo() == c.combo;
            if (!doneFrame && credited)
                doneFrame = frame;
        }
        EXPECT_EQ(reportFrame, c.reportFrame);
        EXPECT_EQ(doneFrame, c.doneFrame);
        // Nothing is credited twice afterwards.
        EXPECT_EQ(stats->GetTargetScore(), c.score);
        EXPECT_EQ(stats->GetTargetBlown(), c.blown);
        EXPECT_EQ(stats->GetCombo(), c.combo);
        // The golden piece may be gone by now: look it up by id, never through the old pointer.
        if (goldenId != INVALID_ID)
        {
            auto* left = dynamic_cast<Fishka*>(container.GetEntityByObjId(goldenId));
            // A golden piece may be gone, dead or still blowing, but it may not be back in any
            // other state.
            EXPECT_FALSE(left && left->IsAlive() && left->GetMoveState() != Fishka::BLOWING);
        }
    }
}

TEST_F(FishkaTest, ABlockedPieceSwellsToItsMaximumAndEndsAtScaleOne)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    Fishka* fishka = Place(Pointi(2, 2), 3, EXTRA_BLOCKED);
    fishka->StartBlockedShake();
    ASSERT_EQ(fishka->GetMoveState(), Fishka::BLOCKED_SHAKE);
    // The swell rises and falls again, so the largest scale has to be collected along the way.
    float largest = 0.0f;
    int frames = 0;
    while (fishka->GetMoveState() == Fishka::BLOCKED_SHAKE && frames < 500)
    {
        Step();
        ++frames;
        largest = std::max(largest, fishka->GetScale());
        // The margin covers rounding only; the piece must not shrink below its normal size at
        // either end of the swell.
        EXPECT_GE(fishka->GetScale(), 1.0f - 1e-5f);
    }
    // The scale is seen only once per frame and its peak may lie between two frames, hence the
    // tolerance.
    EXPECT_NEAR(largest, cfg.FishkaBlockedShowMaxScale, 0.02f);
    // The swell ends in the first frame past its time: a time of 0.5 s, for example, would be 32
    // whole steps and end in frame 33.
    EXPECT_EQ(frames, static_cast<int>(std::floor(cfg.FishkaBlockedShowTime / STEP)) + 1);
    // Exact on purpose, as a scale left slightly off by the last step would stay with the standing
    // piece.
    EXPECT_EQ(fishka->GetScale(), 1.0f);
    EXPECT_EQ(fishka->GetMoveState(), Fishka::STANDING);
}

struct PulseCase
{
    int frame;
    float value;
};

TEST_F(FishkaTest, AWhitePieceBlinksThroughItsFourPhasesOverAndOver)
{
    // Times that are whole numbers of 1/64 s keep the frame sums exact: 33 + 49 + 33 + 65 = 180
    // frames for one round.
    Tune().ExtraWhiteWhiteningTime = 0.5f;
    Tune().ExtraWhiteWhiteTime = 0.75f;
    Tune().ExtraWhiteUnwhiteningTime = 0.5f;
    Tune().ExtraWhiteNoWhiteTime = 1.0f;
    // A phase changes in the frame in which its timer goes below 0, so at 1/64 s it lasts one
    // frame more than its time: whitening to frame 33, white to 82, unwhitening to 115, plain to 180.
    const PulseCase cases[] = {{16, 0.5f},  {33, 1.0f},  {60, 1.0f},  {98, 0.5f},
                               {115, 0.0f}, {170, 0.0f}, {196, 0.5f}, {213, 1.0f}};
    WhitePulse pulse;
    pulse.Set(true, false);
    ASSERT_TRUE(pulse.IsActive());
    int frame = 0;
    // The pulse only runs forward, so the cases have to be in rising order of frames. Frame 16 is
    // halfway through whitening, 98 = 82 + 16 halfway through unwhitening, and 196 = 180 + 16 is
    // the same point as 16 in the second round.
    for (const PulseCase& c : cases)
    {
        while (frame < c.frame)
        {
            pulse.Update(STEP);
            ++frame;
        }
        EXPECT_NEAR(pulse.GetValue(), c.value, 1e-4f) << "at frame " << c.frame;
    }
    // Switching off drops the value to 0 at once, with no fade and no update needed.
    pulse.Set(false, false);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(pulse.GetValue(), 0.0f);

    // A piece born on a whitened board starts white and fades down first.
    pulse.Set(true, true);
    pulse.Update(STEP);
    // One step of a 0.5 s fade takes off (1/64) / 0.5 = 0.03125, so the value is 0.96875.
    EXPECT_NEAR(pulse.GetValue(), 1.0f - STEP / 0.5f, 1e-4f);
}

struct ShakeCase
{
    const char* name;
    bool noMoves;
};

TEST_F(FishkaTest, GroupedPiecesShakeTheirStepsAndWithNoMovesFallOffTheScreen)
{
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    for (const ShakeCase& c : {ShakeCase{"a group highlight", false}, ShakeCase{"no moves left", true}})
    {
        SCOPED_TRACE(c.name);
        MakeBoard(5, 5);
        // The scene outlives the case, so the count of outlines has to start again at 0.
        scene->outlines = 0;
        Fishka* fishka = Place(Pointi(2, 2), 4);
        if (c.noMoves)
            fishka->StartFinalBlesk();
        else
            fishka->ShowGroupLinks();
        EXPECT_TRUE(fishka->IsShaking());
        // Only the highlight of a group draws an outline; the shaking for no moves goes without
        // one.
        EXPECT_EQ(scene->outlines, c.noMoves ? 0 : 1);
        const int steps = c.noMoves ? cfg.FishkaNumShakesForNoMoves : cfg.FishkaNumShakes;
        // The speed is in shakes per second, so the number of shakes divided by it gives the whole
        // time.
        const float shakeTime = steps / cfg.FishkaShakeSpeed;
        const int frames = static_cast<int>(std::floor(shakeTime / STEP));
        // Stops two frames short of the computed end, where the piece still has to be shaking
        // whatever the rounding.
        for (int i = 0; i + 2 < frames; ++i)
            Step();
        EXPECT_TRUE(fishka->IsShaking());
        // Each shake may end up to a frame late, so the second loop allows one frame per shake and
        // a few more.
        for (int i = 0; i < 4 + steps; ++i)
            Step();
        EXPECT_FALSE(fishka->IsShaking());
        if (!c.noMoves)
        {
            EXPECT_EQ(fishka->GetMoveState(), Fishka::STANDING);
            continue;
        }
        // After the last shake the piece drops by itself; nothing in the test calls FallTo.
        EXPECT_EQ(fishka->GetMoveState(), Fishka::FALLING);
        // The pointer must not be used after this, because the wait ends only when the piece has
        // left the container.
        EXPECT_TRUE(StepUntil([&] { return CountPieces() == 0; }, 500));
    }
}

TEST_F(FishkaTest, ANewPieceWritesNoCellBeforeItIsPlaced)
{
    // A board whose cell (0, 0) lies at the origin, where a new piece is before it is placed.
    MakeBoard(3, 3, ZERO_VECTOR);
    // Code 3 differs from both new pieces, so a write from either of them would show in the cell.
    field->SetElem(Pointi(0, 0), FieldElem(3, EXTRA_NONE));
    auto* plain = new Fishka(5, field);
    auto* golden = new Fishka(ELEM_GOLDEN, field);
    container.AddObj(plain);
    container.AddObj(golden);
    // The golden piece gets its kind from its code alone. That sets a kind on a piece without a
    // position, the case in which a write could hit the cell at the origin.
    EXPECT_EQ(golden->GetKind(), EXTRA_GOLDEN);
    EXPECT_EQ(field->GetElem(Pointi(0, 0)), FieldElem(3, EXTRA_NONE));

    // Once placed, a kind is written into the cell under the piece.
    plain->SetPos(field->GetCellPos(Pointi(1, 1)));
    plain->SetKind(EXTRA_BOMB);
    EXPECT_EQ(field->GetElem(Pointi(1, 1)), FieldElem(5, EXTRA_BOMB));
}

TEST_F(FishkaTest, AOneColouredPieceBeyondTheColourListIsAConfigurationError)
{
    // Two entries serve colours 1 and 2, so colour 2 is the last that fits and colour 3 the first
    // beyond the list.
    Tune().OneColoredAnimColors.resize(2);
    Fishka* fishka = Place(Pointi(1, 1), 2);
    EXPECT_NO_THROW(fishka->SetKind(EXTRA_ONECOLORED));
    Fishka* beyond = Place(Pointi(2, 2), 3);
    try
    {
        beyond->SetKind(EXTRA_ONECOLORED);
        // Reached only if SetKind returned normally, which would mean that the short list went
        // unnoticed.
        FAIL() << "no error";
    }
    catch (const std::exception& e)
    {
        // The whole text is compared, since it tells whoever edits the configuration which list is
        // too short and for which colour.
        EXPECT_STREQ(e.what(), "config.cfg: OneColoredAnimColors holds 2 colours, too few for colour 3");
    }
}

TEST_F(FishkaTest, AGrabbedRingLiesUnderItsCentreAndNearerPiecesLieHigher)
{
    // The centre is two cells from the edge of the board, so all six neighbours exist.
    const Pointi centre(2, 2);
    Fishka* middle = Place(centre, 1);
    middle->SetZAroundCell(centre);
    std::vector<float> ring;
    for (const Pointi& offset : NEIGHBOURS)
    {
        Fishka* f = Place(centre + offset, 2);
        f->SetZAroundCell(centre);
        ring.push_back(f->GetZ());
        // The ring has to stay within the narrow band from 1.98 to 1.99, below the centre piece,
        // which leaves lower depths to pieces further away.
        EXPECT_LT(f->GetZ(), middle->GetZ());
        EXPECT_GT(f->GetZ(), 1.98f);
        EXPECT_LE(f->GetZ(), 1.99f);
    }
    Fishka* far = Place(Pointi(4, 2), 3);
    far->SetZAroundCell(centre);
    // Compared with the lowest ring piece, so the far piece lies under the whole ring and not just
    // under some of it.
    EXPECT_LT(far->GetZ(), *std::min_element(ring.begin(), ring.end()));
    // Sorting brings equal depths next to each other, where adjacent_find sees them. Two
    // overlapping pieces of one depth would have no fixed drawing order.
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(std::adjacent_find(ring.begin(), ring.end()), ring.end()) << "ring pieces share a depth";
}

TEST_F(FishkaTest, ArrivalPitchRisesASemitoneAWaveUpToAnOctave)
{
    // The pitch is 2 to the power of step / 12: step 1 gives 1.0594631, step 7 gives 1.4983071 and
    // step 12 gives 2. Steps 13 and 40 show that it stays there.
    const struct
    {
        int step;
        float pitch;
    } cases[] = {{0, 1.0f}, {1, 1.0594631f}, {7, 1.4983071f}, {12, 2.0f}, {13, 2.0f}, {40, 2.0f}};
    Fishka* fishka = Place(Pointi(1, 1), 1);
    for (const auto& c : cases)
    {
        fishka->SetSoundPitch(c.step);
        EXPECT_NEAR(fishka->GetPitch(), c.pitch, 1e-5f) << "step " << c.step;
    }
}

TEST_F(FishkaTest, BlowingPiecesTakeDepthsAbove15ThatWrapAfterAThousand)
{
    std::vector<Fishka*> pieces;
    // One piece more than there are depths, so the last one shows the wrap.
    for (int i = 0; i < 1001; ++i)
    {
        // These pieces have no board, so blowing must work with a null field.
        auto* fishka = new Fishka(1 + i % 5, nullptr);
        fishka->SetPos(Vector2(100.0f, 100.0f));
        container.AddObj(fishka);
        fishka->Blow(0.0f, true, nullptr);
        pieces.push_back(fishka);
    }
    Step();
    for (Fishka* fishka : pieces)
    {
        EXPECT_GE(fishka->GetZ(), 15.0f);
        EXPECT_LT(fishka->GetZ(), 16.0f);
    }
    // The thousand in between take every depth once; the 1001st is drawn like the first.
    EXPECT_EQ(pieces[1000]->GetZ(), pieces[0]->GetZ());
    std::vector<float> depths;
    // The last piece is left out, because its depth repeats the first and would count as a
    // duplicate.
    for (int i = 0; i < 1000; ++i)
        depths.push_back(pieces[i]->GetZ());
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(depths.front(), 15.0f);
    EXPECT_NEAR(depths.back(), 15.999f, 1e-4f);
    EXPECT_EQ(std::adjacent_find(depths.begin(), depths.end()), depths.end());
}

TEST_F(FishkaTest, EmergingPiecesGrowToTheirSizeAndFillTheCellsOfBlownOnes)
{
    Tune().EmergeTime = 0.25f; // sixteen steps
    const float size = g_gameLogic->GetConfig().FishkaScale;
    const Pointi cells[] = {{0, 4}, {1, 4}, {2, 4}};
    for (const Pointi& cell : cells)
        Place(cell, 1);
    // Marks the three cells as blown. The pieces are not launched; the loop below removes them by
    // hand, so the cells keep waiting to be filled.
    ASSERT_TRUE(field->BlowGroups());
    // New pieces come up in place of the blown ones instead of flying in.
    std::vector<Fishka*> emerging;
    for (const Pointi& cell : cells)
    {
        PieceOn(cell)->Kill();
        // The codes 4, 5, 4 keep the new pieces from forming a group of their own.
        emerging.push_back(AddPiece(cell.x == 1 ? 5 : 4, field->GetCellPos(cell)));
        emerging.back()->StartEmerge();
        EXPECT_EQ(emerging.back()->GetScale(), 0.0f);
    }
    for (int frame = 1; frame <= 16; ++frame)
    {
        Step();
        // The scale grows evenly: after frame 8 it is 8/16, half of the full size. In frame 16 it
        // is full, but the piece still counts as emerging, because its time is reached and not yet
        // passed.
        EXPECT_FLOAT_EQ(emerging[0]->GetScale(), size * frame * STEP / 0.25f) << frame;
        EXPECT_EQ(emerging[0]->GetMoveState(), Fishka::EMERGING) << frame;
        EXPECT_EQ(field->GetFishkaAt(cells[0]), nullptr) << "an emerging piece cannot be grabbed";
    }
    // The seventeenth frame goes past the time and makes the pieces stand.
    Step();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(emerging[i]->GetMoveState(), Fishka::STANDING);
        EXPECT_EQ(emerging[i]->GetScale(), size);
        EXPECT_EQ(field->GetElem(cells[i]), FieldElem(i == 1 ? 5 : 4, EXTRA_NONE));
        // No blown piece reported these cells; the count returned to 0 because the emerged pieces
        // took them.
        EXPECT_EQ(field->GetBlownInColumn(cells[i].x), 0);
    }
    // Every blown cell is filled, so the refill that follows brings nothing new.
    EXPECT_EQ(CountPieces(), 3);
}

TEST_F(FishkaTest, ARotatorPieceCarriesTheSecondRotatorWhileItStands)
{
    PlayerRotator& main = world->GetMainRotator();
    Fishka* carrier = Place(Pointi(2, 2), 3, EXTRA_ROTATOR);
    // The ring appears as soon as the piece has its place, before any frame has run.
    EXPECT_TRUE(main.IsShown());
    EXPECT_EQ(main.GetPos(), carrier->GetPos());
    EXPECT_EQ(field->GetRotatorCell(), Pointi(2, 2));

    // Two rings whose centres lie two cells apart share a cell, so the carried ring gives way to
    // the cursor's; further apart both can be shown.
    struct Case
    {
        const char* what;
        Pointi cursorCell; // INVALID_POINT: the cursor's ring hidden
        bool shown;
    };
    const Case cases[] = {
        {"alone", INVALID_POINT, true},
        {"the cursor's ring two cells off", Pointi(4, 2), false},
        {"the cursor's ring far off", Pointi(0, 0), true},
    };
    for (const Case& c : cases)
    {
        if (c.cursorCell == INVALID_POINT)
            CursorRotator()->Detach(false);
        else
        {
            CursorRotator()->SetPos(field->GetCellPos(c.cursorCell));
            CursorRotator()->Show();
        }
        // The piece notices a change of the cursor's ring during a frame, so one has to pass
        // before the check. The last case leaves the ring shown, which the fall below starts from.
        Step();
        EXPECT_EQ(main.IsShown(), c.shown) << c.what;
        EXPECT_EQ(field->GetRotatorCell(), c.shown ? Pointi(2, 2) : INVALID_POINT) << c.what;
    }

    // It goes along when the piece falls to another cell, and away with the piece.
    field->SetElem(Pointi(2, 2), FieldElem());
    carrier->FallTo(field->GetCellPos(Pointi(2, 4)), false);
    // The ring is hidden by the call itself, not by the next frame, so it cannot be used while its
    // piece falls.
    EXPECT_FALSE(main.IsShown());
    ASSERT_TRUE(StepUntil([&] { return carrier->GetMoveState() == Fishka::STANDING; }));
    EXPECT_TRUE(main.IsShown());
    EXPECT_EQ(main.GetPos(), field->GetCellPos(Pointi(2, 4)));
    carrier->Kill();
    EXPECT_FALSE(main.IsShown());
    // A ring without a carrier is parked far off the screen.
    EXPECT_EQ(main.GetPos(), Vector2(-1000.0f, -1000.0f));
}

TEST_F(FishkaTest, AShieldedPieceSurvivesItsBlowAsAPlainOne)
{
    Tune().IntervalBetweenFly = 0.0f;
    Place(Pointi(0, 4), 1);
    Fishka* shielded = Place(Pointi(1, 4), 1, EXTRA_SHIELDED);
    Place(Pointi(2, 4), 1);
    const int id = shielded->GetId();
    ASSERT_TRUE(field->BlowGroups());
    field->LaunchBlownFishkas();
    // The shield is used up at the launch: without a single frame the piece is standing again and
    // has lost its extra.
    EXPECT_EQ(shielded->GetMoveState(), Fishka::STANDING);
    EXPECT_EQ(shielded->GetKind(), EXTRA_NONE);
    EXPECT_EQ(field->GetElem(Pointi(1, 4)), FieldElem(1, EXTRA_NONE));
    // The shielded cell is not waiting to be filled, while the plain neighbour in column 0 still
    // is. If it were counted, the refill would bring a second piece for an occupied cell.
    EXPECT_EQ(field->GetBlownInColumn(1), 0);
    EXPECT_EQ(field->GetBlownInColumn(0), 1);

    ASSERT_TRUE(RunUntilSettled());
    // After the refill the same object must still be there, both by its id and on its cell; a new
    // piece of the same colour would not pass.
    EXPECT_EQ(container.GetEntityByObjId(id), shielded);
    EXPECT_EQ(PieceOn(Pointi(1, 4)), shielded);
}
} // namespace
