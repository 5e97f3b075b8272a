/*
 * Plays the mouse against the game field screen: hovering, taking a ring, turning it, letting it
 * go, and pressing golden pieces, the pig and buttons. Mouse calls only set the input, and the
 * screen reacts when a frame runs, so the helpers pair each step with a frame. Results are read
 * from the screen's drag state, the shared cursor rotator and the field's cell codes. The fixture
 * first waits for an idle board and picks an inner cell, on which most of the tests act.
 */
#include <algorithm>

#include "GameFieldWndWorld.h"
#include "framework/Application.h"
#include "framework/GameGui.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"
#include "screens/Button.h"

namespace
{
class GameFieldWndInputTest : public GameFieldWndWorld
{
protected:
    void SetUp() override
    {
        GameFieldWndWorld::SetUp();
        ASSERT_TRUE(PlayUntilIdle());
        centre = InnerCell();
        // Without a valid cell the helpers would look up pieces and neighbours off the board.
        ASSERT_NE(INVALID_POINT, centre);
    }

    // Presses on the cell (hovered a frame before).
    void PressOn(const Pointi& cell)
    {
        MouseToPoint(CellPos(cell));
        Frames(1);
        MouseButton(true);
        Frames(1);
    }
    void Release()
    {
        MouseButton(false);
        Frames(1);
    }
    // Presses and releases on the point inside one frame (hovered a frame before); the
    // frame that sees the press. The release comes with the next frame.
    void TapOn(const Vector2& p)
    {
        MouseToPoint(p);
        Frames(1);
        MouseButton(true);
        MouseButton(false);
        Frames(1);
    }
    // Puts a golden piece on the cell in place of its piece; the golden one's id.
    int PlaceGolden(const Pointi& cell)
    {
        // The old piece goes first, so that the cell does not end up with two.
        FishkaAt(cell)->Kill();
        auto* golden = new Fishka(ELEM_GOLDEN, &TheField());
        golden->SetPos(CellPos(cell));
        // The field keeps its own record of each cell beside the piece object, so both have to be
        // changed to golden.
        TheField().SetElem(cell, FieldElem(ELEM_GOLDEN, EXTRA_GOLDEN));
        // Callers keep the id and not the pointer, because the piece may be deleted during a later
        // frame.
        return screen->AddObj(golden);
    }
    // The cast is unchecked, so the id must be a piece's. An id no longer found gives null, which
    // the tests read as a piece that is gone.
    Fishka* ById(int id) { return static_cast<Fishka*>(screen->GetObjContainer().GetEntityByObjId(id)); }
    // The codes of the cell and its ring, in direction order.
    std::vector<int> RingCodes(const Pointi& cell)
    {
        std::vector<int> codes{TheField().GetElem(cell).GetCode()};
        // The cell must be an inner one, so that every neighbour lies on the board. Comparing two
        // such lists shows whether the ring has turned, since a turn moves the codes between
        // places.
        for (const Pointi& d : NEIGHBOURS)
            codes.push_back(TheField().GetElem(cell + d).GetCode());
        return codes;
    }
    // Taken from the game's configuration, so the drags below stay in proportion if the setting
    // changes.
    float Threshold() const { return g_gameLogic->GetConfig().DeltaMouseToStartRotate; }

