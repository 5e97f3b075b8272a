/*
 * Checks the short-lived effects drawn around pieces: group outlines, special-piece looks,
 * one-coloured rays and the link between paired pieces. The fixture swaps the colour tables and
 * pair timings for values that can be recognised in a result. The tests then read an effect
 * straight after it is made, or run frames and follow it by id. A second fixture adds two linked
 * pieces on top of the first, so the tuning has to be in place before the pair exists.
 */
#include "InGameFxWorld.h"

#include "base/MathConstants.h"
#include "gamelogic/ExtraFeatureAnimObj.h"
#include "gamelogic/FieldElem.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaGroup.h"
#include "gamelogic/OnecoloredBlowObj.h"
#include "gamelogic/PairedFishkas.h"

#include <cmath>

namespace
{
const bool NO_EDGES[6] = {false, false, false, false, false, false};
const bool TWO_EDGES[6] = {true, false, false, true, false, false};

class PieceEffectsTest : public InGameFxWorld
{
protected:
    void SetUp() override
    {
        InGameFxWorld::SetUp();
        // Entry i is 0xFF000000 + i + 1 (outline) or 0xFF000100 + i + 1 (one-coloured),
        // so a tint names its entry.
        GameLogicConfig& cfg = Tune();
        // Without the clears the new entries would land behind the loaded ones and no longer sit
        // at the index their tint names.
        cfg.FishkaGroupColors.clear();
        cfg.OneColoredAnimColors.clear();
        for (uint32_t i = 0; i < 12; ++i)
        {
            cfg.FishkaGroupColors.push_back(0xFF000000u + i + 1);
            cfg.OneColoredAnimColors.push_back(0xFF000100u + i + 1);
        }
        // Both times end half a 0.01 s frame past a whole count, so rounding cannot shift the
        // frame on which a phase ends: 0.205 runs out on frame 21, 0.105 on frame 11.
        cfg.ExtraPairAppearTime = 0.205f;
        cfg.ExtraPairAppearScale = 2.0f;
        cfg.ExtraPairDisappearTime = 0.105f;
        cfg.ExtraPairDisappearScale = 0.5f;
    }

