#pragma once

// The in-game world: the board with its statistics, the scene of flights, effects and
// banners that the pieces ask for, the two rotators, the bonus game, and the screen's
// backdrop, pig and displays. It hosts the board and owns the globals the game code
// names: it publishes its objects in them when built and clears them when it goes.
// The in-game screen drives it through each sublevel by its verbs and asks it about the
// pieces, without reaching into its parts.

#include <memory>
#include <string>
#include <vector>

#include "framework/Pointi.h"
#include "framework/Vector2.h"
#include "gamelogic/FieldHost.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/InGameScene.h"

class BonusGame1Field;
class ConfigSection;
class Field;
class FieldConfig;
class FieldStats;
class Fishka;
class LevelProps;
class ObjContainer;
class PlayerRotator;
class StaticSpriteObj;
class TextDisplayer;
class hgeFont;

class InGameWorld : private FieldHost
{
public:
    // What a finished sublevel leaves for the player's records and the log.
    struct SublevelResult
    {
        int score = 0; // the score credited, points still counting up or flying in included
        int combo = 0; // the highest combo, the bonus game's included
        int totalCombo = 0;
        int numBombs = 0;
        int numOnecolored = 0;
    };

    // A move the hint shows: where its ring lies, how far and which way it turns.
    struct Hint
    {
        Vector2 pos = ZERO_VECTOR; // the centre of the ring
        int steps = 0;             // sectors, signed
        int pieceDir = 0;          // the ring slot whose piece the move brings into the group
    };

    // The board of that shape on the container at "FieldOffset", with its statistics, scene
    // and rotators, on the player's current level. With the screen's layout (its "gui.cfg"
    // section) the backdrop, the pig and the displays join them; without one (tests and
    // benchmarks) there are none. The scene is the game's own unless one is given (a test's
    // record of what the pieces ask for).
    InGameWorld(ObjContainer& container, std::unique_ptr<FieldConfig> board, const ConfigSection* layout,
                std::unique_ptr<FishkaScene> scene = nullptr);
    // Every object of the container goes first (they may point at the board), then the globals are cleared.
    ~InGameWorld() override;
    InGameWorld(const InGameWorld&) = delete;
    InGameWorld& operator=(const InGameWorld&) = delete;

    // The parts, for tests and benchmarks.
    Field& GetField() { return *m_field; }
    FieldStats& GetStats() { return *m_stats; }
    FishkaScene& GetScene() { return *m_scene; }
    PlayerRotator& GetCursorRotator() { return *m_cursorRotator; }
    PlayerRotator& GetMainRotator() { return *m_mainRotator; }
    // The running bonus game, or null.
    BonusGame1Field* GetBonusGameField() const { return m_bonusGameField; }
    const Vector2& GetPiggiePos() const { return m_piggiePos; }
    // The board's colours and extras: the current level's once StartLevel has run; tests and
    // benchmarks set their own.
    FieldLevelProps& GetBoardLevel() { return m_levelProps; }

    // The in-game screen's side: the board calls it back when a special piece comes or goes,
    // the statistics when a trophy is earned.
    void SetCallbacks(bool (*tutorial)(int type, bool appeared), void (*trophy)(int type));
    // One frame of the board: statistics, blows, cascades, extra pieces.
    void Update(float dt);

    // A sublevel of the level begins on top of the score so far: the board takes its colours
    // and extras, the statistics start again, the stripe takes its goal, and the level's
    // picture is made unless it is already shown.
    void StartLevel(const LevelProps& level, int baseScore);
    // Clears what the last sublevel left (pieces, flights, banners, effects, the bonus game),
    // refills the board and shows the level's numbers.
    void ResetLevel(int level, int sublevel);
    // New colours for the board, falling in from above.
    void RefillField();
    // The screen has left the stack: the level's picture, the bombs' ticking and the bonus game go.
    void OnLeft();
    // The shown count of blown pieces has reached the level's goal.
    bool IsLevelGoalReached() const;
    // Every piece rests and no turn makes a group.
    bool IsOutOfMoves();
    // No move left: the combo is lost, the bombs go quiet, and every piece shakes, then falls
    // out; once none is left the board is refilled (RefillField).
    void StartNoMovesRefill();
    // The goal is reached and every piece rests: the bombs go quiet and the ring under the
    // mouse lets go without telling the board.
    void EndSublevel();
    // Once the bonus game is over.
    SublevelResult GetSublevelResult() const;
    // A move that makes a group; false when no move is left.
    bool FindHint(Hint& hint);
    // The price of a hint asked for with the button: score, blown pieces and combo.
    void ApplyHintPenalty();
    // The game menu covers the board: the bombs' ticking stops, and starts again when it closes.
    void PauseBombSound();
    void ResumeBombSound();
    // Lets go of both rings.
    void DetachRotators(bool notifyField);

