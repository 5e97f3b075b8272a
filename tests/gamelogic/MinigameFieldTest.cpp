// The minigame's strip row on the built data at a fixed step: the slot centres
// on both sides of the row's centre and the slot under a point, the shuffle,
// the strip counts refused, swaps and their arrival, completion only with every
// strip in place, the closing flight onto the row (also for strips that need
// no flight and beside a highlight that is gone), and the relayout.
#include "InGameFxWorld.h"
#include "LogicFilesFixture.h"

#include <algorithm>
#include <vector>

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "gamelogic/Minigame/MinigameField.h"
#include "gamelogic/Minigame/MinigamePiece.h"

namespace
{
const Vector2 CENTER(512.0f, 440.0f);
const Vector2 UNIT(1.0f, 1.0f);

class MinigameFieldTest : public InGameFxWorld
{
protected:
    void SetUp() override
    {
        InGameFxWorld::SetUp();
        SeedRandom(2024);
        Tune().MinigamePieceDist = 6.0f;
        field.SetCenter(CENTER);
    }

    // The current level's, read by every strip made.
    float& Dispersion() { return globals.CurLevel().MinigamePieceVerticalDispersion; }

    // Strips lying in the order given, slot by slot, made at z 1.
    void MakeRow(const std::vector<int>& order)
    {
        field.SetNumPieces(static_cast<unsigned>(order.size()));
        for (unsigned slot = 0; slot < order.size(); ++slot)
            for (unsigned s = slot; s < order.size(); ++s)
                if (field.GetNumPiece(s) == order[slot])
                    field.SwapPieces(slot, s);
        field.CreatePieces(1.0f);
    }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (unsigned slot = 0; slot < field.GetNumPieces(); ++slot)
            order.push_back(field.GetNumPiece(slot));
        return order;
    }
    // Frames while the field is in the state; false when it still was after the limit.
    bool FramesWhile(int state, int limit)
    {
        for (int i = 0; i < limit && field.GetState() == state; ++i)
            Frame();
        return field.GetState() != state;
    }
    // Frames until no strip flies; false when some still did after the limit.
    bool SettleWithin(int limit)
    {
        return FramesWhile(MinigameField::SWAPPING, limit) && FramesWhile(MinigameField::FLYING_TO_COMPLETE, limit);
    }
    std::vector<MinigamePiece*> Strips() const
    {
        std::vector<MinigamePiece*> strips;
        for (Obj* o : const_cast<ObjContainer&>(container))
            if (auto* piece = dynamic_cast<MinigamePiece*>(o); piece && piece->IsAlive() && piece->GetField())
                strips.push_back(piece);
        return strips;
    }
    MinigamePiece* Highlight(int index)
    {
        auto* highlight = new MinigamePiece(nullptr, "gfx/minigame/select01.png", field.GetNumPieces(), index, 4.0f);
        container.AddObj(highlight);
        return highlight;
    }

    MinigameField field{&container, 2.0f, 3.0f};
};

TEST_F(MinigameFieldTest, SlotCentresLieSymmetricAboutTheCentreAndTheGapFollowsTheScale)
{
    struct Case
    {
        unsigned n;
        Vector2 scale;
        std::vector<float> x; // slot centres left to right
    } cases[] = {
        // w 256, pitch 268.
        {2, UNIT, {378.0f, 646.0f}},
        // w 128, pitch 140: the slots left of the centre count negative.
        {4, UNIT, {302.0f, 442.0f, 582.0f, 722.0f}},
        // A screen twice the design size halves the gap in design units.
        {4, Vector2(0.5f, 0.5f), {311.0f, 445.0f, 579.0f, 713.0f}},
        // w 64, pitch 76.
        {8, UNIT, {246.0f, 322.0f, 398.0f, 474.0f, 550.0f, 626.0f, 702.0f, 778.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.n << " strips, scale " << c.scale.x);
        field.SetNumPieces(c.n);
        for (unsigned slot = 0; slot < c.n; ++slot)
        {
            EXPECT_FLOAT_EQ(c.x[slot], field.GetPosForPiecePos(slot, c.scale).x) << "slot " << slot;
            EXPECT_FLOAT_EQ(CENTER.y, field.GetPosForPiecePos(slot, c.scale).y);
        }
    }
    EXPECT_EQ("MinigameField::GetPosForPiecePos(): piecePos out of range",
              ThrownMessage([this] { field.GetPosForPiecePos(8, UNIT); }));
}

TEST_F(MinigameFieldTest, EachSlotOwnsItsPitchGapsIncludedWithinHalfAPictureOfTheRow)
{
    field.SetNumPieces(4); // slots from 232 to 792, 140 each
    struct Case
    {
        Vector2 point;
        int slot;
    } cases[] = {
        {{302.0f, 440.0f}, 0}, {{232.5f, 440.0f}, 0},  {{231.0f, 440.0f}, -1}, {{372.5f, 440.0f}, 1},
        {{367.5f, 440.0f}, 0}, {{791.0f, 440.0f}, 3},  {{793.0f, 440.0f}, -1}, {{582.0f, 184.0f}, 2},
        {{582.0f, 696.0f}, 2}, {{582.0f, 183.0f}, -1}, {{582.0f, 697.0f}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.slot, field.GetPiecePosAtPoint(c.point, UNIT)) << c.point.x << ", " << c.point.y;
}

TEST_F(MinigameFieldTest, ShuffleGivesEveryOrderButTheSolvedOne)
{
    field.SetNumPieces(2);
    for (int i = 0; i < 20; ++i)
    {
        field.Shuffle();
        EXPECT_EQ((std::vector<int>{1, 0}), Order());
    }
    field.SetNumPieces(4);
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 400; ++i)
    {
        field.Shuffle();
        std::vector<int> order = Order();
        EXPECT_FALSE(field.IsSolved());
        EXPECT_TRUE(field.IsIdle());
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<int>{0, 1, 2, 3}.begin()));
        if (std::find(seen.begin(), seen.end(), order) == seen.end())
            seen.push_back(order);
    }
    EXPECT_EQ(23u, seen.size()) << "every order of four but the solved one";
}