    Fishka* AddFishka(int code, const Vector2& pos)
    {
        // The second argument is the board; these pieces stand on none, so their position comes
        // from SetPos alone.
        auto* fishka = Add(new Fishka(code, nullptr));
        fishka->SetPos(pos);
        return fishka;
    }
};

TEST_F(PieceEffectsTest, OutlineTakesItsColourEntryAndADepthOfItsOwn)
{
    // Colours count from 1 and table entries from 0: colour 3 takes entry 2, tinted 0xFF000003.
    // The depth is 7 plus a hundredth per colour, so 12 gives 7.12.
    struct Case
    {
        int color;
        float z;
        DWORD tint;
    } cases[] = {{3, 7.03f, 0xFF000003}, {12, 7.12f, 0xFF00000C}, {8, 7.08f, 0xFF000008}};
    for (const Case& c : cases)
    {
        FishkaGroup outline(c.color, TWO_EDGES);
        EXPECT_FLOAT_EQ(outline.GetZ(), c.z);
        EXPECT_EQ(outline.GetColor(), c.tint);
    }
}

// With or without edges an outline lasts one run of its animation.
TEST_F(PieceEffectsTest, OutlineLivesForOneRun)
{
    const int frames = FramesUntilGone(Add(new FishkaGroup(2, NO_EDGES))->GetId());
    EXPECT_GT(frames, 10);
    EXPECT_EQ(FramesUntilGone(Add(new FishkaGroup(2, TWO_EDGES))->GetId()), frames);
}

// The animation index a look should show at each stage of its life, for one kind of piece.
struct LookCase
{
    const char* what;
    int kind;
    int birth;
    int idle;  // after the birth; -1 when the look ends by itself
    int death; // -1 when PlayDeath ends it at once
};

TEST_F(PieceEffectsTest, SpecialPieceLooksChainBirthIdleAndDeath)
{
    const LookCase cases[] = {
        {"bomb", EXTRA_BOMB, 1, 2, 3},
        {"blocked", EXTRA_BLOCKED, 4, 5, 6},
        {"one-coloured", EXTRA_ONECOLORED, 9, 10, 11},
        {"golden", EXTRA_GOLDEN, 8, 8, -1},
        {"plain", EXTRA_NONE, 0, 0, -1},
    };
    for (const LookCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* look = Add(new ExtraFeatureAnimObj(c.kind));
        EXPECT_EQ(look->GetAnimIndex(), c.birth);
        // Long enough for the birth animation to end. The look must still exist here, because its
        // idle loop runs until PlayDeath.
        Frames(200);
        ASSERT_NE(container.GetEntityByObjId(look->GetId()), nullptr);
        EXPECT_EQ(look->GetAnimIndex(), c.idle);
        look->PlayDeath();
        if (c.death == -1)
        {
            // The kill only marks the look, so it can still be read before the next frame.
            EXPECT_TRUE(look->IsKilled());
        }
        else
        {
            EXPECT_EQ(look->GetAnimIndex(), c.death);
            EXPECT_FALSE(look->IsKilled());
            // More than one frame shows that the death animation really plays before the look
            // goes.
            EXPECT_GT(FramesUntilGone(look->GetId()), 1);
        }
        MakeWorld(false);
    }
}

TEST_F(PieceEffectsTest, WhiteLookEndsByItself)
{
    auto* look = Add(new ExtraFeatureAnimObj(EXTRA_WHITE));
    EXPECT_EQ(look->GetAnimIndex(), 7);
    // PlayDeath is not called: the look goes once its only animation has run.
    EXPECT_GT(FramesUntilGone(look->GetId()), 1);
}

// The piece tints its one-coloured look; the idle loop and the death keep that tint.
TEST_F(PieceEffectsTest, OneColouredLookKeepsItsTint)
{
    auto* look = Add(new ExtraFeatureAnimObj(EXTRA_ONECOLORED));
    look->SetAnimColor(0, 0x80336699);
    // Takes the look from its birth (9) into its idle loop (10), so the tint is checked across a
    // change of animation.
    Frames(100);
    ASSERT_EQ(look->GetAnimIndex(), 10);
    EXPECT_EQ(look->GetAnimColor(0), 0x80336699u);
    look->PlayDeath();
    EXPECT_EQ(look->GetAnimColor(0), 0x80336699u);
}

// The ray spans the two pieces where they stood, in the swept piece's colour (the white
// entry for a white piece).
TEST_F(PieceEffectsTest, RaySpansThePiecesInTheSweptColour)
{
    // The angle points from the blown piece to the source: a source 64 above gives -PI/2, one to
    // the left gives PI. Code 5 takes one-coloured entry 4 (0xFF000105); a white piece takes entry
    // 7 whatever its code.
    struct Case
    {
        Vector2 blown;
        Vector2 source;
        bool white;
        float angle;
        DWORD tint;
    } cases[] = {
        {{100.0f, 100.0f}, {228.0f, 100.0f}, false, 0.0f, 0xFF000105},
        {{300.0f, 300.0f}, {300.0f, 236.0f}, false, -PI_F / 2.0f, 0xFF000105},
        {{300.0f, 300.0f}, {236.0f, 300.0f}, true, PI_F, 0xFF000108},
    };
    for (const Case& c : cases)
    {
        Fishka* blown = AddFishka(5, c.blown);
        Fishka* source = AddFishka(5, c.source);
        blown->SetWhite(c.white);
        OnecoloredBlowObj ray(blown, source);
        // The ray is stretched from a length of 64: pieces 128 apart give a scale of 2, pieces 64
        // apart a scale of 1.
        const float length = (c.source - c.blown).Length();
        EXPECT_FLOAT_EQ(ray.GetPos().x, (c.blown.x + c.source.x) / 2.0f);
        EXPECT_FLOAT_EQ(ray.GetPos().y, (c.blown.y + c.source.y) / 2.0f);
        EXPECT_NEAR(ray.GetAngle(), c.angle, 1e-5f);
        EXPECT_FLOAT_EQ(ray.GetScale(), length / 64.0f);
        EXPECT_EQ(ray.GetColor(), c.tint);
        EXPECT_FLOAT_EQ(ray.GetZ(), 16.001f);
        MakeWorld(false);
    }
}

TEST_F(PieceEffectsTest, RayLastsOneRun)
{
    auto* ray = Add(new OnecoloredBlowObj(AddFishka(2, {0, 0}), AddFishka(2, {58, 0})));
    const int id = ray->GetId();
    EXPECT_GT(FramesUntilGone(id), 10);
}

// Two pieces, the second 58 below the first, joined by a link that has just begun to appear.
class PairTest : public PieceEffectsTest
{
protected:
    void SetUp() override
    {
        PieceEffectsTest::SetUp();
        first = AddFishka(1, {200.0f, 200.0f});
        second = AddFishka(2, {200.0f, 258.0f});
        link = InGameScene::AddPair(first, second);
    }

