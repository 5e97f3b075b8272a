/*
 * Calls the in-game scene's methods and checks their effect on the shared container and on the
 * displays and pig published through globals. Tests that need those displays first rebuild the
 * world with the panel, since the fixture's set-up makes one without it. Results are read by
 * counting live objects of a class or by comparing object counts with those taken before. Kills
 * and finished flights show up in the container only after a frame has run its removals, so such
 * checks come after Frame or Frames.
 */
#include "InGameFxWorld.h"

#include "gamelogic/BigScoreObj.h"
#include "gamelogic/ExtraFeatureAnimObj.h"
#include "gamelogic/FieldElem.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaGroup.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/MaxComboObj.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/OnecoloredBlowObj.h"
#include "gamelogic/PairedFishkas.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/ScoreDisplayer.h"

namespace
{
class InGameSceneTest : public InGameFxWorld
{
protected:
    Fishka* AddFishka(int code, const Vector2& pos)
    {
        auto* fishka = Add(new Fishka(code, nullptr));
        fishka->SetPos(pos);
        return fishka;
    }
};

TEST_F(InGameSceneTest, ScoresGoToThePublishedDisplays)
{
    MakeWorld(true);
    g_maxComboDisplayer->SetPos(Vector2(700.0f, 120.0f));
    // The value shown below, 17.5, lies inside this maximum.
    g_numBlownFishkasDisplayer->SetMax(40);

    scene->ShowScore(12345, 17.5f);
    EXPECT_EQ(g_scoreDisplayer->GetScore(), 12345);
    EXPECT_FLOAT_EQ(g_numBlownFishkasDisplayer->GetValue(), 17.5f);

    // A combo of 0 makes no popup, while 6 makes exactly one and also sets the display.
    scene->ShowMaxCombo(&container, 0);
    EXPECT_EQ(CountAlive<MaxComboObj>(), 0);
    scene->ShowMaxCombo(&container, 6);
    EXPECT_EQ(g_maxComboDisplayer->GetScore(), 6);
    // This has to stop the test on a wrong count, because with no popup the loop below would
    // compare nothing and still pass.
    ASSERT_EQ(CountAlive<MaxComboObj>(), 1);
    for (const Obj* obj : container)
        if (dynamic_cast<const MaxComboObj*>(obj))
        {
            EXPECT_FLOAT_EQ(obj->GetPos().x, g_maxComboDisplayer->GetTextCentre().x);
            EXPECT_FLOAT_EQ(obj->GetPos().y, g_maxComboDisplayer->GetTextCentre().y);
        }
}

// Without the screen's displays the scores go nowhere, and nothing fails.
TEST_F(InGameSceneTest, MissingDisplaysAreSkipped)
{
    scene->ShowScore(10, 1.0f);
    scene->ShowMaxCombo(&container, 3);
    // Here it is the container that is null; the banner is then not made at all.
    scene->AddGroupScoreBanner(nullptr, 5, GroupScoreObj::KIND_SCORE, ZERO_VECTOR);
    EXPECT_EQ(CountAdded(), 0);
}

TEST_F(InGameSceneTest, FlightsTellThePigAndEndInTheBasket)
{
    MakeWorld(true);
    Fishka* fishka = AddFishka(3, {100.0f, 100.0f});
    // Telling the pig is a call of its own: the arrival count is already 1 before StartFlight
    // launches the piece.
    scene->OnFlightStarted();
    EXPECT_EQ(g_piggie->GetArrivalCount(), 1);
    ASSERT_TRUE(scene->StartFlight(fishka, Tune().FlyingFishkaTargetPos, 0.3f));
    EXPECT_EQ(CountAlive<ParabolicMover>(), 1);
    // The flight takes 0.3 s, which is 30 frames of 0.01 s; the 31st leaves one to spare for
    // rounding.
    Frames(31);
    EXPECT_EQ(CountAlive<Fishka>(), 0);
    EXPECT_EQ(CountAlive<ParabolicMover>(), 0);
}

// What a level leaves behind goes with its pieces; the displays, the pig and the pig's
// flashes stay.
TEST_F(InGameSceneTest, LevelResetKillsFlightsLinksBannersAndEffects)
{
    MakeWorld(true);
    // Counted before the level's pieces are added, so the equal count at the end shows that
    // nothing else was left behind.
    const int panel = container.GetObjCount();
    Fishka* a = AddFishka(1, {100.0f, 100.0f});
    Fishka* b = AddFishka(1, {100.0f, 158.0f});
    Fishka* c = AddFishka(2, {158.0f, 100.0f});
    InGameScene::AddPair(a, b);
    // Half a second is 50 frames and only 3 are run, so the piece is still in the air when the
    // level is reset.
    scene->StartFlight(c, Tune().FlyingFishkaTargetPos, 0.5f);
    const bool open[6] = {true, true, true, true, true, true};
    scene->AddGroupOutline(a, 1, open);
    scene->AddExtraAnim(b, EXTRA_BOMB);
    scene->AddOnecoloredBlow(a, b);
    scene->AddGroupScoreBanner(&container, 90, GroupScoreObj::KIND_SCORE, {10, 10});
    scene->AddBigScoreBanner(&container, 5000, 1.0f);
    container.AddObj(new MaxComboObj(4, ZERO_VECTOR));
    Frames(3);

    for (Obj* obj : container)
        if (dynamic_cast<Fishka*>(obj))
            obj->Kill();
    // Called after the pieces have been killed by hand; the frames that follow then take the dead
    // objects out of the container.
    InGameScene::KillLevelEffects(container);
    Frames(2);
    EXPECT_EQ(CountAlive<Piggie>(), 2);
    EXPECT_NE(container.GetEntityByObjId(g_scoreDisplayer->GetId()), nullptr);
    EXPECT_EQ(container.GetObjCount(), panel);
}

// The scene's extra-piece look sits on its piece and dies through its death row.
TEST_F(InGameSceneTest, ExtraLookFollowsItsPieceAndDiesThroughItsDeath)
{
    Fishka* fishka = AddFishka(4, {300.0f, 300.0f});
    fishka->SetKind(EXTRA_BLOCKED);
    // The look is made by SetKind itself, as the test adds none.
    ASSERT_EQ(CountAlive<ExtraFeatureAnimObj>(), 1);
    ExtraFeatureAnimObj* look = nullptr;
    for (Obj* obj : container)
        if (auto* l = dynamic_cast<ExtraFeatureAnimObj*>(obj))
            look = l;
    fishka->SetPos({320.0f, 310.0f});
    // No frame runs between moving the piece and this check, so the look must follow at once, from
    // x 300 to 320.
    EXPECT_FLOAT_EQ(look->GetPos().x, 320.0f);
    scene->PlayExtraAnimDeath(look);
    EXPECT_EQ(look->GetAnimIndex(), 6);
    // More than one frame means the death row is really played, and the -1 for a look that never
    // goes fails too. The id is read before the frames run, so the pointer is not used once the
    // look is gone.
    EXPECT_GT(FramesUntilGone(look->GetId()), 1);
}
} // namespace
