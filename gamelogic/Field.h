#pragma once

// The game board: a masked grid of hexagonal cells holding colour codes and kinds,
// with its group search, blows, column refills, extra pieces, moves, hints and the
// per-frame cycle that runs a turn to its end.

#include "framework/Pointi.h"
#include "framework/Vector2.h"
#include "gamelogic/FieldElem.h"
#include "gamelogic/FieldHost.h"
#include "gamelogic/RotationMove.h"
#include "gamelogic/TurnCounter.h"

#include <vector>

class FieldConfig;
class FieldStats;

using FieldPieces = std::vector<FieldPiece*>;

// Where the new pieces of one column come from and what stands below them.
struct ColumnFallInfo
{
    int count = 0;
    Vector2 spawnPos = ZERO_VECTOR;
    Pointi firstFreeCell = INVALID_POINT;
    int belowCode = 0;
    int belowCode2 = 0;
};

class Field
{
public:
    // A piece stands on the cell whose centre lies within this distance of it.
    static constexpr float CELL_RADIUS = 0.1f;

    enum State
    {
        STATE_IDLE = 0,
        STATE_CASCADE = 1,
        STATE_POST_TURN = 2,
    };

    using TutorialCallback = bool (*)(int tutorialType, bool appeared);

    // The board of the configured shape; a null host makes a board of cells alone. The
    // statistics (may be null) score what the board blows and what its pieces bring.
    Field(const FieldConfig& config, FieldHost* host, FieldStats* stats);
    // A board of that size and mask (null: every cell), with no host.
    Field(int width, int height, const int* mask);

    void SetPos(const Vector2& pos) { m_pos = pos; }
    void SetTutorialCallback(TutorialCallback callback) { m_tutorialCallback = callback; }
    // The sublevel's statistics, or null.
    FieldStats* GetStats() const { return m_stats; }
    // The statistics' shown score of the sublevel, 0 without statistics.
    int GetScore() const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsIdle() const { return m_state == STATE_IDLE; }
    // Idle with no blow due: a turn that has just landed stays idle until its group blows.
    bool IsAtRest() const { return IsIdle() && m_blowTimer < 0.0f; }
    int GetState() const { return m_state; }
    bool IsWhiteMode() const { return m_whiteMode; }
    // Extra pieces of that kind added since the last refill.
    int GetExtraCount(int kind) const { return m_extrasAdded[kind]; }
    int GetBombsToAdd() const { return m_bombsToAdd; }
    int GetOnecoloredToAdd() const { return m_onecoloredToAdd; }
    const Pointi& GetRotatorCell() const { return m_rotatorCell; }
    // The cell under the shown second rotator, INVALID_POINT when it is hidden.
    void SetRotatorCell(const Pointi& cell) { m_rotatorCell = cell; }
    // Blown pieces of the column that have not yet left their cells.
    int GetBlownInColumn(int x) const { return m_blownInColumn[x]; }
    const std::vector<int>& GetColors() const { return m_colors; }

    // Cells.
    bool IsInside(const Pointi& cell) const;
    // The mask value of an inside cell; 1 without a mask.
    int IsCellInMask(const Pointi& cell) const;
    // Inside and on the board.
    bool IsValidCell(const Pointi& cell) const;
    // Throw std::out_of_range outside the grid.
    FieldElem GetElem(const Pointi& cell) const;
    void SetElem(const Pointi& cell, FieldElem elem);
    void SetElemColor(const Pointi& cell, int code);
    // Every grid cell, on the board or not, becomes (code, 0).
    void FillWith(int code);
    // One of the level's colours.
    int GetRandomColor() const;
    // A random board cell; the row is drawn before the column.
    Pointi GetRandomCell() const;
    // True when the cell holds a blow mark (-1 or -2).
    bool IsElemMarkedForBlow(const Pointi& cell) const;

    // Geometry.
    Vector2 GetCellPos(const Pointi& cell) const;
    // The cell whose centre lies within radius, else INVALID_POINT (possibly outside the grid).
    Pointi GetCellAt(const Vector2& pos, float radius) const;
    // The column whose centre line the position is on, else -1.
    int GetColumnAt(const Vector2& pos, float radius) const;

    // Pieces, found by their screen positions.
    void GetStandingFishkas(FieldPieces& pieces) const;
    // The standing piece on the cell, or null.
    FieldPiece* GetFishkaAt(const Pointi& cell) const;
    // The column's pieces that are not blowing, the lowest first.
    void GetColumnFishkas(int column, FieldPieces& pieces) const;
    int CountFishkasOfKind(int kind) const;
    int CountFishkasOfColor(int code) const;
    int CountFishkas() const;

