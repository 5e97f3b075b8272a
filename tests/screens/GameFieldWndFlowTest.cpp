/*
 * Plays the game field screen frame by frame and checks the order of its level states and of the
 * windows on top of it. The first tests follow a sublevel's opening and the game menu. The later
 * ones start from an idle board, count the goal as reached through debug calls and follow the way
 * through the bonus game to the next sublevel. Time passes only as frames are run, so waits are
 * frame limits, and a state or window is seen only if it is there between two frames.
 */
#include "GameFieldWndWorld.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/PairedFishkas.h"
#include "gamelogic/ParabolicMover.h"

namespace
{
using GameFieldWndFlowTest = GameFieldWndWorld;

TEST_F(GameFieldWndFlowTest, StartShowsCaptionThenReadyThenPlay)
{
    EXPECT_EQ(GameFieldWnd::STATE_START, screen->GetLevelState());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_LEVEL_BEGIN; }, 5 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
    // The caption and the ready popup follow each other within one level state, so only the top
    // window tells them apart.
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_READY_GO; }, 5 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_PLAYING));
    // The popups before play must not count towards the level's time.
    EXPECT_EQ(0.0f, screen->GetElapsedTime());
    ASSERT_TRUE(PlayUntilIdle());
    Draw(true);
    Frames(1);
    SaveScreenshot("gamefield_rest");
}

TEST_F(GameFieldWndFlowTest, TheGameMenuSilencesATickingBombUntilItCloses)
{
    ASSERT_TRUE(PlayUntilIdle());
    SoundsServer* sounds = g_app->GetSoundsServer();
    // The number returned for the name is what the playing checks use. The check after
    // BeginBombSound shows that it is the same sound the field plays.
    const int bomb = sounds->LoadSound("bomb.ogg");
    TheField().BeginBombSound();
    ASSERT_TRUE(sounds->IsSoundPlaying(bomb));
    // Escape, as the menu button's key.
    EngineTesting::Key(HGEK_ESCAPE, true, HGEK_ESCAPE);
    Frames(1);
    EngineTesting::Key(HGEK_ESCAPE, false);
    ASSERT_EQ(WND_GAME_MENU, g_gui->GetTopWindowId());
    EXPECT_FALSE(sounds->IsSoundPlaying(bomb));
    // Enter is sent only once the menu reports itself shown, not merely on top.
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindow()->IsShown(); }, SECOND));
    EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
    Frames(1);
    EngineTesting::Key(HGEK_ENTER, false);
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_GAME_FIELD; }, SECOND));
    EXPECT_TRUE(sounds->IsSoundPlaying(bomb));
    TheField().ResetBombSound();
}
} // namespace

namespace
{
class GameFieldWndLevelTest : public GameFieldWndWorld
{
protected:
    void SetUp() override
    {
        GameFieldWndWorld::SetUp();
        ASSERT_TRUE(PlayUntilIdle());
    }

    // Counts the sublevel's goal as blown, each piece bringing score.
    void AddGoal(int score = 10)
    {
        // One call for each piece, so the goal adds MaxNumBlownFishkas times score: a goal of 30
        // pieces at 10 gives 300 points, the lower bound the score checks use.
        for (int i = 0; i < ThePlayer().GetCurLevelProps().MaxNumBlownFishkas; ++i)
            screen->DebugAddBlownFishkas(score);
    }

    // Runs frames until the next sublevel starts, noting every new level state and top window.
    void RecordUntilNextSublevel(std::vector<int>& states, std::vector<int>& windows)
    {
        const int sublevel = ThePlayer().GetLevelNumSublevel();
        // Running out of time returns without a failure. The caller finds out by comparing the
        // lists, which then lack their last entries.
        for (int i = 0; i < 60 * SECOND; ++i)
        {
            // Only changes are stored, so a state that lasts many frames gives one entry. The
            // lists are filled before the exit test, which makes the new sublevel's LEVEL_BEGIN
            // the last one.
            if (states.empty() || states.back() != screen->GetLevelState())
                states.push_back(screen->GetLevelState());
            if (windows.empty() || windows.back() != g_gui->GetTopWindowId())
                windows.push_back(g_gui->GetTopWindowId());
            // The number alone is not enough: the new sublevel passes through STATE_START first,
            // and the caption window belongs to LEVEL_BEGIN.
            if (ThePlayer().GetLevelNumSublevel() != sublevel &&
                screen->GetLevelState() == GameFieldWnd::STATE_LEVEL_BEGIN)
                return;
            // Ok on the statistics, now and then: the first shows all, the second leaves.
            if (g_gui->GetTopWindowId() == WND_LEVEL_STATS && i % 30 == 0)
            {
                // Press and release lie a frame apart so that the screen sees both. With a try at
                // every thirtieth pass, the statistics get time to react between two presses.
                EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
                Frames(1);
                EngineTesting::Key(HGEK_ENTER, false);
            }
            Frames(1);
        }
    }

