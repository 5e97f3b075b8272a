// Every in-game effect and display draws where it stands; one frame of them all is kept
// in the build folder's screenshots for a look.

#include "InGameFxWorld.h"
#include "tests/support/Screenshot.h"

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
#include "gamelogic/Piggie.h"
#include "gamelogic/ScoreDisplayer.h"
#include "gamelogic/TextDisplayer.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// InkAround compares only the low 24 bits with this, so the alpha byte of a pixel never decides
// whether it counts as drawn.
const DWORD BACKGROUND = 0xFF203040;

// DrawFrame renders the container once over BACKGROUND, and InkAround then reads that frame back
// and counts what differs. Time has to be moved on with Frame or Frames before drawing, because
// rendering does not update the objects.
class InGameDrawTest : public InGameFxWorld
{
protected:
    // Draws the container into a fresh frame.
    void DrawFrame()
    {
        ASSERT_TRUE(Hge()->Gfx_BeginScene());
        Hge()->Gfx_Clear(BACKGROUND);
        container.Render();
        Hge()->Gfx_EndScene();
    }

    // Pixels of the last frame in the box around the point that differ from the background.
    static int InkAround(const Vector2& p, int radius)
    {
        int width = 0;
        int height = 0;
        const std::vector<DWORD> frame = EngineTesting::ReadFrame(&width, &height);
        int ink = 0;
        // The box is half open and clipped to the frame, so a point near the edge simply has fewer
        // pixels to count. Around (300, 200) with radius 40 it takes x from 260 to 339 and y from
        // 160 to 239, which is 6400 pixels.
        for (int y = std::max(0, int(p.y) - radius); y < std::min(height, int(p.y) + radius); ++y)
            for (int x = std::max(0, int(p.x) - radius); x < std::min(width, int(p.x) + radius); ++x)
                ink += (frame[size_t(y) * width + x] & 0xFFFFFF) != (BACKGROUND & 0xFFFFFF);
        return ink;
    }

    Fishka* AddFishka(int code, const Vector2& pos)
    {
        auto* fishka = Add(new Fishka(code, nullptr));
        fishka->SetPos(pos);
        return fishka;
    }
};

const bool ALL_EDGES[6] = {true, true, true, true, true, true};

struct DrawCase
{
    const char* what;
    // The place given to make and then to SetPos. Of the makers only the "best combo" one uses its
    // argument; the others rely on SetPos.
    Vector2 pos;
    Vector2 inkAt; // where the drawing shows
    std::function<Obj*(const Vector2&)> make;
};

TEST_F(InGameDrawTest, EachEffectDrawsWhereItStands)
{
    // Half of this is taken off the score text's point, which puts its box around (470, 310)
    // instead of (500, 310), since the digits are looked for to the left of the object's position.
    const Vector2 left(60.0f, 0.0f);
    const DrawCase cases[] = {
        {"score text",
         {500, 300},
         Vector2(500, 310) - left * 0.5f,
         [](const Vector2&) {
             auto* d = new ScoreDisplayer();
             d->SetScore(123456);
             return d;
         }},
        {"level text",
         {500, 300},
         Vector2(480, 310),
         [](const Vector2&) {
             auto* d = new TextDisplayer();
             d->SetText("3-2");
             return d;
         }},
        {"score banner",
         {300, 200},
         {300, 200},
         [](const Vector2&) {
             auto* b = new GroupScoreObj(450, GroupScoreObj::KIND_SCORE);
             b->SetAlpha(1.0f);
             return b;
         }},
        {"combo number",
         {300, 200},
         {300, 200},
         [](const Vector2&) {
             auto* b = new GroupScoreObj(3, GroupScoreObj::KIND_COMBO_NUMBER);
             b->SetAlpha(1.0f);
             return b;
         }},
        {"best combo", {300, 200}, {300, 200}, [](const Vector2& p) { return new MaxComboObj(9, p); }},
        {"outline", {300, 300}, {300, 300}, [](const Vector2&) { return new FishkaGroup(2, ALL_EDGES); }},
        {"bomb", {300, 300}, {300, 300}, [](const Vector2&) { return new ExtraFeatureAnimObj(EXTRA_BOMB); }},
        {"pig", {850, 560}, {850, 560}, [](const Vector2&) { return new Piggie(nullptr); }},
    };
    for (const DrawCase& c : cases)
    {
        Obj* obj = c.make(c.pos);
        obj->SetPos(c.pos);
        Add(obj);
        // Past the first frames, which fade some looks in from nothing.
        Frames(10);
        DrawFrame();
        // More than 20 of up to 6400 pixels is a low bar on purpose: it tells a drawing from
        // nothing without fixing its looks.
        EXPECT_GT(InkAround(c.inkAt, 40), 20) << c.what;
        // A spot far from all the cases has to stay bare, so a drawing that floods the screen
        // fails even though its own box has ink.
        EXPECT_EQ(InkAround(Vector2(40, 740), 30), 0) << c.what;
        // Starts the next case in a fresh world, so that ink from this object cannot pass for the
        // next one's.
        MakeWorld(false);
    }
}