    // Groups and blows.
    void FindGroups(FieldGroups& groups) const;
    // The groups, then the smaller groups of every colour a one-coloured piece in them takes.
    void FindGroupsWithOnecolored(FieldGroups& groups) const;
    // Marks every group's cells for flight or burst; false when there was none.
    bool BlowGroups();
    // Starts the pieces of the marked cells, top of the board first.
    void LaunchBlownFishkas();
    // A piece has left its marked cell; the last one of the board starts the column refill.
    void FishkaHasBlown(const Pointi& cell, bool writeBack);
    // Blows a clicked golden piece.
    void BlowGoldenFishka(FieldPiece* golden);

    // Columns, colours and extras.
    void DropColumn(int column, ColumnFallInfo& info);
    void SpawnColumn(int column, const ColumnFallInfo& info, bool golden);
    // True when a level of six or more colours has the code beside the cell (not above it).
    bool HasSameColorNeighbour(const Pointi& cell, int code) const;
    // Colours and extras of the current level.
    void ApplyLevelProps();
    // One post-turn step; true when something happened.
    bool AddNextExtra();
    // Turns a random plain piece into the kind; true when a piece was found.
    bool AddExtraElem(int kind);
    // Debug: adds an extra piece at once and searches a new hint.
    void ForceExtraElem(int kind);
    // Turns one plain piece of the colour, chosen at random, one-coloured; none there: nothing.
    void MakeRandomOnecolored(int code);

    // A flat scoring of a group by its size, 0 below the smallest that blows: 30, 40, 60, 90, ...
    int GetScoreForGroup(int size) const;
    // A flat factor for the n-th combo: 0 for none, then 1, 1.5, 2.5, 4, ...
    static float GetComboCoeff(int n);

    // Moves and hints.
    bool CheckMove(RotationMove& move);
    // The cached hint, re-tested, or a new one; the empty move when no move is left.
    RotationMove& FindHint();
    // New colours for every cell: no group, at least one move.
    void FillRandomNoGroups();
    // New colours for every board cell, groups and all; the cells off the board empty.
    void FillRandomUnchecked();
    // A piece for every cell, falling in from above.
    void CreateFishkas();

    // The frame cycle.
    void Update(float dt);
    // A piece stopped in a cell: the cell takes its element and the blow timer restarts.
    void OnFishkaLanded(FieldPiece* piece);
    bool HasGroups() const;
    // Outlines the groups on the board now.
    void ShowGroups();
    // True when the mode changed.
    bool SetWhiteMode(bool on);
    void BeginBombSound();
    void EndBombSound();
    void ResetBombSound();
    void ResumeBombSound();
    void PauseBombSound();

    // Most tries of a random colour before a refill gives up on too few colours.
    static constexpr int MAX_COLOR_TRIES = 1000;
    // Most refills of the board before it gives up on finding one with a move.
    static constexpr int MAX_REFILLS = 1000;

private:
    friend class RotationMove;

    enum Sound
    {
        SOUND_GROUP = 0,
        SOUND_FLY = 1,
        SOUND_BOMB = 5,
        SOUND_WHITE = 6,
        NUM_SOUNDS = 7,
    };

    void Reset();
    void CheckSize() const;
    const FieldTuning& Tuning() const;
    const FieldLevelProps& Level() const;
    // Mask value 1: the cells that group and burst.
    bool IsGroupCell(const Pointi& cell) const { return IsInside(cell) && IsCellInMask(cell) == 1; }
    void GetLiveFishkas(FieldPieces& pieces) const;
    template <class Pred> int CountFishkasWhere(Pred pred) const;

    // Visits every group in scan order with (cells, size) until the visitor returns false.
    template <class OnGroup> void ForEachGroup(OnGroup onGroup) const;
    bool StartsGroup(int index, int stamp) const;
    // Flood-fills the start cell's group into out (when given) until it has enough cells;
    // visited cells carry the stamp. Returns the size reached.
    int FloodGroup(int start, Pointi* out, int stamp, int enough) const;
    bool HasAlikeNeighbour(int index) const;
    int NextStamp() const;
    // True when a group of blowing size runs through one of the cells (indices in m_cells).
    bool HasGroupThrough(const int* indices, int count) const;

    void CountExtrasEarned(int groupSize);
    // Hands the blown groups' pieces to the statistics to score.
    void RegisterGroup(const std::vector<FieldPieces>& pieceGroups);
    void MarkBlowStack(std::vector<Pointi>& stack);
    void BurstGroupsTouched(const FieldGroups& groups);
    void RefillColumns();
    int PickSpawnColor(const Pointi& cell, int below, int below2) const;
    bool AllowedBySameColorRule(int threshold) const;
    int GetComboIndex() const;
    // The kind the next post-turn step adds, EXTRA_NONE when none; takes it off what is owed.
    int ChooseExtraKind(int whites);
    FieldPiece* FindPairPartner(const Pointi& cell) const;
    void TellTutorial(int type, bool appeared) const;
    void PlaySound(int sound, bool loop, bool evenIfPlaying) const;
    void ResetPostTurn();
    void UpdatePostTurn(float dt);
    void UpdateBlow(float dt);
    void StartCascade();
    bool FindHintAt(const Pointi& cell, bool noGroupsBefore);
    bool FindHintAtRestingBoard(const Pointi& centre);
    void FillRandomOnce();
    int DrawColorUnlike(const int (&earlier)[3]) const;