    Pointi centre = INVALID_POINT;
};

TEST_F(GameFieldWndInputTest, HoverPutsTheRotatorOnTheStandingPieceAndLeavingTheBoardHidesIt)
{
    MouseToPoint(CellPos(centre));
    Frames(1);
    EXPECT_EQ(FishkaAt(centre), screen->GetHoveredFishka());
    EXPECT_TRUE(g_cursorRotator->IsShown());
    EXPECT_EQ(CellPos(centre), g_cursorRotator->GetPos());

    MouseTo(1010.0f, 20.0f);
    Frames(1);
    EXPECT_EQ(nullptr, screen->GetHoveredFishka());
    EXPECT_FALSE(g_cursorRotator->IsShown());
}

TEST_F(GameFieldWndInputTest, HoveredPieceThatWentAwayIsForgottenNotFollowed)
{
    MouseToPoint(CellPos(centre));
    Frames(1);
    ASSERT_NE(nullptr, screen->GetHoveredFishka());
    // A new sublevel deletes every piece, the hovered one too.
    for (Fishka* f : Fishkas())
        f->Kill();
    Frames(1);
    EXPECT_EQ(nullptr, screen->GetHoveredFishka());
    // Goes on well past the deletion, so that a kept pointer to the dead piece would have time to
    // be used.
    EXPECT_NO_THROW(Frames(3 * SECOND));
}

TEST_F(GameFieldWndInputTest, GrabLiftsTheRingAboveEveryOtherPieceKeepingTheirOrder)
{
    PressOn(centre);
    ASSERT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    EXPECT_NE(PlayerRotator::STATE_DETACHED, g_cursorRotator->GetState());
    float centreZ = 0.0f, ringTop = 0.0f;
    for (Fishka* f : Fishkas())
    {
        // A piece more than the small tolerance away from a cell's centre gives INVALID_POINT,
        // which must not reach HexDistance.
        const Pointi c = TheField().GetCellAt(f->GetPos(), 0.1f);
        const bool near = c != INVALID_POINT ? HexDistance(c, centre) <= 1 : false;
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        if (f->IsAttached() || near)
        {
            // Lifted pieces lie in the band from 3 up to 4 and resting ones from 1 up to 2, so
            // even the lowest of the ring is drawn above the highest of the others.
            EXPECT_GE(f->GetZ(), 3.0f);
            EXPECT_LT(f->GetZ(), 4.0f);
            if (f->GetPos() == CellPos(centre))
                centreZ = f->GetZ();
            else
                ringTop = std::max(ringTop, f->GetZ());
        }
        else
        {
            EXPECT_GE(f->GetZ(), 1.0f);
            EXPECT_LT(f->GetZ(), 2.0f);
        }
    }
    // The centre piece comes last within the ring's band, above all its neighbours.
    EXPECT_GT(centreZ, ringTop);
}

TEST_F(GameFieldWndInputTest, MotionBelowTheThresholdTurnsNothingAndBeyondItTurnsOneSector)
{
    const std::vector<int> before = RingCodes(centre);
    PressOn(centre);
    const Vector2 press = CellPos(centre);
    DragBy(Threshold() * 0.5f);
    EXPECT_EQ(PlayerRotator::STATE_READY, g_cursorRotator->GetState());
    // The mouse is put back on the press point after every counted motion.
    EXPECT_NEAR(press.x, GetGameMousePos().x, 1.5f);
    // Motion adds up between frames: 0.5 and 0.6 of the threshold make 1.1, so this step starts
    // the turn though neither would alone.
    DragBy(Threshold() * 0.6f);
    EXPECT_NE(PlayerRotator::STATE_READY, g_cursorRotator->GetState());
    EXPECT_GT(g_cursorRotator->GetTargetAngle(), 0.0f);
    // The turn has to land first, so that the release is judged on a finished sector.
    ASSERT_TRUE(FramesUntil([] { return g_cursorRotator->GetState() != PlayerRotator::STATE_TURNING; }, SECOND));
    Release();
    // The board's contents decide what follows. If the turn happened to make a group it stays, and
    // there is nothing to compare.
    if (screen->GetDragState() == GameFieldWnd::DRAG_ROTATING_BACK)
    {
        ASSERT_TRUE(FramesUntil([this] { return screen->GetDragState() == GameFieldWnd::DRAG_NONE; }, SECOND));
        EXPECT_EQ(before, RingCodes(centre)) << "a turn without a group turns back";
    }
}

TEST_F(GameFieldWndInputTest, ReleaseWithoutATurnGoesBackAndShowsTheCursorAgain)
{
    const std::vector<int> before = RingCodes(centre);
    PressOn(centre);
    Release();
    // With no turn made there is no group to keep, so the ring goes back and the drag ends only
    // some frames later.
    EXPECT_EQ(GameFieldWnd::DRAG_ROTATING_BACK, screen->GetDragState());
    ASSERT_TRUE(FramesUntil([this] { return screen->GetDragState() == GameFieldWnd::DRAG_NONE; }, SECOND));
    EXPECT_EQ(PlayerRotator::STATE_DETACHED, g_cursorRotator->GetState());
    EXPECT_EQ(before, RingCodes(centre));
    EXPECT_TRUE(TheField().IsIdle());
}

TEST_F(GameFieldWndInputTest, ReleaseAfterTheHintedTurnBlowsTheGroup)
{
    const RotationMove move = TheField().FindHint();
    // A board without a possible move would give no centre to press.
    ASSERT_FALSE(move.IsEmpty());
    PressOn(move.GetCentre());
    ASSERT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    ASSERT_TRUE(TurnHeldRing(move.GetSteps()));
    Release();
    // A turn that makes a group is kept, so the drag ends at once and skips ROTATING_BACK.
    EXPECT_EQ(GameFieldWnd::DRAG_NONE, screen->GetDragState());
    ASSERT_TRUE(FramesUntil([this] { return screen->GetWorld().GetStats().GetTargetBlown() > 0; }, 3 * SECOND));
}

TEST_F(GameFieldWndInputTest, PressOnAGoldenPieceBlowsItWithoutTakingTheRing)
{
    const int goldenId = PlaceGolden(centre);
    MouseToPoint(CellPos(centre));
    Frames(1);
    EXPECT_FALSE(g_cursorRotator->IsShown()) << "no ring over a golden piece";
    MouseButton(true);
    Frames(1);
    EXPECT_EQ(GameFieldWnd::DRAG_NONE, screen->GetDragState());
    EXPECT_EQ(PlayerRotator::STATE_DETACHED, g_cursorRotator->GetState());
    const Fishka* still = ById(goldenId);
    // The piece may be gone already or still be blowing, and both mean that the press worked.
    EXPECT_TRUE(!still || still->GetMoveState() == Fishka::BLOWING);
    Release();
    // It flies to the pig and the board refills, as after any blow.
    EXPECT_TRUE(FramesUntil([this] { return screen->GetWorld().AreAllFishkasIdle(); }, 10 * SECOND));
    EXPECT_EQ(nullptr, ById(goldenId));
}

TEST_F(GameFieldWndInputTest, ATapInsideOneFrameCountsAsASlowClick)
{
    const int goldenId = PlaceGolden(centre);
    TapOn(CellPos(centre));
    const Fishka* golden = ById(goldenId);
    EXPECT_TRUE(!golden || golden->GetMoveState() == Fishka::BLOWING) << "the golden piece blows";
    Frames(1);
    // The refill must be over, so that the next tap finds an ordinary piece resting on the cell.
    ASSERT_TRUE(FramesUntil([this] { return screen->GetWorld().AreAllFishkasIdle(); }, 10 * SECOND));

    TapOn(CellPos(centre));
    // Both button events came before this frame, yet it handles only the press. The release is
    // seen a frame later, so a quick tap passes through the same steps as a slow click.
    EXPECT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState()) << "a piece takes its ring";
    Frames(1);
    EXPECT_NE(GameFieldWnd::DRAG_HOLDING, screen->GetDragState()) << "and lets it go";
    ASSERT_TRUE(FramesUntil([this] { return screen->GetDragState() == GameFieldWnd::DRAG_NONE; }, SECOND));

