// Test and benchmark helper: the loaded game played as a player plays it, by
// the mouse and the keys, at the fixed frame step. Play on the main menu, the
// story read page by page or skipped, each turn the board's own hint (or a turn
// drawn at random among those the board allows) grabbed, dragged round and let
// go, the flying bonus pieces clicked, the statistics closed with Enter, the
// level's idea closed and the minigame's strips swapped into place. Pop-ups that
// come on their own (trophies, tutorials) are waited out. The screens are looked
// up at every call, so the player goes on after the game has been started again.
#pragma once

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "framework/Config.h"
#include "framework/GameGui.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/Field.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/PlayerRotator.h"
#include "gamelogic/RotationMove.h"
#include "screens/Button.h"
#include "screens/GameFieldWnd.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameWnd.h"
#include "screens/StoryWnd.h"
#include "tests/support/GameInput.h"
#include "tests/support/MinigameClicks.h"

class GamePlayer
{
public:
    static constexpr int SECOND = 60; // frames at the fixed step

    static GameFieldWnd* Screen() { return static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD)); }
    static MainMenuWnd* Menu() { return static_cast<MainMenuWnd*>(g_gui->GetWindow(WND_MAIN_MENU)); }
    static MinigameWnd* Minigame() { return static_cast<MinigameWnd*>(g_gui->GetWindow(WND_MINIGAME)); }
    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }
    static int Top() { return g_gui->GetTopWindowId(); }
    static Vector2 GuiPos(const char* section, const char* key)
    {
        return g_gui->GetConfig().GetSection(section).GetVector2(key);
    }

    // Frames until the window is on top and takes input.
    static bool UntilTop(int id, int limit = 10 * SECOND)
    {
        return GameInput::FramesUntil([id] { return Top() == id && g_gui->GetTopWindow()->IsShown(); }, limit);
    }

    // The main menu.

    static bool UntilMenuActive()
    {
        return GameInput::FramesUntil([] { return Menu()->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 10 * SECOND);
    }
    // Play, or Play next: they share one place.
    static void ClickPlay() { GameInput::ClickAt(GuiPos("MainMenu", "BtnStartGamePos")); }
    // Play once the menu takes clicks, then the story (skipped, or read to its end);
    // true once the sublevel's caption shows.
    static bool PressPlay(bool readStory = false)
    {
        if (!UntilMenuActive())
            return false;
        ClickPlay();
        return UntilPlayPastTheStory(readStory);
    }
    // A story on the way, skipped by Escape (its Skip) or read by its Next button page by
    // page, until the level's caption shows.
    static bool UntilPlayPastTheStory(bool readStory = false)
    {
        for (int i = 0; i < 60 * SECOND && Top() != WND_LEVEL_BEGIN; ++i)
        {
            if (Top() == WND_STORY && i % 30 == 0)
                PassStoryPage(readStory);
            GameInput::Frames(1);
        }
        return Top() == WND_LEVEL_BEGIN;
    }
    // Next on a page that stands still (Skip, whatever it shows).
    static void PassStoryPage(bool readStory)
    {
        auto* story = static_cast<StoryWnd*>(g_gui->GetWindow(WND_STORY));
        if (!readStory)
            GameInput::TapKey(HGEK_ESCAPE);
        else if (story->IsShown() && story->GetImagePhase() == StoryWnd::PHASE_SHOWN)
            GameInput::ClickAt(story->GetNextButton()->GetPos());
    }

    // Turns on the board.

    // The injected mouse goes there (the game may have pinned its own pointer elsewhere).
    void MouseToPoint(const Vector2& p)
    {
        m_hand = p;
        GameInput::MouseTo(p.x, p.y);
    }
    // The injected mouse moves on by (dx, 0) in one frame, as a hand would.
    void DragBy(float dx)
    {
        MouseToPoint(m_hand + Vector2(dx, 0.0f));
        GameInput::Frames(1);
    }
    // Turns the held ring by whole sectors (positive clockwise), waiting for each turn.
    bool TurnHeldRing(int steps)
    {
        const float dx = (g_gameLogic->GetConfig().DeltaMouseToStartRotate + 2.0f) * (steps > 0 ? 1.0f : -1.0f);
        for (int i = 0; i < std::abs(steps); ++i)
        {
            DragBy(dx);
            if (!GameInput::FramesUntil([] { return g_cursorRotator->GetState() != PlayerRotator::STATE_TURNING; },
                                        SECOND))
                return false;
        }
        return true;
    }
    // How turns are chosen: the board's hint, or any turn the board allows, drawn by the
    // player's own generator (the game's draws stay as they would be).
    enum MoveRule
    {
        HINT_MOVES,
        RANDOM_MOVES,
    };
    void ChooseMovesBy(MoveRule rule, unsigned seed = 0)
    {
        m_rule = rule;
        m_random.seed(seed);
    }
    // Every turn that makes a group on the board as it stands.
    static std::vector<RotationMove> LegalMoves(Field& field)
    {
        std::vector<RotationMove> moves;
        for (int x = 0; x < field.GetWidth(); ++x)
            for (int y = 0; y < field.GetHeight(); ++y)
                for (int steps : {-1, 1, -2, 2, -3})
                    if (RotationMove move(Pointi(x, y), steps);
                        field.IsValidCell(Pointi(x, y)) && field.CheckMove(move))
                        moves.push_back(move);
        return moves;
    }
    // The next turn by the rule; the empty move when the board allows none.
    RotationMove ChooseMove(Field& field)
    {
        if (m_rule == HINT_MOVES)
            return field.FindHint();
        const std::vector<RotationMove> moves = LegalMoves(field);
        if (moves.empty())
            return RotationMove();
        return moves[m_random() % moves.size()];
    }
    // Plays the board's hint by mouse: hover, press, turn, release; false when there is none.
    bool PlayHintByMouse() { return PlayMoveByMouse(Screen()->GetWorld().GetField().FindHint()); }
    // Plays the move by mouse; false when it is empty or did not go round.
    bool PlayMoveByMouse(RotationMove move)
    {
        Field& field = Screen()->GetWorld().GetField();
        if (move.IsEmpty())
            return false;
        // A hint may turn the ring round a golden piece: the press then blows the piece instead.
        const bool golden = field.GetElem(move.GetCentre()).GetCode() == ELEM_GOLDEN;
        MouseToPoint(field.GetCellPos(move.GetCentre()));
        GameInput::Frames(1);
        GameInput::MouseButton(true);
        GameInput::Frames(1);
        // The shown count may reach the goal meanwhile: the press then finds play over.
        const bool turned = Screen()->GetLevelState() != GameFieldWnd::STATE_PLAYING || golden ||
                            (Screen()->GetDragState() == GameFieldWnd::DRAG_HOLDING && TurnHeldRing(move.GetSteps()));
        GameInput::MouseButton(false);
        GameInput::Frames(1);
        return turned;
    }
    // One turn by the rule, by the mouse, waiting for its group to blow; false when none worked.
    bool PlayTurn()
    {
        if (!PlayMoveByMouse(ChooseMove(Screen()->GetWorld().GetField())))
            return false;
        GameInput::FramesUntil([] { return !Screen()->GetWorld().GetField().IsIdle(); }, SECOND / 2);
        return true;
    }
    static bool GoalReached() { return Screen()->GetLevelState() >= GameFieldWnd::STATE_GOAL_REACHED; }
    // Play runs, every piece stands and the screen takes the mouse.
    static bool ReadyToTurn()
    {
        return Screen()->GetLevelState() == GameFieldWnd::STATE_PLAYING && Screen()->GetWorld().AreAllFishkasIdle() &&
               Top() == WND_GAME_FIELD;
    }
    // Turns until the goal; the number of turns, or -1 when play got stuck.
    int PlayToGoal(int maxTurns)
    {
        for (int turn = 0; turn < maxTurns; ++turn)
        {
            // A big blow launches its pieces one after another: a cascade may take many seconds.
            const bool ready = GameInput::FramesUntil([] { return GoalReached() || ReadyToTurn(); }, 60 * SECOND);
            if (GoalReached())
                return turn;
            if (!ready)
                return Stuck("the board never came to rest for a turn");
            // A pop-up that opens on its own (a trophy) may take the press: wait and try again.
            if (!PlayTurn() && Top() == WND_GAME_FIELD)
                return Stuck("the chosen turn did not go round");
        }
        return Stuck("the goal was not reached");
    }

    // The bonus game and the statistics.

    static bool UntilState(int state, int limit = 30 * SECOND)
    {
        return GameInput::FramesUntil([state] { return Screen()->GetLevelState() == state; }, limit);
    }
    // Clicks good flying bonus pieces until the bonus game is over; the number caught.
    int PlayBonusGame()
    {
        int clicks = 0;
        for (int i = 0; i < 120 * SECOND && Screen()->GetLevelState() == GameFieldWnd::STATE_BONUS_GAME; ++i)
        {
            if (BonusGame1Fishka* target = GoodFlyingBonusFishka())
            {
                MouseToPoint(target->GetPos());
                GameInput::Frames(1);
                GameInput::MouseButton(true);
                GameInput::Frames(1);
                GameInput::MouseButton(false);
                ++clicks;
            }
            GameInput::Frames(1);
        }
        const BonusGame1Field* bonus = Screen()->GetWorld().GetBonusGameField();
        return bonus ? bonus->GetCaught() : clicks;
    }
    static BonusGame1Fishka* GoodFlyingBonusFishka()
    {
        for (Obj* o : Screen()->GetObjContainer())
            if (auto* f = dynamic_cast<BonusGame1Fishka*>(o);
                f && f->IsAlive() && f->IsGood() && f->GetState() == BonusGame1Fishka::STATE_FLYING &&
                g_gameLogic->GetConfig().BonusGame1FieldBounds.Contains(f->GetPos()) && f->GetPos().x > 40.0f &&
                f->GetPos().x < 984.0f && f->GetPos().y > 40.0f && f->GetPos().y < 728.0f)
                return f;
        return nullptr;
    }
    // Ok (Enter) on the statistics until they leave, to the next sublevel or the minigame
    // (the first Ok shows all, the second leaves); true when they left.
    static bool PassStatistics()
    {
        const int sublevel = ThePlayer().GetLevelNumSublevel();
        const auto left = [sublevel] {
            return ThePlayer().GetLevelNumSublevel() != sublevel || ThePlayer().GetLevelMustPlayMinigame();
        };
        for (int i = 0; i < 30 * SECOND && !left(); ++i)
        {
            if (Top() == WND_LEVEL_STATS && g_gui->GetTopWindow()->IsShown() && i % 30 == 0)
                GameInput::TapKey(HGEK_ENTER);
            GameInput::Frames(1);
        }
        return left();
    }

    // A whole sublevel from its caption to the statistics left: turns to the goal, the bonus
    // game by clicks, the statistics; false when a step got stuck.
    bool PlaySublevel()
    {
        m_turns = PlayToGoal(300);
        // The cascade that reached the goal plays on first, and may be a long one.
        if (m_turns < 0 || !UntilState(GameFieldWnd::STATE_BONUS_GAME, 60 * SECOND))
            return false;
        m_caught = PlayBonusGame();
        return UntilState(GameFieldWnd::STATE_LEVEL_STATS) && PassStatistics();
    }
    // Of the last sublevel played.
    int GetTurns() const { return m_turns; }
    // Where play last got stuck, for the failure's message.
    const std::string& GetStuck() const { return m_stuck; }
    int GetCaught() const { return m_caught; }

    // The minigame.

    // The opened minigame until it plays, its idea (when it opens over it) closed by Ok;
    // false when it did not come to play. ideaShown tells whether the idea opened.
    static bool UntilMinigamePlays(bool* ideaShown)
    {
        *ideaShown = false;
        const auto ready = [] {
            return (Top() == WND_IDEA_INFO && !g_gui->IsFading()) ||
                   (Top() == WND_MINIGAME && Minigame()->GetState() == MinigameWnd::STATE_PLAYING);
        };
        if (!GameInput::FramesUntil(ready, 10 * SECOND))
            return false;
        if (Top() == WND_IDEA_INFO)
        {
            *ideaShown = true;
            if (!MinigameClicks::CloseIdeaInfo())
                return false;
        }
        return GameInput::FramesUntil(
            [] { return Top() == WND_MINIGAME && Minigame()->GetState() == MinigameWnd::STATE_PLAYING; }, 10 * SECOND);
    }
    // The strips put in place by clicks, the praise waited out, then Ok: the level completes
    // and the minigame leaves; the number of swaps, or -1 when a step got stuck.
    static int SolveMinigameAndLeave()
    {
        const int level = ThePlayer().GetGlobalNumLevel();
        const int swaps = MinigameClicks(Minigame()).Solve();
        if (swaps < 0 ||
            !GameInput::FramesUntil(
                [] { return Top() == WND_MINIGAME && Minigame()->GetState() == MinigameWnd::STATE_COMPLETE; },
                20 * SECOND))
            return -1;
        GameInput::ClickAt(GuiPos("MinigameWnd", "BtnOkPos"));
        const bool left = GameInput::FramesUntil(
            [level] { return ThePlayer().GetGlobalNumLevel() == level + 1 && Top() != WND_MINIGAME; }, 10 * SECOND);
        return left ? swaps : -1;
    }

private:
    int Stuck(const char* why)
    {
        m_stuck = why;
        return -1;
    }

    MoveRule m_rule = HINT_MOVES;
    std::mt19937 m_random;
    Vector2 m_hand = ZERO_VECTOR;
    std::string m_stuck;
    int m_turns = 0;
    int m_caught = 0;
};