    int m_width = 0;
    int m_height = 0;
    FieldHost* m_host = nullptr;
    FieldStats* m_stats = nullptr;
    const int* m_mask = nullptr; // owned by the FieldConfig; null: every cell
    // The cells with a border of empty ones around them, so group searches read neighbours without bounds tests.
    static constexpr int PADDED = MAX_FIELD_SIZE + 2;
    static int Index(const Pointi& cell) { return (cell.x + 1) * PADDED + cell.y + 1; }
    // NEIGHBOURS as steps in the padded array; border cells are never groupable, so no bounds test is needed.
    static constexpr int NEIGHBOUR_OFFSETS[6] = {PADDED, 1, 1 - PADDED, -PADDED, -1, PADDED - 1};
    FieldElem& Cell(int x, int y) { return m_cells[(x + 1) * PADDED + y + 1]; }
    const FieldElem& Cell(int x, int y) const { return m_cells[(x + 1) * PADDED + y + 1]; }

    FieldElem m_cells[PADDED * PADDED];
    bool m_groupable[PADDED * PADDED]; // on the grid with mask value exactly 1
    int m_marks[MAX_FIELD_SIZE][MAX_FIELD_SIZE];
    int m_blownInColumn[MAX_FIELD_SIZE];
    Vector2 m_pos = ZERO_VECTOR;
    float m_blowTimer = 0.0f;
    float m_postTurnTimer = 0.0f;
    bool m_addedThisPhase[NUM_EXTRA_KINDS]; // entry 0: the phase's first step was taken
    int m_state = STATE_IDLE;
    float m_stepX = 1.0f;
    float m_stepY = 1.0f;
    float m_invStepX = 1.0f;
    float m_cellSize = 1.0f; // vertical step; 1 on a board without a host
    int m_minGroupSize = 3;
    std::vector<int> m_colors;
    Pointi m_rotatorCell = INVALID_POINT;
    RotationMove m_hint; // cached; re-tested before it is handed out
    int m_sounds[NUM_SOUNDS];
    TurnCounter m_blockedCounter;
    TurnCounter m_whiteCounter;
    int m_bombsToAdd = 0;
    int m_onecoloredToAdd = 0;
    bool m_whiteMode = false;
    int m_tickingBombs = 0;
    int m_comboWave = 0;
    TutorialCallback m_tutorialCallback = nullptr;
    int m_extrasAdded[NUM_EXTRA_KINDS];
    FieldPiece* m_onecoloredSource[MAX_COLOR_CODE + 2];
    // Flood-fill scratch: a cell is visited when it holds the current stamp.
    mutable int m_visited[PADDED * PADDED];
    mutable int m_stamp = 0;

    // Lists the board fills and reuses, so its searches allocate nothing once grown. Each use
    // keeps its own, as a piece or a callback may start another use, of this board or of
    // another, while a list is still being walked. They hold nothing between calls, so a
    // copy of the board starts with empty ones.
    struct Scratch
    {
        Scratch() = default;
        Scratch(const Scratch&) : Scratch() {}
        Scratch& operator=(const Scratch&) { return *this; }

        FieldPieces found;                    // GetFishkaAt
        FieldPieces counted;                  // CountFishkasWhere
        FieldPieces partners;                 // FindPairPartner
        FieldPieces plain;                    // MakeRandomOnecolored
        FieldPieces framePieces;              // UpdateBlow
        FieldPieces launched;                 // LaunchBlownFishkas
        FieldPieces whitened;                 // SetWhiteMode
        FieldGroups blown;                    // BlowGroups
        std::vector<FieldPieces> blownPieces; // BlowGroups
        std::vector<Pointi> blowStack;        // BlowGroups
        std::vector<int> goldenColumns;       // RefillColumns
        std::vector<Pointi> dropTargets;      // DropColumn
        FieldPieces dropped;                  // DropColumn
        FieldGroups shown;                    // ShowGroups
        FieldGroups moveGroups;               // RotationMove::Evaluate
    };
    // Mutable: the piece lookups stay logically const while they fill their lists.
    mutable Scratch m_scratch;
};

// The launch order of pieces: screen y, then x, each within 0.001.
bool LessFishkaPos(const FieldPiece* a, const FieldPiece* b);
// The lower piece on the screen first.
bool LessFishkaY(const FieldPiece* a, const FieldPiece* b);