    // The pieces.
    // True when the board is at rest (idle, no blow due) and every piece stands (cached
    // while nothing moves).
    bool AreAllFishkasIdle();
    bool NoFishkasLeft();
    // No move left: every piece shakes, then falls out.
    void StartFinalBleskAll();
    // The sublevel is won: every piece falls off the screen.
    void DropAllFishkas();
    // The sparkle runs over the board diagonally from the cell (0, 0).
    void StartBleskWave();
    // The standing piece under p (highest z, then the oldest), or null.
    Fishka* FindFishkaAt(const Vector2& p);
    // The live piece with that id, or null.
    Fishka* GetLiveFishka(int id);
    // Lifts the ring around the cell above every other piece.
    void ReorderZAroundCell(const Pointi& cell);

    // The rings under the mouse.
    // The ring sits over the hovered piece, turned to 0, while the ring around that piece can
    // be taken; else, or with no piece, it lets go and hides.
    void ShowRingOver(Fishka* hovered);
    // A press on a golden piece blows it; true when it was one.
    bool BlowIfGolden(Fishka& pressed);
    // Takes the ring around the pressed piece (and the second ring while it shows), lifted
    // above the other pieces; false when the board is busy or no ring can be taken there.
    bool GrabRingAround(Fishka& pressed);
    // The mouse moved by delta while the button holds a ring.
    void DragRings(const Vector2& delta);
    // The button is let go: true when the turn made a group and the pieces stay, false when
    // the rings turn back.
    bool ReleaseRings();
    // The ring under the mouse holds nothing any more (a turn back has ended).
    bool IsRingReleased() const;

    // Sparkles in play: the hovered piece every "TimeoutBetweenFishkaBlesk", a wave over the
    // resting board every "TimeoutForBleskWave".
    void UpdateBlesk(float dt, Fishka* hovered);
    // While a ring is held both sparkles wait their full time.
    void HoldBlesk();
    // A newly hovered piece sparkles at once; its next sparkle waits the full time.
    void SparkleHovered(Fishka& hovered);

    // A press within the pig's radius pokes it.
    void PokePiggieAt(const Vector2& p);

    // The bonus game of the level starts, scored by the board's statistics.
    void StartBonusGame(const LevelProps& level);
    void KillBonusGame();
    // The running bonus game has ended, won or lost.
    bool IsBonusGameOver() const;
    bool IsBonusGameWon() const;
    // A press inside the bonus game's bounds catches the bonus pieces under it; true when one was hit.
    bool CatchBonusFishkasAt(const Vector2& p);

    // Debug helpers.
    void DebugAddBlownFishkas(int n);
    void DebugAddCombo(int n);
    void DebugForceExtraElem(int kind);
    // The cursor ring's angle, a figure on every cell by "FieldDebugMode" (1 column and row,
    // 2 mask, 3 code and kind) and whether all pieces are idle.
    void RenderDebugInfo(hgeFont* font);

private:
    void CreateRotators();
    void CreatePanel(const ConfigSection& layout);
    void PublishGlobals();
    void ClearGlobals();
    // A picture of the side panel from its top left corner, at its own size when size is zero.
    void AddPanelPicture(const std::string& path, const Vector2& topLeft, const Vector2& size);
    // Every live piece, in container order.
    void CollectFishkas(std::vector<Fishka*>& out);
    // The board is idle and the piece, not golden, stands on a board cell.
    bool CanTakeRingAround(const Fishka& f) const;

    // FieldHost: the board's view of the world.
    const FieldTuning& GetTuning() const override { return m_tuning; }
    const FieldLevelProps& GetLevelProps() const override { return m_levelProps; }
    void GetFishkas(std::vector<FieldPiece*>& pieces) const override;
    FieldPiece* CreateFishka(int code, const Vector2& pos) override;
    void PairFishkas(FieldPiece* a, FieldPiece* b) override;
    void DetachCursorRotator() override;
    void ResetFlightSequence() override;
    int LoadSound(const char* name) override;
    void PlaySound(int id, bool loop, bool evenIfPlaying) override;
    void StopSound(int id) override;

    ObjContainer& m_container;
    std::unique_ptr<FieldConfig> m_fieldConfig;
    // The pig and the displays, handed to the scene; they live in the container, the pointers only name them.
    InGamePanel m_panel;
    // The flights, effects and banners the pieces ask for; published as g_fishkaScene. Made
    // before the statistics, which show their banners and figures through it.
    std::unique_ptr<FishkaScene> m_scene;
    std::unique_ptr<FieldStats> m_stats;
    FieldTuning m_tuning;
    FieldLevelProps m_levelProps; // the current level's, set by StartLevel
    std::unique_ptr<Field> m_field;
    // The objects below live in the container; the pointers only name them.
    PlayerRotator* m_cursorRotator = nullptr;
    PlayerRotator* m_mainRotator = nullptr;
    StaticSpriteObj* m_levelBg = nullptr;
    TextDisplayer* m_levelText = nullptr;
    BonusGame1Field* m_bonusGameField = nullptr;
    Vector2 m_piggiePos = ZERO_VECTOR;
    bool m_allIdle = false;
    bool m_allIdleDirty = true;
    float m_bleskTimer = 0.0f;
    float m_bleskWaveTimer = 0.0f;
    // Scratch lists, kept so hovering and grabbing allocate nothing once grown.
    std::vector<Fishka*> m_candidates;
    std::vector<Fishka*> m_nearFishkas;
    std::vector<Fishka*> m_farFishkas;
};
