// The in-game screen: the level flow of a sublevel from its caption to the hand-over
// to the statistics, with its pop-ups, tutorials, trophies and hints, the buttons, and
// the mouse turning the rings. The in-game world holds the board, its pieces and all
// that moves with them; the screen drives it and asks it.
#pragma once

#include <deque>
#include <memory>
#include <set>

#include "framework/Vector2.h"
#include "framework/Wnd.h"

class Button;
class Fishka;
class HintDisplayer;
class InGameWorld;
class TutorialDisplayer;

class GameFieldWnd : public Wnd
{
public:
    enum LevelState
    {
        STATE_START = 0,
        STATE_LEVEL_BEGIN = 1,
        STATE_PLAYING = 2,
        STATE_NO_MOVES = 3,
        STATE_GOAL_REACHED = 4,
        STATE_LEVEL_COMPLETE = 5,
        STATE_FALLING = 6,
        STATE_BEFORE_BONUS_GAME = 7,
        STATE_BONUS_GAME_INFO = 8,
        STATE_BONUS_GAME = 9,
        STATE_BONUS_GAME_COMPLETE = 10,
        STATE_LEVEL_STATS = 11,
    };

    enum DragState
    {
        DRAG_NONE = 0,
        DRAG_HOLDING = 1,
        DRAG_ROTATING_BACK = 2,
    };

    // Reads "GameFieldWnd" of "gui.cfg"; makes the world on "field.cfg" and the buttons.
    GameFieldWnd();
    ~GameFieldWnd() override;

    // Starts the player's current sublevel on this screen.
    void StartLevel();

    void Update(float dt) override;
    // Hover and turning (design coordinates come from the window pixels).
    bool MouseMove(float x, float y) override;
    // Grab, release, pig poke, golden click; the bonus game's catches.
    bool MouseLButton(bool down) override;
    // Branches on the pop-up that closed above the screen.
    void Show(Wnd* from) override;
    void ResetState() override;
    void OnControlClicked(Obj* o) override;
    // With the objects', every animation the world, the hints and the tutorials may play.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // Tutorials, trophies and hints.
    // Queues the tutorial type; false when it was shown before.
    bool QueueTutorial(int type);
    // The board's tutorial callback.
    static bool OnTutorialEvent(int type, bool appeared);
    void ShowTutorial(int type);
    void HideTutorial();
    // The statistics' trophy callback.
    static void OnTrophy(int type);
    // Queues the trophy for its pop-up unless it was gained before.
    void QueueTrophy(int type);
    bool IsTrophyGained(int type) const;
    // Marks a move that makes a group; byButton costs the hint penalty.
    void ShowHint(bool byButton);
    void HideHint();

    // Debug helpers (play state only).
    void DebugCompleteLevel();
    void DebugAddBlownFishkas(int n);
    void DebugAddCombo(int n);
    void DebugForceExtraElem(int kind);
    // The cursor rotator's angle, a figure on every cell by "FieldDebugMode" (1 column and
    // row, 2 mask, 3 code and kind) and whether all pieces are idle.
    void RenderDebugInfo();

    // What tests and the benchmark look at.
    int GetLevelState() const { return m_levelState; }
    int GetDragState() const { return m_dragState; }
    float GetElapsedTime() const { return m_elapsedTime; }
    InGameWorld& GetWorld() { return *m_world; }
    // The hovered piece, null when none or it has gone.
    Fishka* GetHoveredFishka();
    const std::deque<int>& GetPendingTutorials() const { return m_pendingTutorials; }
    const std::deque<int>& GetPendingTrophies() const { return m_pendingTrophies; }
    int GetCurTutorial() const { return m_curTutorial; }
    TutorialDisplayer* GetTutorialDisplayer() const { return m_tutorialDisplayer; }
    HintDisplayer* GetHintDisplayer() const { return m_hintDisplayer; }
    Button* GetHintButton() const { return m_hintButton; }
    Button* GetMenuButton() const { return m_menuButton; }

private:
    void CreateButtons();
    void ResetLevel();
    void UpdateQueues();
    void UpdateTutorialQueue();
    void UpdateTrophyQueue();
    void UpdateLevelState(float dt);
    void UpdatePlaying(float dt);
    void EnterGoalReached();
    void UpdateGoalReached();
    void FinishBonusGame();
    // Ends a ring still held when play stops, so the turn cannot outlive the sublevel.
    void EndHold();
    void OnFieldClick(bool down);
    void OnFieldPress(const Vector2& m);
    void OnFieldRelease();
    void Hover(const Vector2& m);
    bool ClickBonusFishkas(bool down);
    void SetHoveredFishka(Fishka* f);
    int CurrentMusicTrack() const;

    int m_levelState = STATE_START;
    Button* m_menuButton = nullptr;
    Button* m_hintButton = nullptr;
    std::unique_ptr<InGameWorld> m_world;
    int m_dragState = DRAG_NONE;
    Vector2 m_pressPoint = ZERO_VECTOR;
    // By id: a refill or a blow can delete the hovered piece between two mouse moves.
    int m_hoveredFishkaId = INVALID_ID;
    HintDisplayer* m_hintDisplayer = nullptr;
    TutorialDisplayer* m_tutorialDisplayer = nullptr;
    Vector2 m_tutorialPos;
    float m_hintLifeTime;
    float m_timeoutBeforeBonusGame;
    float m_elapsedTime = 0.0f;
    std::deque<int> m_pendingTutorials;
    int m_curTutorial;
    std::set<int> m_tutorialsToDismiss;
    std::deque<int> m_pendingTrophies;
    float m_fallTimer = 0.0f;
    float m_bonusGameTimer = 0.0f;
};