TEST_F(MinigameFieldTest, AFieldOfSlotsAloneShufflesLaysOutAndCompletes)
{
    MinigameField slots(8);
    EXPECT_EQ(slots.GetNumPieces(), 8u);
    EXPECT_TRUE(slots.IsSolved());
    slots.Shuffle();
    EXPECT_FALSE(slots.IsSolved());
    EXPECT_EQ(slots.FindPieceAtSlot(0), nullptr);
    const Vector2 unit(1.0f, 1.0f);
    EXPECT_EQ(slots.GetPiecePosAtPoint(slots.GetPosForPiecePos(5, unit), unit), 5);
    slots.Solve();
    EXPECT_TRUE(slots.IsSolved());
    EXPECT_TRUE(slots.IsComplete());
    EXPECT_THROW(MinigameField(6), FormattedExceptionWithFileLineInfo);
}

TEST_F(MinigameFieldTest, StripCountsThatDoNotCutThePictureEvenlyAreRefused)
{
    struct Case
    {
        unsigned n;
        const char* message;
    } cases[] = {
        {0, "MinigameField::SetNumPieces(): numPieces out of range"},
        {3, "MinigameField:47: Debug assertion failed: numPieces % 2 == 0"},
        {12, "MinigameField:49: Debug assertion failed: MINIGAME_TEX_SIZE % ( numPieces * 2 ) == 0"},
        {128, "MinigameField::SetNumPieces(): numPieces out of range"},
        {2, ""},
        {64, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, ThrownMessage([&] { field.SetNumPieces(c.n); })) << c.n;
    EXPECT_EQ("MinigamePiece:12: Debug assertion failed: MinigameField::MINIGAME_TEX_SIZE % numPieces == 0",
              ThrownMessage([] { MinigamePiece(nullptr, "gfx/minigame/picture01.png", 0, 0, 1.0f); }));
}

TEST_F(MinigameFieldTest, ASwapFliesBothStripsAndTheTableChangesOnlyWhenTheyLand)
{
    MakeRow({1, 0, 3, 2});
    ASSERT_EQ((std::vector<int>{1, 0, 3, 2}), Order());
    field.StartSwap(2, 0);
    EXPECT_EQ(MinigameField::SWAPPING, field.GetState());
    EXPECT_EQ(2, field.GetNumFlyingPieces());
    // The left strip flies below the right one, both above the row.
    EXPECT_FLOAT_EQ(2.0f, Strips()[0]->GetZ());
    EXPECT_FLOAT_EQ(3.0f, Strips()[2]->GetZ());
    EXPECT_EQ(nullptr, field.FindPieceAtSlot(0)) << "a flying strip stands in no slot";
    Frame();
    EXPECT_EQ((std::vector<int>{1, 0, 3, 2}), Order());
    ASSERT_TRUE(SettleWithin(100));
    EXPECT_EQ((std::vector<int>{3, 0, 1, 2}), Order());
    EXPECT_TRUE(field.IsIdle());
    for (unsigned slot = 0; slot < 4; ++slot)
    {
        MinigamePiece* strip = field.FindPieceAtSlot(static_cast<int>(slot));
        ASSERT_NE(nullptr, strip) << "slot " << slot;
        EXPECT_EQ(field.GetNumPiece(slot), strip->GetIndex());
        EXPECT_FLOAT_EQ(1.0f, strip->GetZ()) << "back on the row's layer";
    }
}

TEST_F(MinigameFieldTest, ASwapWithItselfOrAnEmptySlotStartsNothing)
{
    MakeRow({1, 0});
    field.StartSwap(1, 1);
    EXPECT_TRUE(field.IsIdle());
    for (MinigamePiece* strip : Strips())
        strip->Kill();
    container.ProcessRemovals();
    field.StartSwap(0, 1);
    EXPECT_TRUE(field.IsIdle());
}

TEST_F(MinigameFieldTest, OnlyTheLastStripInPlaceClosesTheRowOntoTheWholePicture)
{
    MakeRow({1, 0, 3, 2});
    field.StartSwap(0, 1);
    ASSERT_TRUE(SettleWithin(100));
    EXPECT_TRUE(field.IsIdle()) << "two strips still out of place";
    field.StartSwap(2, 3);
    ASSERT_TRUE(FramesWhile(MinigameField::SWAPPING, 100));
    EXPECT_EQ(MinigameField::FLYING_TO_COMPLETE, field.GetState());
    EXPECT_FLOAT_EQ(0.0f, field.GetPieceGap(UNIT));
    EXPECT_EQ(4, field.GetNumFlyingPieces());
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_TRUE(field.IsComplete());
    EXPECT_TRUE(field.IsSolved());
    // Drawn edge to edge on the row's line: the picture whole.
    for (MinigamePiece* strip : Strips())
    {
        EXPECT_FLOAT_EQ(CENTER.x - 192.0f + 128.0f * static_cast<float>(strip->GetIndex()), strip->GetDisplayPos().x);
        EXPECT_NEAR(CENTER.y, strip->GetDisplayPos().y, 0.001f);
    }
}

TEST_F(MinigameFieldTest, StripsAlreadyOnTheClosedRowStillComplete)
{
    struct Case
    {
        const char* name;
        float dist;
        float dispersion;
    } cases[] = {
        // No flight starts at all: every strip stands on its target.
        {"no gap, no offset", 0.0f, 0.0f},
        // Arrival is watched on x only, so a strip that keeps its x snaps onto the row at once.
        {"no gap, offsets", 0.0f, 40.0f},
        {"gaps and offsets", 6.0f, 40.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tune().MinigamePieceDist = c.dist;
        Dispersion() = c.dispersion;
        container.Clear();
        MakeRow({0, 1, 2, 3});
        field.Solve();
        EXPECT_TRUE(SettleWithin(c.dist > 0.0f ? 200 : 1));
        EXPECT_TRUE(field.IsComplete());
        for (MinigamePiece* strip : Strips())
            EXPECT_NEAR(CENTER.y, strip->GetDisplayPos().y, 0.001f);
    }
}

TEST_F(MinigameFieldTest, AHighlightAliveOrJustKilledDoesNotHoldTheClosingFlight)
{
    // The swap lands in the update right after the click that killed the highlight, so
    // the closing flight starts while the dead highlight is still in the container.
    Tune().MinigamePieceSwapTime = STEP / 2.0f;
    MakeRow({1, 0});
    MinigamePiece* kept = Highlight(0);
    field.StartSwap(0, 1);
    Highlight(1)->Kill();
    Frame();
    EXPECT_EQ(MinigameField::FLYING_TO_COMPLETE, field.GetState());
    EXPECT_EQ(2, field.GetNumFlyingPieces()) << "only the field's own strips fly";
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_TRUE(field.IsComplete());
    EXPECT_TRUE(kept->IsIdle());
}

TEST_F(MinigameFieldTest, RelayoutPutsStripsOnTheirSlotsUnderTheNewScaleAndLeavesTheHighlight)
{
    Dispersion() = 128.0f;
    MakeRow({1, 0, 3, 2});
    // A highlight drawn over strip 0 may lie off the row's band by two offsets.
    MinigamePiece* highlight = Highlight(1);
    highlight->SetPos(Vector2(302.0f, CENTER.y + 300.0f));
    const Vector2 half(0.5f, 0.5f);
    EXPECT_NO_THROW(field.Relayout(UNIT, half));
    for (unsigned slot = 0; slot < 4; ++slot)
    {
        MinigamePiece* strip = Strips()[slot];
        EXPECT_FLOAT_EQ(field.GetPosForPiecePos(slot, half).x, strip->GetPos().x) << "slot " << slot;
    }
    EXPECT_FLOAT_EQ(302.0f, highlight->GetPos().x);
    field.Relayout(half, UNIT);
    // While strips fly their targets belong to the old layout.
    field.StartSwap(0, 1);
    Frame();
    const float flying = Strips()[0]->GetPos().x;
    field.Relayout(UNIT, half);
    EXPECT_FLOAT_EQ(flying, Strips()[0]->GetPos().x);
}
} // namespace