    Fishka* first = nullptr;
    Fishka* second = nullptr;
    // Dangles once the link has been removed, so tests that outlive it keep its id instead.
    PairedFishkas* link = nullptr;
};

// The pieces keep their kinds (a pair is a link, not a kind), and both know the link.
TEST_F(PairTest, LinkHangsFromTheFirstPieceAndBothKnowIt)
{
    EXPECT_EQ(first->GetPairId(), link->GetId());
    EXPECT_EQ(second->GetPairId(), link->GetId());
    EXPECT_EQ(first->GetKind(), EXTRA_NONE);
    EXPECT_FLOAT_EQ(link->GetZ(), 9.0f);
    EXPECT_FLOAT_EQ(link->GetPos().x, 200.0f);
    EXPECT_NEAR(link->GetAngle(), 0.0f, 1e-6f);
    // Angle 0 means the second piece is straight below the first; to the right is a quarter turn
    // negative, to the left a quarter turn positive. No frame runs between the move and the check,
    // so the link must follow at once.
    struct Case
    {
        Vector2 secondPos;
        float angle;
    } cases[] = {{{258.0f, 200.0f}, -PI_F / 2.0f}, {{142.0f, 200.0f}, PI_F / 2.0f}, {{200.0f, 258.0f}, 0.0f}};
    for (const Case& c : cases)
    {
        second->SetPos(c.secondPos);
        EXPECT_NEAR(link->GetAngle(), c.angle, 1e-5f);
    }
    first->SetPos({210.0f, 220.0f});
    EXPECT_FLOAT_EQ(link->GetPos().x, 210.0f);
    EXPECT_FLOAT_EQ(link->GetPos().y, 220.0f);
}

TEST_F(PairTest, LinkFadesInShrinkingToItsSize)
{
    EXPECT_EQ(link->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(link->GetScale(), 2.0f);
    Frames(10);
    // The share of the appear time still left: 10 frames use 0.1 of 0.205. Alpha rises as 1 - f
    // while the scale falls from 2 to 1 as 1 + f, here about 0.49 and 1.51.
    const float f = 0.105f / 0.205f;
    EXPECT_NEAR(link->GetAlpha(), 1.0f - f, 1e-4f);
    EXPECT_NEAR(link->GetScale(), 1.0f + f, 1e-4f);
    // Frame 21 passes 0.205, and the values must stop at exactly 1 instead of overshooting.
    Frames(11);
    EXPECT_EQ(link->GetState(), PairedFishkas::STATE_SHOWN);
    EXPECT_FLOAT_EQ(link->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(link->GetScale(), 1.0f);
}

TEST_F(PairTest, DisappearingLinkLetsGoOfBothPiecesAndFades)
{
    // Past the 21 frames of appearing, so the fade starts from full alpha and size.
    Frames(30);
    link->StartDisappear();
    // The pieces are free as soon as the fade starts, not when it ends.
    EXPECT_EQ(first->GetPairId(), INVALID_ID);
    EXPECT_EQ(second->GetPairId(), INVALID_ID);
    Frames(5);
    // 5 frames leave 0.055 of 0.105. Alpha equals that share, about 0.52, and the scale goes from
    // 1 towards 0.5, here about 0.76.
    const float f = 0.055f / 0.105f;
    EXPECT_NEAR(link->GetAlpha(), f, 1e-4f);
    EXPECT_NEAR(link->GetScale(), 0.5f + 0.5f * f, 1e-4f);
    // The remaining 0.055 takes 5.5 frames, so the link goes on the sixth, 11 frames after the
    // start.
    EXPECT_EQ(FramesUntilGone(link->GetId()), 6);
}

// A level reset kills the pieces without blowing them: the link goes with them at once,
// and never reads a dead piece.
TEST_F(PairTest, LinkGoesWithItsPiecesOnALevelReset)
{
    const int linkId = link->GetId();
    Frames(30);
    first->Kill();
    second->Kill();
    // Takes both pieces out before the link updates again, so its next update finds neither of
    // them.
    container.ProcessRemovals();
    Frame();
    EXPECT_EQ(container.GetEntityByObjId(linkId), nullptr);
    EXPECT_EQ(CountAdded(), 0);
}

TEST_F(PairTest, LinkGoesWhenOnePieceIsLost)
{
    const int linkId = link->GetId();
    second->Kill();
    // Removal is left to the frames this time, so the link gets a second one to notice the loss.
    Frame();
    Frame();
    EXPECT_EQ(container.GetEntityByObjId(linkId), nullptr);
    // The surviving piece must not keep the id of a link that is gone.
    EXPECT_EQ(first->GetPairId(), INVALID_ID);
}
} // namespace