TEST_F(InGameDrawTest, RayAndPairLinkSpanTheirPieces)
{
    Fishka* a = AddFishka(3, {300, 300});
    Fishka* b = AddFishka(3, {500, 300});
    Add(new OnecoloredBlowObj(a, b));
    Fishka* c = AddFishka(4, {700, 300});
    Fishka* d = AddFishka(4, {700, 358});
    InGameScene::AddPair(c, d);
    Frames(30);
    a->Kill();
    b->Kill();
    // One frame passes after both end pieces are killed, and the ray still has to show in it.
    Frame();
    DrawFrame();
    // Both points lie between the pieces: (400, 300) is halfway from x 300 to x 500, and (700,
    // 330) is about halfway from y 300 to y 358. With radius 10 the boxes hold 400 pixels each and
    // stay well away from the piece centres.
    EXPECT_GT(InkAround({400, 300}, 10), 20);
    EXPECT_GT(InkAround({700, 330}, 10), 20);
}

TEST_F(InGameDrawTest, AllTogetherForALook)
{
    auto* back = Add(new Piggie(nullptr));
    back->SetPos({860, 560});
    // The second pig takes the first one in its constructor, so the back one must be made first;
    // both then stand on the same point.
    auto* front = Add(new Piggie(back));
    front->SetPos({860, 560});
    auto* score = Add(new ScoreDisplayer());
    score->SetPos({980, 40});
    score->SetScore(48250);
    auto* stripe = Add(new NumBlownFishkasDisplayer(Hge(), "gfx/hud/star_stripe.png", {300, 40}, {1000, 120}));
    stripe->SetPos({700, 100});
    stripe->SetMax(40);
    stripe->SetValue(40);
    const int codes[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
    {
        const Vector2 p(200.0f + 58.0f * i, 400.0f);
        AddFishka(codes[i], p);
        auto* outline = Add(new FishkaGroup(codes[i], ALL_EDGES));
        outline->SetPos(p);
    }
    const int kinds[] = {EXTRA_BOMB, EXTRA_BLOCKED, EXTRA_ONECOLORED, EXTRA_GOLDEN};
    for (int i = 0; i < 4; ++i)
    {
        // Pieces and kinds are matched by index: the first three get codes 2, 3 and 4, and the
        // last is the golden element that goes with EXTRA_GOLDEN.
        Fishka* f = AddFishka(i == 3 ? ELEM_GOLDEN : 2 + i, Vector2(200.0f + 58.0f * i, 500.0f));
        f->SetKind(kinds[i]);
    }
    InGameScene::AddPair(AddFishka(5, {500, 500}), AddFishka(6, {500, 558}));
    Add(new OnecoloredBlowObj(AddFishka(1, {200, 650}), AddFishka(1, {400, 650})));
    scene->AddGroupScoreBanner(&container, 450, GroupScoreObj::KIND_SCORE, {300, 300});
    scene->AddGroupScoreBanner(&container, 3, GroupScoreObj::KIND_COMBO_NUMBER, {380, 330});
    scene->AddBigScoreBanner(&container, 25000, 1.0f);
    Frames(20);
    DrawFrame();
    SaveScreenshot("ingame-effects");
    // Only the pigs' spot is checked, with more than 500 of up to 14400 pixels; the rest of the
    // scene is there for the saved picture.
    EXPECT_GT(InkAround({860, 560}, 60), 500);
}
} // namespace