    template <class Type> int CountAlive()
    {
        int n = 0;
        // Objects already killed may still be in the container, so they are left out. The cast
        // also counts classes derived from Type.
        for (Obj* o : screen->GetObjContainer())
            n += o->IsAlive() && dynamic_cast<Type*>(o) ? 1 : 0;
        return n;
    }
};

TEST_F(GameFieldWndLevelTest, GoalRunsThePopupsAndStatesInOrderToTheNextSublevel)
{
    AddGoal();
    std::vector<int> states, windows;
    RecordUntilNextSublevel(states, windows);
    using S = GameFieldWnd;
    const std::vector<int> expectedStates = {
        S::STATE_PLAYING,           S::STATE_GOAL_REACHED,    S::STATE_LEVEL_COMPLETE, S::STATE_FALLING,
        S::STATE_BEFORE_BONUS_GAME, S::STATE_BONUS_GAME_INFO, S::STATE_BONUS_GAME,     S::STATE_BONUS_GAME_COMPLETE,
        S::STATE_LEVEL_STATS,       S::STATE_START,           S::STATE_LEVEL_BEGIN};
    // Two entries fewer than the states, because neighbouring states can share a window: PLAYING
    // and GOAL_REACHED both show the field, as do FALLING and BEFORE_BONUS_GAME.
    const std::vector<int> expectedWindows = {WND_GAME_FIELD,       WND_LEVEL_COMPLETE, WND_GAME_FIELD,
                                              WND_BONUS_GAME1_INFO, WND_GAME_FIELD,     WND_BONUS_GAME1_COMPLETE,
                                              WND_LEVEL_STATS,      WND_GAME_FIELD,     WND_LEVEL_BEGIN};
    EXPECT_EQ(expectedStates, states);
    EXPECT_EQ(expectedWindows, windows);
    EXPECT_EQ(2, ThePlayer().GetLevelNumSublevel());
    // The goal's points, and whatever the unplayed bonus game added.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas);
}

TEST_F(GameFieldWndLevelTest, GoalReachedWhileARingIsHeldEndsTheHoldAndTheSublevelGoesOn)
{
    const Pointi centre = InnerCell();
    MouseToPoint(CellPos(centre));
    Frames(1);
    MouseButton(true);
    Frames(1);
    ASSERT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    AddGoal();
    // The button stays down: the release would be swallowed outside play.
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_LEVEL_COMPLETE, 5 * SECOND));
    // No release was sent, so it is the level's end that must have dropped the ring.
    EXPECT_NE(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    EXPECT_EQ(PlayerRotator::STATE_DETACHED, g_cursorRotator->GetState());
    MouseButton(false);
    // The late release must not hold up the sublevel either.
    EXPECT_TRUE(UntilState(GameFieldWnd::STATE_BEFORE_BONUS_GAME, 10 * SECOND));
}

TEST_F(GameFieldWndLevelTest, GoalReachedAsATurnLandsWaitsForItsBlowBeforeThePiecesDrop)
{
    ASSERT_TRUE(PlayUntilIdle());
    screen->HideTutorial();
    // The turn lands and makes a group: the board blows it a moment later.
    ASSERT_TRUE(PlayHintByMouse());
    ASSERT_TRUE(TheField().IsIdle());
    screen->DebugCompleteLevel();
    Frames(1);
    // The goal already counts as reached, but the finished turn still has a group to blow, so
    // LEVEL_COMPLETE has to wait.
    EXPECT_EQ(GameFieldWnd::STATE_GOAL_REACHED, screen->GetLevelState()) << "the group has not blown yet";
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_LEVEL_COMPLETE, 20 * SECOND));
    FieldGroups groups;
    // Idle alone would not do: the board is also idle between a landed turn and its blow, as
    // checked above. No group may be left either.
    TheField().FindGroups(groups);
    EXPECT_TRUE(TheField().IsIdle());
    EXPECT_TRUE(groups.empty()) << "the pieces drop from a board at rest";
    EXPECT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 20 * SECOND));
}

TEST_F(GameFieldWndLevelTest, StoredSublevelScoreHoldsPointsStillCountingUp)
{
    AddGoal();
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 20 * SECOND));
    // Nobody plays the bonus game here, so it has to run to its own end, hence the long limit.
    ASSERT_TRUE(FramesUntil([this] { return screen->GetWorld().GetBonusGameField()->IsFinished(); }, 120 * SECOND));
    // Points earned in the last moment: the shown score cannot catch up before the end.
    screen->GetWorld().GetStats().AddBlownFishka(5000);
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME_COMPLETE, 5 * SECOND));
    // The goal's points, and whatever the unplayed bonus game added.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas);
    // The late points must be in the stored score in full: with a goal of 30 pieces that is at
    // least 300 + 5000 = 5300. Storing the shown score, still counting up, would fall short.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas + 5000);
}

TEST_F(GameFieldWndLevelTest, ANewSublevelTakesPairLinksAndFlightsWithThePieces)
{
    InGameScene::AddPair(FishkaAt(Pointi(4, 0)), FishkaAt(Pointi(5, 0)));
    ASSERT_TRUE(PlayHintByMouse());
    ASSERT_TRUE(FramesUntil([this] { return CountAlive<ParabolicMover>() > 0; }, 3 * SECOND));
    // The link must have outlived the blow, or the zero count after the restart would prove
    // nothing.
    ASSERT_GT(CountAlive<PairedFishkas>(), 0);

    screen->StartLevel();
    Frames(1);
    EXPECT_EQ(0, CountAlive<ParabolicMover>());
    EXPECT_EQ(0, CountAlive<PairedFishkas>());
    // A link or flight left behind would go on using deleted pieces, and these frames give it time
    // to do so.
    EXPECT_NO_THROW(Frames(3 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
}
} // namespace
