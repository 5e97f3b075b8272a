// The in-game screen: the board with its pieces, rotators, pig and displays, the
// mouse turning of rings, and the level flow of a sublevel from its caption to the
// hand-over to the statistics, with tutorials, trophies and hints on the way.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/Pointi.h"
#include "framework/Vector2.h"
#include "framework/Wnd.h"
#include "gamelogic/FieldHost.h"

class BonusGame1Field;
class Button;
class Field;
class FieldConfig;
class FieldStats;
class Fishka;
class HintDisplayer;
class InGameScene;
class StaticSpriteObj;
class TextDisplayer;
class TutorialDisplayer;

class GameFieldWnd : public Wnd, private FieldHost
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

    // Reads "GameFieldWnd" of "gui.cfg" and "field.cfg"; makes the board, rotators, pig and displays.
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

    // True when the board is idle and every piece stands (cached while nothing moves).
    bool AreAllFishkasIdle();
    bool NoFishkasLeft();
    void StartFinalBleskAll();
    void DropAllFishkas();
    void StartBleskWave();
    // The standing piece under p (highest z, then the oldest), or null.
    Fishka* FindFishkaAt(const Vector2& p);
    // Lifts the ring around the cell above every other piece.
    void ReorderZAroundCell(const Pointi& cell);

    // Debug helpers (play state only).
    void DebugCompleteLevel();
    void DebugAddBlownFishkas(int n);
    void DebugAddCombo(int n);
    void DebugForceExtraElem(int kind);

    // What tests and the benchmark look at.
    int GetLevelState() const { return m_levelState; }
    int GetDragState() const { return m_dragState; }
    float GetElapsedTime() const { return m_elapsedTime; }
    Field& GetField() { return *m_field; }
    FieldStats& GetStats() { return *m_stats; }
    // The hovered piece, null when none or it has gone.
    Fishka* GetHoveredFishka();
    const std::deque<int>& GetPendingTutorials() const { return m_pendingTutorials; }
    const std::deque<int>& GetPendingTrophies() const { return m_pendingTrophies; }
    int GetCurTutorial() const { return m_curTutorial; }
    TutorialDisplayer* GetTutorialDisplayer() const { return m_tutorialDisplayer; }
    HintDisplayer* GetHintDisplayer() const { return m_hintDisplayer; }
    Button* GetMenuButton() const { return m_menuButton; }
    Button* GetHintButton() const { return m_hintButton; }
    const Vector2& GetPiggiePos() const { return m_piggiePos; }
    BonusGame1Field* GetBonusGameField() const { return m_bonusGameField; }

private:
    void CreateObjects();
    // A picture of the side panel from its top left corner, at its own size when size is zero.
    void AddPanelPicture(const std::string& path, const Vector2& topLeft, const Vector2& size);
    void ResetLevel();
    void RefillField();
    void UpdateQueues();
    void UpdateTutorialQueue();
    void UpdateTrophyQueue();
    void UpdateLevelState(float dt);
    void UpdatePlaying(float dt);
    void UpdateBlesk(float dt);
    void EnterGoalReached();
    void UpdateGoalReached();
    void FinishBonusGame();
    void LeaveLevelStats();
    void KillBonusGame();
    // Ends a ring still held when play stops, so the turn cannot outlive the sublevel.
    void EndHold();
    void OnFieldClick(bool down);
    void OnFieldPress(const Vector2& m);
    void OnFieldRelease();
    void Hover(const Vector2& m);
    bool ClickBonusFishkas(bool down);
    void SetHoveredFishka(Fishka* f);
    // Every live piece of the window, in container order.
    void CollectFishkas(std::vector<Fishka*>& out);
    int CurrentMusicTrack() const;

    // FieldHost: the board's view of this screen.
    const FieldTuning& GetTuning() const override { return m_tuning; }
    const FieldLevelProps& GetLevelProps() const override { return m_levelProps; }
    void GetFishkas(std::vector<FieldPiece*>& pieces) const override;
    FieldPiece* CreateFishka(int code, const Vector2& pos) override;
    void PairFishkas(FieldPiece* a, FieldPiece* b) override;
    void UpdateStats(float dt) override;
    void OnGroupsBlown(const std::vector<std::vector<FieldPiece*>>& groups) override;
    bool IsGoldenDue() override;
    int GetComboIndex() const override;
    void ResetComboState() override;
    void DetachCursorRotator() override;
    void ResetFlightSequence() override;
    int LoadSound(const char* name) override;
    void PlaySound(int id, bool loop, bool evenIfPlaying) override;
    void StopSound(int id) override;

    int m_levelState = STATE_START;
    Button* m_menuButton = nullptr;
    Button* m_hintButton = nullptr;
    std::unique_ptr<FieldConfig> m_fieldConfig;
    std::unique_ptr<FieldStats> m_stats;
    // The flights, effects and banners the pieces ask for; published as g_fishkaScene.
    std::unique_ptr<InGameScene> m_scene;
    FieldTuning m_tuning;
    FieldLevelProps m_levelProps; // the current level's, set by StartLevel
    std::unique_ptr<Field> m_field;
    int m_dragState = DRAG_NONE;
    Vector2 m_pressPoint = ZERO_VECTOR;
    // By id: a refill or a blow can delete the hovered piece between two mouse moves.
    int m_hoveredFishkaId = INVALID_ID;
    StaticSpriteObj* m_levelBg = nullptr;
    TextDisplayer* m_levelText = nullptr;
    HintDisplayer* m_hintDisplayer = nullptr;
    TutorialDisplayer* m_tutorialDisplayer = nullptr;
    Vector2 m_piggiePos;
    float m_piggieScale;
    Vector2 m_tutorialPos;
    float m_hintLifeTime;
    float m_timeoutBeforeBonusGame;
    float m_elapsedTime = 0.0f;
    bool m_allIdle = false;
    bool m_allIdleDirty = true;
    std::deque<int> m_pendingTutorials;
    int m_curTutorial;
    std::set<int> m_tutorialsToDismiss;
    std::deque<int> m_pendingTrophies;
    float m_bleskTimer = 0.0f;
    float m_bleskWaveTimer = 0.0f;
    float m_fallTimer = 0.0f;
    float m_bonusGameTimer = 0.0f;
    BonusGame1Field* m_bonusGameField = nullptr;
    // Scratch lists, kept so hovering and grabbing allocate nothing once grown.
    std::vector<Fishka*> m_candidates;
    std::vector<Fishka*> m_nearFishkas;
    std::vector<Fishka*> m_farFishkas;
};