    TapOn(screen->GetHintButton()->GetPos());
    Frames(1);
    EXPECT_NE(nullptr, screen->GetHintDisplayer()) << "the hint button shows a hint";
}

TEST_F(GameFieldWndInputTest, PressOnThePigPokesIt)
{
    const Vector2 pig = screen->GetWorld().GetPiggiePos();
    MouseToPoint(pig + Vector2(0.0f, 10.0f));
    Frames(1);
    MouseButton(true);
    Frames(1);
    EXPECT_EQ(Piggie::STATE_POKE, g_piggie->GetState());
    Release();
}

TEST_F(GameFieldWndInputTest, PressOnAButtonBelongsToTheButtonAlone)
{
    const Vector2 hint = screen->GetHintButton()->GetPos();
    MouseToPoint(hint);
    Frames(1);
    MouseButton(true);
    Frames(1);
    EXPECT_EQ(GameFieldWnd::DRAG_NONE, screen->GetDragState());
    Release();
    // The hint is checked after the release, when the click on the button is complete.
    EXPECT_NE(nullptr, screen->GetHintDisplayer()) << "the hint button shows a hint";
}
} // namespace

namespace
{
TEST_F(GameFieldWndInputTest, LeavingTheScreenMidTurnLetsTheRingGo)
{
    PressOn(centre);
    ASSERT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    // The window goes while the button is still down, so no release will come to end the hold. The
    // checks follow without a frame, which means that closing itself must let the ring go.
    g_gui->PopWindow(WND_GAME_FIELD);
    EXPECT_NE(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    EXPECT_NE(PlayerRotator::STATE_READY, g_cursorRotator->GetState());
}
} // namespace
