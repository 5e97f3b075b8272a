/*
 * Plays the in-game screen from the start of a level to pin down how its tutorial cards, hints and
 * trophy announcements queue, show and go away. The fixture brings the screen to the playing state
 * first, so a test begins with the introduction card and its free hint already up and hides them
 * when they would get in the way. Requests go in by direct calls or mouse clicks, and frames are
 * then stepped so that the screen's update acts on them. Checks made without a frame in between
 * test the call itself.
 */
#include <set>

#include "GameFieldWndWorld.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/HintDisplayer.h"
#include "screens/TutorialDisplayer.h"

namespace
{
class GameFieldWndTutorialsTest : public GameFieldWndWorld
{
protected:
    void SetUp() override
    {
        GameFieldWndWorld::SetUp();
        // The cards and the hint come up in play, so the tests wait for that state and give it one
        // more frame to show them.
        ASSERT_TRUE(UntilState(GameFieldWnd::STATE_PLAYING));
        Frames(1);
    }
    void ClickHintButton()
    {
        const Vector2 p = screen->GetHintButton()->GetPos();
        // The click runs three frames (move, press, release), so callers can check its effect
        // straight away.
        ClickAt(p.x, p.y);
    }
    const GameLogicConfig& Cfg() { return g_gameLogic->GetConfig(); }
};

TEST_F(GameFieldWndTutorialsTest, FirstSublevelShowsItsIntroductionOnceWithAFreeHint)
{
    EXPECT_EQ(TUTORIAL_INTRO_1, screen->GetCurTutorial());
    EXPECT_NE(nullptr, screen->GetTutorialDisplayer());
    EXPECT_TRUE(ThePlayer().IsTutorialShown(TUTORIAL_INTRO_1));
    EXPECT_NE(nullptr, screen->GetHintDisplayer());
    EXPECT_EQ(0, screen->GetWorld().GetStats().GetTargetScore()) << "the introduction's hint costs nothing";
    EXPECT_FALSE(screen->QueueTutorial(TUTORIAL_INTRO_1));
    EXPECT_TRUE(screen->GetPendingTutorials().empty());
}

TEST_F(GameFieldWndTutorialsTest, ASecondTutorialCutsTheFirstShortAndFollowsIt)
{
    ASSERT_TRUE(screen->QueueTutorial(TUTORIAL_BOMB));
    // Half the show time after the fade-in, the first is fading out; then the second shows.
    const int halfShow = static_cast<int>((Cfg().TutorialFadeInTime + Cfg().TutorialLifeTime * 0.5f) * SECOND) + 2;
    // The cast drops part of a frame, and the two extra frames carry the count past the halfway
    // point.
    Frames(halfShow);
    ASSERT_NE(nullptr, screen->GetTutorialDisplayer());
    EXPECT_EQ(PopupImageDisplayer::FADING_OUT, screen->GetTutorialDisplayer()->GetState());
    EXPECT_TRUE(FramesUntil([this] { return screen->GetCurTutorial() == TUTORIAL_BOMB; },
                            static_cast<int>(Cfg().TutorialFadeOutTime * SECOND) + 3));
}

TEST_F(GameFieldWndTutorialsTest, TutorialFadesWhenAPieceOfItsKindGoesAndNotForAnotherKind)
{
    // With the fade-in over, a later change to fading out can come only from the event or from the
    // card's own time running out, which is still far off.
    Frames(static_cast<int>(Cfg().TutorialFadeInTime * SECOND) + 2);
    GameFieldWnd::OnTutorialEvent(TUTORIAL_BOMB, false);
    Frames(2);
    ASSERT_NE(nullptr, screen->GetTutorialDisplayer());
    EXPECT_NE(PopupImageDisplayer::FADING_OUT, screen->GetTutorialDisplayer()->GetState());
    GameFieldWnd::OnTutorialEvent(TUTORIAL_INTRO_1, false);
    Frames(2);
    ASSERT_NE(nullptr, screen->GetTutorialDisplayer());
    EXPECT_EQ(PopupImageDisplayer::FADING_OUT, screen->GetTutorialDisplayer()->GetState());
}

TEST_F(GameFieldWndTutorialsTest, TutorialWhoseTurnComesAfterPlayIsDroppedUnshown)
{
    // The shown card is removed first so that the queued one gets its turn on the next frame.
    // Queueing is still accepted after the level completes; the drop happens in the update and
    // leaves the card unmarked as shown.
    screen->HideTutorial();
    screen->DebugCompleteLevel();
    Frames(1);
    ASSERT_TRUE(screen->QueueTutorial(TUTORIAL_WHITE));
    Frames(1);
    EXPECT_TRUE(screen->GetPendingTutorials().empty());
    EXPECT_EQ(nullptr, screen->GetTutorialDisplayer());
    EXPECT_FALSE(ThePlayer().IsTutorialShown(TUTORIAL_WHITE));
}

TEST_F(GameFieldWndTutorialsTest, HintButtonCostsOnlyWhenItShowsAHint)
{
    // The introduction's hint would make the click free, so it goes first. Fifty pieces at 100
    // points then give the 5000 from which the penalty is taken.
    screen->HideHint();
    for (int i = 0; i < 50; ++i)
        screen->GetWorld().GetStats().AddBlownFishka(100);
    ClickHintButton();
    ASSERT_NE(nullptr, screen->GetHintDisplayer());
    const int afterOne = screen->GetWorld().GetStats().GetTargetScore();
    EXPECT_EQ(5000 - Cfg().HintPenaltyScore, afterOne);
    ClickHintButton();
    EXPECT_EQ(afterOne, screen->GetWorld().GetStats().GetTargetScore()) << "a second press while a hint shows is free";
}

TEST_F(GameFieldWndTutorialsTest, HintPointsAtTheHintedRingAndGoesAfterItsLife)
{
    screen->HideHint();
    screen->ShowHint(false);
    HintDisplayer* hint = screen->GetHintDisplayer();
    ASSERT_NE(nullptr, hint);
    // The field is asked again for its hint, so this relies on an unchanged board giving the same
    // move.
    EXPECT_EQ(CellPos(TheField().FindHint().GetCentre()), hint->GetPos());
    EXPECT_TRUE(FramesUntil([this] { return screen->GetHintDisplayer() == nullptr; }, 10 * SECOND));
}

TEST_F(GameFieldWndTutorialsTest, TheHintArrowStartsFromThePieceTheMoveBringsIn)
{
    // In radians, for the directions 0 to 5.
    const float angles[6] = {2.0943952f, 3.1415927f, 4.1887903f, 5.2359877f, 6.2831855f, 7.3303833f};
    // Each direction adds 60 degrees, starting from 120, and the angle is not wrapped: direction 4
    // is 360 and direction 5 is 420, not 60.
    for (int direction = 0; direction < 6; ++direction)
        EXPECT_FLOAT_EQ(angles[direction], HintDisplayer(1.0f, 0, direction).GetAngle()) << direction;
    // On boards of all kinds, the hinted move's own direction.
    std::set<int> seen;
    for (int board = 0; board < 12; ++board)
    {
        screen->HideHint();
        TheField().FillRandomNoGroups();
        screen->ShowHint(false);
        const int direction = TheField().FindHint().GetPieceDir();
        ASSERT_NE(nullptr, screen->GetHintDisplayer());
        EXPECT_FLOAT_EQ(angles[direction], screen->GetHintDisplayer()->GetAngle()) << "board " << board;
        seen.insert(direction);
    }
    // Guards against the loop passing on boards that all hint the same way; the fixture's fixed
    // seed keeps the boards the same on each run.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(GameFieldWndTutorialsTest, HintStepsAreShownWithinThreeEitherWay)
{
    struct Case
    {
        int steps;
        int shown;
    };
    // Six steps make a full turn, so 4 becomes 4 - 6 = -2 and -10 becomes -10 + 12 = 2. Exactly
    // three keeps its sign, as both ways are equally short.
    const Case cases[] = {{0, 0}, {3, 3}, {-3, -3}, {4, -2}, {-4, 2}, {5, -1}, {-5, 1}, {9, 3}, {-10, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, HintDisplayer::WrapSteps(c.steps)) << c.steps;
}

TEST_F(GameFieldWndTutorialsTest, TrophyRaisedTwiceIsAnnouncedOnce)
{
    GameFieldWnd::OnTrophy(TROPHY_GROUP_6);
    GameFieldWnd::OnTrophy(TROPHY_GROUP_6);
    Frames(1);
    EXPECT_EQ(WND_GOT_TROPHY, g_gui->GetTopWindowId());
    EXPECT_TRUE(ThePlayer().IsTrophyGained(TROPHY_GROUP_6));
    // A key sends the announcement away sooner.
    FramesUntil([] { return g_gui->GetTopWindow()->IsShown(); }, 5 * SECOND);
    EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
    Frames(1);
    EngineTesting::Key(HGEK_ENTER, false);
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_GAME_FIELD; }, 20 * SECOND));
    // A duplicate announcement would get the chance to open in these frames.
    Frames(2);
    EXPECT_EQ(WND_GAME_FIELD, g_gui->GetTopWindowId());
    EXPECT_TRUE(screen->GetPendingTrophies().empty());
    GameFieldWnd::OnTrophy(TROPHY_GROUP_6);
    EXPECT_TRUE(screen->GetPendingTrophies().empty()) << "a trophy gained before is not queued";
}
} // namespace
