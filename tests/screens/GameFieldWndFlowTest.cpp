/*
 * Plays the level screen through its states with simulated mouse, keys and debug calls, running
 * frames and checking the state, the top window, the music and the stored results. The first tests
 * start from the shared fixture as it stands, at the opening of a sublevel; the later ones use a
 * fixture that first plays on until the board is idle. An input or debug call is usually followed
 * by a frame before its effect is checked. Waits are bounded in frames, SECOND being a count of
 * them and STEP the time of one. For whole sublevels, a recorder notes the visible facts frame by
 * frame, and small helpers reduce that list to changes or to the first or last frame of a state.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFieldWndWorld.h"
#include "framework/MusicServer.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/InGameScene.h"
#include "gamelogic/PairedFishkas.h"
#include "gamelogic/ParabolicMover.h"
#include "screens/Button.h"
#include "screens/GameMenuWnd.h"

namespace
{
using GameFieldWndFlowTest = GameFieldWndWorld;

// The ready window replaces the caption without a change of state, so STATE_LEVEL_BEGIN is checked
// under both. Code that needs to tell them apart has to ask for the top window.
TEST_F(GameFieldWndFlowTest, StartShowsCaptionThenReadyThenPlay)
{
    EXPECT_EQ(GameFieldWnd::STATE_START, screen->GetLevelState());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_LEVEL_BEGIN; }, 5 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_READY_GO; }, 5 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_PLAYING));
    // The clock counts play alone: the frames spent on the caption and the ready window have added
    // nothing when play begins.
    EXPECT_EQ(0.0f, screen->GetElapsedTime());
    ASSERT_TRUE(PlayUntilIdle());
    Draw(true);
    Frames(1);
    SaveScreenshot("gamefield_rest");
}

// The sound is started on the field directly, so no bomb piece is needed. The menu has to silence
// it without ending it: once the menu closes, the same sound plays again with no second call to
// begin it.
TEST_F(GameFieldWndFlowTest, TheGameMenuSilencesATickingBombUntilItCloses)
{
    ASSERT_TRUE(PlayUntilIdle());
    SoundsServer* sounds = g_app->GetSoundsServer();
    // Gives the number to ask about. The check after BeginBombSound proves that it is the sound
    // the field plays, without which the silence under the menu would prove nothing.
    const int bomb = sounds->LoadSound("bomb.ogg");
    TheField().BeginBombSound();
    ASSERT_TRUE(sounds->IsSoundPlaying(bomb));
    // Escape, as the menu button's key.
    EngineTesting::Key(HGEK_ESCAPE, true, HGEK_ESCAPE);
    // A frame runs between key down and key up, so that the game sees the key held before it is
    // let go.
    Frames(1);
    EngineTesting::Key(HGEK_ESCAPE, false);
    ASSERT_EQ(WND_GAME_MENU, g_gui->GetTopWindowId());
    EXPECT_FALSE(sounds->IsSoundPlaying(bomb));
    // The menu is the top window before it counts as shown, so Enter waits for the second
    // condition as well.
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindow()->IsShown(); }, SECOND));
    EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
    Frames(1);
    EngineTesting::Key(HGEK_ENTER, false);
    ASSERT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_GAME_FIELD; }, SECOND));
    EXPECT_TRUE(sounds->IsSoundPlaying(bomb));
    // Ends the ticking that this test began by hand.
    TheField().ResetBombSound();
}

TEST_F(GameFieldWndFlowTest, AFreshPushPutsTheMouseWhereItStarts)
{
    Frames(1); // the push's own placing of the mouse comes through first
    MouseTo(100.0f, 100.0f);
    Frames(1);
    // Shows that the mouse really left its starting place; otherwise the last two checks could
    // pass without the push moving it.
    ASSERT_NEAR(100.0f, GetGameMousePos().x, 1.0f);
    ASSERT_EQ(WND_GAME_FIELD, Top());
    g_gui->PopWindow(WND_GAME_FIELD);
    g_gui->PushWindow(WND_GAME_FIELD, false, false);
    // No frame runs after the push, so the new position must hold as soon as PushWindow returns.
    EXPECT_NEAR(844.0f, GetGameMousePos().x, 1.0f);
    EXPECT_NEAR(479.0f, GetGameMousePos().y, 1.0f);
}

TEST_F(GameFieldWndFlowTest, TheGameMenusWayToTheMainMenuFadesTheMusicOutWithThePicture)
{
    MusicServer* music = g_app->GetMusicServer();
    ASSERT_TRUE(PlayUntilIdle());
    ASSERT_TRUE(FramesUntil([music] { return music->GetState() == MusicServer::STATE_PLAYING; }, 2 * SECOND));
    TapKey(HGEK_ESCAPE);
    ASSERT_TRUE(UntilTop(WND_GAME_MENU, SECOND));
    ClickAt(static_cast<GameMenuWnd*>(g_gui->GetWindow(WND_GAME_MENU))->GetMainMenuButton()->GetPos());
    // Set once a single frame shows both the picture and the music fading, and kept from then on.
    // Seeing the two fades in different frames would not be enough.
    bool fading = false;
    // Leaves when the main menu is on top or the frames run out; the assertion after the loop
    // tells the two apart.
    for (int i = 0; i < 5 * SECOND && Top() != WND_MAIN_MENU; ++i)
    {
        fading = fading || (g_gui->IsFading() && music->GetState() == MusicServer::STATE_FADING_OUT);
        Frames(1);
    }
    EXPECT_TRUE(fading) << "the level's track fades out as the screen goes black";
    ASSERT_EQ(WND_MAIN_MENU, Top());
    EXPECT_EQ(MUSIC_MAIN_MENU, music->GetCurrentType());
}
} // namespace

namespace
{
// Starts its tests in play with an idle board, so that a goal, a turn or a blocked board acts on a
// settled field. The recording helpers serve the tests that follow a sublevel from its goal to the
// next start.
class GameFieldWndLevelTest : public GameFieldWndWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the screen that PlayUntilIdle runs. A
        // failed assertion here keeps the test body from running.
        GameFieldWndWorld::SetUp();
        ASSERT_TRUE(PlayUntilIdle());
    }

    // Counts the sublevel's goal as blown, each piece bringing score.
    void AddGoal(int score = 10)
    {
        // Adds the full goal on top of whatever is already blown, so the goal is met from any
        // starting count. With the default score, a goal of 30 pieces would bring 30 * 10 = 300
        // points, which is the lower bound the score checks use.
        for (int i = 0; i < ThePlayer().GetCurLevelProps().MaxNumBlownFishkas; ++i)
            screen->DebugAddBlownFishkas(score);
    }

    // What a player sees and hears of one frame of the flow.
    struct FlowFrame
    {
        // RecordUntilNextSublevel fills the fields by position, so a new field needs its value at
        // the same place in that list.
        int state;
        int top;
        // Held as a string, so that tracks are compared by their text and not by the address of a
        // constant.
        std::string music;
        MusicServer::State musicState;
        // Stays the same while one track plays on, so a change gives away a restart even when the
        // track's name is the same.
        HCHANNEL musicChannel;
        bool menuButton; // takes clicks
        bool hintButton;
        bool ring; // the cursor ring shows
        Vector2 mouse;
    };

    // Runs frames until the next sublevel starts, noting each of them.
    void RecordUntilNextSublevel(std::vector<FlowFrame>& frames)
    {
        const int sublevel = ThePlayer().GetLevelNumSublevel();
        const MusicServer* music = g_app->GetMusicServer();
        // Running out of frames is not reported here; the caller finds it by the states absent
        // from the record.
        for (int i = 0; i < 60 * SECOND; ++i)
        {
            // Noted before the end is tested, so the frame that ends the recording is in the list
            // too. That is why STATE_LEVEL_BEGIN closes the expected sequence.
            frames.push_back({screen->GetLevelState(), g_gui->GetTopWindowId(), music->GetCurrentType(),
                              music->GetState(), music->GetChannel(), screen->GetMenuButton()->IsEnabled(),
                              screen->GetHintButton()->IsEnabled(), g_cursorRotator->IsShown(), GetGameMousePos()});
            // The number alone is not enough: the new sublevel passes through STATE_START before
            // its caption, and the recording has to cover that.
            if (ThePlayer().GetLevelNumSublevel() != sublevel &&
                screen->GetLevelState() == GameFieldWnd::STATE_LEVEL_BEGIN)
                return;
            // Ok on the statistics, now and then: the first shows all, the second leaves.
            if (g_gui->GetTopWindowId() == WND_LEVEL_STATS && i % 30 == 0)
            {
                EngineTesting::Key(HGEK_ENTER, true, HGEK_ENTER);
                // This frame is run but not noted, so a pass that presses Enter moves two frames
                // on for one entry. The list therefore can't be used to count time.
                Frames(1);
                EngineTesting::Key(HGEK_ENTER, false);
            }
            Frames(1);
        }
    }
    // Every new value of what the frames show, in order.
    template <class Value> static std::vector<Value> Changes(const std::vector<FlowFrame>& frames, Value FlowFrame::*of)
    {
        // Neighbouring equal values collapse, but a value that comes back counts again: A, A, B, A
        // gives A, B, A. This is how the game field appears between the popups.
        std::vector<Value> changes;
        for (const FlowFrame& f : frames)
            if (changes.empty() || changes.back() != f.*of)
                changes.push_back(f.*of);
        return changes;
    }
    // The first and the last frame in the state; null when the flow never came to it.
    static const FlowFrame* FirstIn(const std::vector<FlowFrame>& frames, int state)
    {
        // The result points into the list and holds only as long as the list is not changed.
        const auto it =
            std::find_if(frames.begin(), frames.end(), [state](const FlowFrame& f) { return f.state == state; });
        return it != frames.end() ? &*it : nullptr;
    }
    static const FlowFrame* LastIn(const std::vector<FlowFrame>& frames, int state)
    {
        // Searches from the end, so for a state entered more than once this is the last frame of
        // the last visit.
        const auto it =
            std::find_if(frames.rbegin(), frames.rend(), [state](const FlowFrame& f) { return f.state == state; });
        return it != frames.rend() ? &*it : nullptr;
    }

    // Every piece blocked: no ring can turn, so no move is left on the board.
    void BlockEveryPiece()
    {
        // The piece keeps its code and gets EXTRA_BLOCKED in place of any extra it had. Cells
        // outside the board's shape are skipped. The screen notices the lack of moves in a later
        // frame, not here.
        for (int x = 0; x < TheField().GetWidth(); ++x)
            for (int y = 0; y < TheField().GetHeight(); ++y)
                if (const Pointi c(x, y); TheField().IsValidCell(c))
                    TheField().SetElem(c, FieldElem(TheField().GetElem(c).GetCode(), EXTRA_BLOCKED));
    }

    // Counts derived types as well. Objects that are no longer alive are left out, since the
    // container may still hold them.
    template <class Type> int CountAlive()
    {
        int n = 0;
        for (Obj* o : screen->GetObjContainer())
            n += o->IsAlive() && dynamic_cast<Type*>(o) ? 1 : 0;
        return n;
    }
};

TEST_F(GameFieldWndLevelTest, GoalRunsThePopupsAndStatesInOrderToTheNextSublevel)
{
    AddGoal();
    std::vector<FlowFrame> frames;
    RecordUntilNextSublevel(frames);
    const std::vector<int> states = Changes(frames, &FlowFrame::state);
    const std::vector<int> windows = Changes(frames, &FlowFrame::top);
    using S = GameFieldWnd;
    // The states and the windows are collapsed separately, so the lists don't match entry for
    // entry: eleven states run under nine windows, as several states share the game field.
    const std::vector<int> expectedStates = {
        S::STATE_PLAYING,           S::STATE_GOAL_REACHED,    S::STATE_LEVEL_COMPLETE, S::STATE_FALLING,
        S::STATE_BEFORE_BONUS_GAME, S::STATE_BONUS_GAME_INFO, S::STATE_BONUS_GAME,     S::STATE_BONUS_GAME_COMPLETE,
        S::STATE_LEVEL_STATS,       S::STATE_START,           S::STATE_LEVEL_BEGIN};
    const std::vector<int> expectedWindows = {WND_GAME_FIELD,       WND_LEVEL_COMPLETE, WND_GAME_FIELD,
                                              WND_BONUS_GAME1_INFO, WND_GAME_FIELD,     WND_BONUS_GAME1_COMPLETE,
                                              WND_LEVEL_STATS,      WND_GAME_FIELD,     WND_LEVEL_BEGIN};
    EXPECT_EQ(expectedStates, states);
    EXPECT_EQ(expectedWindows, windows);
    EXPECT_EQ(2, ThePlayer().GetLevelNumSublevel());
    // The goal's points, and whatever the unplayed bonus game added.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas);
}

// The ring shows over the hovered piece when the goal is reached.
TEST_F(GameFieldWndLevelTest, EachStretchOfTheSublevelEndsWithItsMusicAndButtons)
{
    const Pointi centre = InnerCell();
    MouseToPoint(CellPos(centre));
    Frames(1);
    // The ring must show beforehand, or its absence after the goal would prove nothing.
    ASSERT_TRUE(g_cursorRotator->IsShown());
    AddGoal();
    std::vector<FlowFrame> frames;
    RecordUntilNextSublevel(frames);
    using S = GameFieldWnd;
    // Describes the last frame of a state, because music and buttons may still change after the
    // state is entered. STATE_BEFORE_BONUS_GAME, for one, ends with the level's music and live
    // buttons, while STATE_BONUS_GAME_INFO ends with the bonus music and both buttons off.
    struct Stretch
    {
        int state;
        const char* music; // what plays as it ends
        bool buttons;      // the menu and the hint buttons take clicks
    } stretches[] = {
        {S::STATE_PLAYING, MUSIC_MAIN_GAME, true},           {S::STATE_GOAL_REACHED, MUSIC_MAIN_GAME, true},
        {S::STATE_LEVEL_COMPLETE, MUSIC_MAIN_GAME, true},    {S::STATE_FALLING, MUSIC_MAIN_GAME, true},
        {S::STATE_BEFORE_BONUS_GAME, MUSIC_MAIN_GAME, true}, {S::STATE_BONUS_GAME_INFO, MUSIC_BONUS_GAME, false},
        {S::STATE_BONUS_GAME, MUSIC_BONUS_GAME, false},      {S::STATE_BONUS_GAME_COMPLETE, MUSIC_MAIN_GAME, false},
        {S::STATE_LEVEL_STATS, MUSIC_MAIN_GAME, false},      {S::STATE_LEVEL_BEGIN, MUSIC_MAIN_GAME, true},
    };
    for (const Stretch& s : stretches)
    {
        const FlowFrame* last = LastIn(frames, s.state);
        ASSERT_NE(nullptr, last) << "state " << s.state;
        EXPECT_EQ(s.music, last->music) << "state " << s.state;
        EXPECT_EQ(s.buttons, last->menuButton) << "state " << s.state;
        EXPECT_EQ(s.buttons, last->hintButton) << "state " << s.state;
    }
    EXPECT_TRUE(LastIn(frames, S::STATE_PLAYING)->ring);
    EXPECT_FALSE(FirstIn(frames, S::STATE_LEVEL_COMPLETE)->ring) << "the ring goes with the goal";

    // The statistics leave through black while the level's track plays on, not faded out and started again.
    const FlowFrame* stats = FirstIn(frames, S::STATE_LEVEL_STATS);
    // Walks the list by pointer up to one past its last frame, which works because a vector keeps
    // its elements side by side. The loop above has already shown that the statistics state was
    // reached.
    for (const FlowFrame* f = stats; f != &frames.back() + 1; ++f)
    {
        EXPECT_NE(MusicServer::STATE_FADING_OUT, f->musicState) << "frame " << f - &frames.front();
        // A track cut off and begun again without a fade would pass the check before this one; the
        // unchanged channel rules that out.
        EXPECT_EQ(stats->musicChannel, f->musicChannel) << "frame " << f - &frames.front();
    }
    // The next sublevel takes the mouse off the board, to where it starts.
    const Vector2 start = FirstIn(frames, S::STATE_START)->mouse;
    EXPECT_NEAR(844.0f, start.x, 1.0f);
    EXPECT_NEAR(479.0f, start.y, 1.0f);
}

// The three lengths are chosen for the record: the second run is shorter than the first and must
// replace it, the third is longer than the second and must leave it alone.
TEST_F(GameFieldWndLevelTest, EverySublevelStoresTheTimeItWasPlayedAndTheShortestIsTheRecord)
{
    // The goal shows the frame it is added, so play ends then.
    Tune().AddScoreTime = 1e-6f;
    // Begins afresh because the set-up has already spent some time in play, which the count of
    // frames below would miss.
    screen->StartLevel();
    // Negative means no record yet, so the first time is taken as it is.
    int record = -1;
    for (int frames : {200, 80, 140})
    {
        SCOPED_TRACE(testing::Message() << "sublevel " << ThePlayer().GetLevelNumSublevel());
        ASSERT_TRUE(UntilState(GameFieldWnd::STATE_PLAYING));
        int played = 0; // frames that start in play
        for (int i = 0; i < frames; ++i, ++played)
            Frames(1);
        AddGoal();
        // The goal may need further frames to end play, and these count as played too. The limit
        // keeps a goal that never shows from hanging the test.
        for (; screen->GetLevelState() == GameFieldWnd::STATE_PLAYING && played < 10 * SECOND; ++played)
            Frames(1);
        ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME_COMPLETE, 90 * SECOND));
        // The stored time is in whole seconds, rounded to the nearest and not cut off.
        const int time = static_cast<int>(std::lround(played * STEP));
        record = record < 0 ? time : std::min(record, time);
        EXPECT_EQ(time, ThePlayer().GetLastSublevelTime());
        EXPECT_EQ(record, ThePlayer().GetMinSublevelTime());
        if (!ThePlayer().IsLastSublevel())
        {
            // Leads on to the next sublevel, whose start the next pass waits for; after the last
            // one there is none to wait for.
            ASSERT_TRUE(PassStatistics());
        }
    }
}

// A board without moves, as a player finds it the frame the last move went.
TEST_F(GameFieldWndLevelTest, NoMovesEndPlayUnlessTheGoalShowsInTheSameFrame)
{
    // With so short a count-up the goal shows within the one frame run below, the same frame in
    // which the board is found to have no moves.
    Tune().AddScoreTime = 1e-6f;
    struct Case
    {
        const char* what;
        bool goal;
        int state;
        int combo;
    } cases[] = {
        {"the goal shows", true, GameFieldWnd::STATE_GOAL_REACHED, 2},
        {"the goal is still ahead", false, GameFieldWnd::STATE_NO_MOVES, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        screen->StartLevel();
        ASSERT_TRUE(PlayUntilIdle());
        // A combo of 2 tells the two endings apart: reaching the goal keeps it, running out of
        // moves resets it to 0.
        screen->DebugAddCombo(2);
        BlockEveryPiece();
        if (c.goal)
            AddGoal();
        Frames(1);
        EXPECT_EQ(c.state, screen->GetLevelState());
        // Compares two truths, so the window must be up in the one case and must be absent in the
        // other.
        EXPECT_EQ(c.state == GameFieldWnd::STATE_NO_MOVES, g_gui->GetTopWindowId() == WND_NO_MOVES);
        EXPECT_EQ(c.combo, screen->GetWorld().GetStats().GetCombo());
    }
}

TEST_F(GameFieldWndLevelTest, ANoMovesRefillKeepsScoreGoalAndTime)
{
    // Five pieces of 100 points make the 500 points and 5 blown pieces that must still be there
    // after the refill.
    for (int i = 0; i < 5; ++i)
        screen->DebugAddBlownFishkas(100);
    const float played = screen->GetElapsedTime();
    BlockEveryPiece();
    Frames(1);
    ASSERT_EQ(GameFieldWnd::STATE_NO_MOVES, screen->GetLevelState());
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_PLAYING, 20 * SECOND));
    const FieldStats& stats = screen->GetWorld().GetStats();
    EXPECT_EQ(500, stats.GetTargetScore());
    EXPECT_EQ(5, stats.GetTargetBlown());
    // The frame that found no move was the last one of play before the refill.
    EXPECT_NEAR(played + STEP, screen->GetElapsedTime(), 1e-4f) << "the refill is no play";
    EXPECT_TRUE(PlayUntilIdle()) << "play goes on on the new board";
}

TEST_F(GameFieldWndLevelTest, APressCatchesABonusPieceAndAReleaseNever)
{
    AddGoal();
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 20 * SECOND));
    const BonusGame1Field* bonus = screen->GetWorld().GetBonusGameField();
    BonusGame1Fishka* target = nullptr;
    // Each call looks for a piece anew and stores it in target, so the second wait does not rely
    // on a piece that may have left since the first.
    const auto untilTarget = [&target] { return (target = GoodFlyingBonusFishka()) != nullptr; };
    // Held down off the bonus game's field, where a press catches nothing, and let go over a piece.
    MouseToPoint(Vector2(20.0f, 20.0f));
    Frames(1);
    MouseButton(true);
    Frames(1);
    ASSERT_TRUE(FramesUntil(untilTarget, 20 * SECOND));
    // The place is read right before the button event with no frame between, as the piece is in
    // flight and would move on.
    MouseToPoint(target->GetPos());
    MouseButton(false);
    Frames(1);
    EXPECT_EQ(0, bonus->GetCaught()) << "a release";
    ASSERT_TRUE(FramesUntil(untilTarget, 20 * SECOND));
    MouseToPoint(target->GetPos());
    MouseButton(true);
    Frames(1);
    EXPECT_EQ(1, bonus->GetCaught()) << "a press";
    MouseButton(false);
    Frames(1);
}

TEST_F(GameFieldWndLevelTest, GoalReachedWhileARingIsHeldEndsTheHoldAndTheSublevelGoesOn)
{
    const Pointi centre = InnerCell();
    MouseToPoint(CellPos(centre));
    Frames(1);
    MouseButton(true);
    Frames(1);
    // Confirms that the press took hold of the ring, so that what follows tests the end of a hold.
    ASSERT_EQ(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    AddGoal();
    // The button stays down: the release would be swallowed outside play.
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_LEVEL_COMPLETE, 5 * SECOND));
    // The button is still down here, so it is the goal that ended the hold, not a release.
    EXPECT_NE(GameFieldWnd::DRAG_HOLDING, screen->GetDragState());
    EXPECT_EQ(PlayerRotator::STATE_DETACHED, g_cursorRotator->GetState());
    MouseButton(false);
    EXPECT_TRUE(UntilState(GameFieldWnd::STATE_BEFORE_BONUS_GAME, 10 * SECOND));
}

TEST_F(GameFieldWndLevelTest, GoalReachedAsATurnLandsWaitsForItsBlowBeforeThePiecesDrop)
{
    ASSERT_TRUE(PlayUntilIdle());
    screen->HideTutorial();
    // The turn lands and makes a group: the board blows it a moment later.
    ASSERT_TRUE(PlayHintByMouse());
    // Idle does not mean that no group stands: the turn has landed, but its group is still to
    // blow. The goal is set in exactly this gap.
    ASSERT_TRUE(TheField().IsIdle());
    screen->DebugCompleteLevel();
    Frames(1);
    EXPECT_EQ(GameFieldWnd::STATE_GOAL_REACHED, screen->GetLevelState()) << "the group has not blown yet";
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_LEVEL_COMPLETE, 20 * SECOND));
    // Asks the board for groups as well as for rest, because idleness alone was already true
    // before the blow.
    FieldGroups groups;
    TheField().FindGroups(groups);
    EXPECT_TRUE(TheField().IsIdle());
    EXPECT_TRUE(groups.empty()) << "the pieces drop from a board at rest";
    EXPECT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 20 * SECOND));
}

TEST_F(GameFieldWndLevelTest, StoredSublevelScoreHoldsPointsStillCountingUp)
{
    AddGoal();
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 20 * SECOND));
    // Nobody plays the bonus game here, so the wait is long enough for it to run out by itself.
    ASSERT_TRUE(FramesUntil([this] { return screen->GetWorld().GetBonusGameField()->IsFinished(); }, 120 * SECOND));
    // Points earned in the last moment: the shown score cannot catch up before the end.
    screen->GetWorld().GetStats().AddBlownFishka(5000);
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME_COMPLETE, 5 * SECOND));
    // The goal's points, and whatever the unplayed bonus game added.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas);
    // Stricter than the check before it. If this one alone fails, the goal's points were stored
    // and the late 5000 were lost.
    EXPECT_GE(ThePlayer().GetLastSublevelScore(), 10 * ThePlayer().GetCurLevelProps().MaxNumBlownFishkas + 5000);
}

TEST_F(GameFieldWndLevelTest, ANewSublevelTakesPairLinksAndFlightsWithThePieces)
{
    InGameScene::AddPair(FishkaAt(Pointi(4, 0)), FishkaAt(Pointi(5, 0)));
    ASSERT_TRUE(PlayHintByMouse());
    ASSERT_TRUE(FramesUntil([this] { return CountAlive<ParabolicMover>() > 0; }, 3 * SECOND));
    // Links and flights must both exist before the restart, or finding none afterwards would say
    // nothing.
    ASSERT_GT(CountAlive<PairedFishkas>(), 0);

    screen->StartLevel();
    // One frame is all the old links and flights are given to go after the restart.
    Frames(1);
    EXPECT_EQ(0, CountAlive<ParabolicMover>());
    EXPECT_EQ(0, CountAlive<PairedFishkas>());
    // Runs well past the restart, so that anything still holding on to a removed piece has time to
    // show itself.
    EXPECT_NO_THROW(Frames(3 * SECOND));
    EXPECT_EQ(GameFieldWnd::STATE_LEVEL_BEGIN, screen->GetLevelState());
}
} // namespace
