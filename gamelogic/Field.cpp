/*
 * Runs a board of coloured cells in slanted columns and the turn cycle on it. The board is held
 * twice, as codes in m_cells and as the host's pieces: a cell is cleared when a piece sets off for
 * it and filled again by OnFishkaLanded. Update looks for groups; BlowGroups marks them,
 * LaunchBlownFishkas sends their pieces off, FishkaHasBlown counts them down, and after the last
 * one RefillColumns drops and spawns pieces whose landings restart the blow timer. Once everything
 * stands without a group, a post-turn phase adds extra pieces before the board goes idle. Without
 * a host only the cell logic works.
 */
#include "gamelogic/Field.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
// Thirty degrees in radians. Reset takes the column step from it: with a cell size of 40, columns
// are about 34.64 apart and each stands 20 lower than the one before, which puts touching cells of
// neighbouring columns 40 apart as well.
constexpr float HEX_ANGLE = 0.5235988f;
constexpr float BLOW_TIMER_AFTER_LANDING = 0.1f;
// A float this large has a spacing of 8, so taking frame times off it changes nothing: the timer
// stands still until OnFishkaLanded sets a short one.
constexpr float BLOW_TIMER_NEVER = 1e8f;
constexpr float POST_TURN_START = 0.1f;
constexpr float POST_TURN_STEP = 0.5f;
constexpr int HINT_PROBES = 3;
constexpr int HINT_STEPS[6] = {0, -1, 1, -2, 2, -3};
constexpr int EXTRA_TRIES = 10;
constexpr int SPAWN_COLOR_TRIES = 10;
constexpr int CREATE_ROWS_ABOVE = 9;
constexpr int MAX_CELLS = MAX_FIELD_SIZE * MAX_FIELD_SIZE;

const FieldLevelProps& LogicOnlyLevel()
{
    static const FieldLevelProps level;
    return level;
}
} // namespace

Field::Field(const FieldConfig& config, FieldHost* host, FieldStats* stats)
    : m_width(config.GetSize().x), m_height(config.GetSize().y), m_host(host), m_stats(stats),
      m_mask(config.GetFieldMask())
{
    CheckSize();
    Reset();
}

Field::Field(int width, int height, const int* mask) : m_width(width), m_height(height), m_mask(mask)
{
    CheckSize();
    Reset();
}

void Field::CheckSize() const
{
    ASSERT(m_width >= 1 && m_width <= MAX_FIELD_SIZE);
    ASSERT(m_height >= 1 && m_height <= MAX_FIELD_SIZE);
    bool anyCell = false;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            anyCell = anyCell || IsCellInMask(Pointi(x, y)) != 0;
    // A random cell is drawn until one lies on the board.
    ASSERT(anyCell);
}

void Field::Reset()
{
    std::fill(std::begin(m_cells), std::end(m_cells), FieldElem());
    std::fill(std::begin(m_groupable), std::end(m_groupable), false);
    // Only mask value 1 may take part in groups; other non-zero values are on the board and hold
    // pieces but stay out of groups. The padding around the board keeps false from the fill above,
    // which FloodGroup relies on at the edges.
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            m_groupable[Index(Pointi(x, y))] = IsCellInMask(Pointi(x, y)) == 1;
    FillWith(1);
    std::fill(std::begin(m_blownInColumn), std::end(m_blownInColumn), 0);
    std::memset(m_marks, 0, sizeof m_marks);
    std::memset(m_visited, 0, sizeof m_visited);
    m_stamp = 0;
    m_pos = ZERO_VECTOR;
    m_blowTimer = BLOW_TIMER_AFTER_LANDING;
    ResetPostTurn();
    m_state = STATE_IDLE;
    std::fill(std::begin(m_sounds), std::end(m_sounds), -1);
    if (m_host)
    {
        const FieldTuning& tuning = Tuning();
        m_cellSize = tuning.FieldCellSize;
        m_stepX = std::cos(HEX_ANGLE) * m_cellSize;
        m_stepY = std::sin(HEX_ANGLE) * m_cellSize;
        m_minGroupSize = tuning.NumDibsToBlow;
        m_sounds[SOUND_GROUP] = m_host->LoadSound("balls_group.ogg");
        m_sounds[SOUND_FLY] = m_host->LoadSound("ball_fly.ogg");
        m_sounds[SOUND_BOMB] = m_host->LoadSound("bomb.ogg");
        m_sounds[SOUND_WHITE] = m_host->LoadSound("white_die.ogg");
    }
    else
    {
        m_cellSize = m_stepX = m_stepY = 1.0f;
        m_minGroupSize = 3;
    }
    m_invStepX = 1.0f / m_stepX;
    m_rotatorCell = INVALID_POINT;
    m_bombsToAdd = m_onecoloredToAdd = 0;
    m_whiteMode = false;
    m_tickingBombs = m_comboWave = 0;
    m_tutorialCallback = nullptr;
    std::fill(std::begin(m_extrasAdded), std::end(m_extrasAdded), 0);
    std::fill(std::begin(m_onecoloredSource), std::end(m_onecoloredSource), nullptr);
}

const FieldTuning& Field::Tuning() const
{
    static const FieldTuning logicOnly;
    return m_host ? m_host->GetTuning() : logicOnly;
}

const FieldLevelProps& Field::Level() const
{
    return m_host ? m_host->GetLevelProps() : LogicOnlyLevel();
}

// ---- Cells ----

bool Field::IsInside(const Pointi& cell) const
{
    return cell.x >= 0 && cell.x < m_width && cell.y >= 0 && cell.y < m_height;
}

int Field::IsCellInMask(const Pointi& cell) const
{
    // The mask is stored column by column, so with a height of 9 cell (2, 3) is entry 21. There is
    // no bounds check here: a doubtful cell has to go through IsValidCell, which tests IsInside
    // first.
    return m_mask ? m_mask[cell.x * m_height + cell.y] : 1;
}

bool Field::IsValidCell(const Pointi& cell) const
{
    return IsInside(cell) && IsCellInMask(cell) != 0;
}

FieldElem Field::GetElem(const Pointi& cell) const
{
    if (!IsInside(cell))
        throw std::out_of_range("Field::GetElem(): index out of range");
    return Cell(cell.x, cell.y);
}

void Field::SetElem(const Pointi& cell, FieldElem elem)
{
    if (!IsInside(cell))
        throw std::out_of_range("Field::SetElem(): index out of range");
    Cell(cell.x, cell.y) = elem;
}

void Field::SetElemColor(const Pointi& cell, int code)
{
    if (!IsInside(cell))
        throw std::out_of_range("Field::SetElem(): index out of range");
    Cell(cell.x, cell.y).SetColor(code);
}

void Field::FillWith(int code)
{
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            Cell(x, y) = FieldElem(code, EXTRA_NONE);
}

int Field::GetRandomColor() const
{
    return m_colors[IntRandom(static_cast<unsigned>(m_colors.size()))];
}

Pointi Field::GetRandomCell() const
{
    for (;;)
    {
        const int y = IntRandom(m_height);
        const int x = IntRandom(m_width);
        if (IsValidCell(Pointi(x, y)))
            return Pointi(x, y);
    }
}

bool Field::IsElemMarkedForBlow(const Pointi& cell) const
{
    const int code = GetElem(cell).GetCode();
    return code == ELEM_EXPLODED || code == ELEM_BLOWN;
}

// ---- Geometry ----

Vector2 Field::GetCellPos(const Pointi& cell) const
{
    // Each column stands m_stepY lower than the one before. With a cell size of 40, cell (2, 1)
    // lies at x = 69.28 and y = 1 * 40 + 2 * 20 = 80 from m_pos.
    return m_pos + Vector2(cell.x * m_stepX, cell.y * m_cellSize + cell.x * m_stepY);
}

Pointi Field::GetCellAt(const Vector2& pos, float radius) const
{
    // Undoes GetCellPos: x gives the column, then the column's slant is taken off y. At size 40
    // the offset (69.28, 80) gives fx = 2 and fy = (80 - 40) / 40 = 1. The answer may be a cell
    // off the board, so it has to pass IsInside before it is used as an index.
    const Vector2 d = pos - m_pos;
    const float fx = d.x * m_invStepX;
    const float fy = (d.y - fx * m_stepY) / m_cellSize;
    const Pointi cell(RoundToInt(fx), RoundToInt(fy));
    if ((pos - GetCellPos(cell)).LengthSq() < radius * radius)
        return cell;
    return INVALID_POINT;
}

int Field::GetColumnAt(const Vector2& pos, float radius) const
{
    const int column = RoundToInt((pos.x - m_pos.x) * m_invStepX);
    if (std::fabs(pos.x - GetCellPos(Pointi(column, 0)).x) < radius * radius)
        return column;
    return -1;
}

// ---- Pieces ----

void Field::GetLiveFishkas(FieldPieces& pieces) const
{
    pieces.clear();
    pieces.reserve(200);
    if (m_host)
        m_host->GetFishkas(pieces);
}

void Field::GetStandingFishkas(FieldPieces& pieces) const
{
    GetLiveFishkas(pieces);
    std::erase_if(pieces, [](const FieldPiece* p) { return p->GetMoveState() != FieldPiece::STANDING; });
}

FieldPiece* Field::GetFishkaAt(const Pointi& cell) const
{
    // This list is refilled on every call. BlowGroups and ShowGroups walk other lists of m_scratch
    // while calling this, so methods that call one another must not share a buffer.
    FieldPieces& pieces = m_scratch.found;
    GetLiveFishkas(pieces);
    for (FieldPiece* p : pieces)
        if (p->GetMoveState() == FieldPiece::STANDING && GetCellAt(p->GetPos(), CELL_RADIUS) == cell)
            return p;
    return nullptr;
}

void Field::GetColumnFishkas(int column, FieldPieces& pieces) const
{
    GetLiveFishkas(pieces);
    std::erase_if(pieces, [&](const FieldPiece* p) {
        return p->GetMoveState() == FieldPiece::BLOWING || GetColumnAt(p->GetPos(), CELL_RADIUS) != column;
    });
    std::stable_sort(pieces.begin(), pieces.end(), LessFishkaY);
}

template <class Pred> int Field::CountFishkasWhere(Pred pred) const
{
    FieldPieces& pieces = m_scratch.counted;
    GetLiveFishkas(pieces);
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), pred));
}

int Field::CountFishkasOfKind(int kind) const
{
    return CountFishkasWhere([kind](const FieldPiece* p) { return p->GetElem().GetKind() == kind; });
}

int Field::CountFishkasOfColor(int code) const
{
    return CountFishkasWhere([code](const FieldPiece* p) { return p->GetElem().GetCode() == code; });
}

int Field::CountFishkas() const
{
    return CountFishkasWhere([](const FieldPiece*) { return true; });
}

bool LessFishkaPos(const FieldPiece* a, const FieldPiece* b)
{
    const Vector2& pa = a->GetPos();
    const Vector2& pb = b->GetPos();
    // Heights within 0.001 count as one row, which is then ordered left to right; without the
    // tolerance tiny rounding differences would shuffle the order in which a row flies off.
    if (std::fabs(pa.y - pb.y) <= 0.001f)
        return pb.x - pa.x > 0.001f;
    return pa.y < pb.y;
}

bool LessFishkaY(const FieldPiece* a, const FieldPiece* b)
{
    // Larger y is lower on the screen, so this puts the bottom piece first, the order in which
    // DropColumn hands out its targets.
    return a->GetPos().y > b->GetPos().y;
}

// ---- Groups ----

int Field::NextStamp() const
{
    // A cell counts as visited when it holds the current stamp, so a new search needs no clearing.
    // Before the counter would overflow, the marks are wiped and it restarts at 1, otherwise old
    // marks could match new stamps.
    if (m_stamp == INT_MAX)
    {
        std::memset(m_visited, 0, sizeof m_visited);
        m_stamp = 0;
    }
    return ++m_stamp;
}

bool Field::StartsGroup(int index, int stamp) const
{
    return m_visited[index] != stamp && m_groupable[index] && IsColorElem(m_cells[index].GetCode());
}

// Walks outward from start over neighbours of the same code and returns how many cells it reached,
// stopping early at enough. An early stop leaves part of the group unvisited, so a caller that
// goes on scanning must pass MAX_CELLS.
int Field::FloodGroup(int start, Pointi* out, int stamp, int enough) const
{
    const int code = m_cells[start].GetCode();
    int stack[MAX_CELLS];
    int top = 0;
    int size = 0;
    stack[top++] = start;
    m_visited[start] = stamp;
    while (top > 0)
    {
        const int c = stack[--top];
        if (out)
            out[size] = Pointi(c / PADDED - 1, c % PADDED - 1);
        if (++size >= enough)
            return size;
        for (int offset : NEIGHBOUR_OFFSETS)
        {
            // No bounds test is needed: the padding cells around the board are never groupable.
            const int n = c + offset;
            if (m_groupable[n] && m_cells[n].GetCode() == code && m_visited[n] != stamp)
            {
                // Marked when pushed, not when popped, so a cell enters the stack once and
                // MAX_CELLS entries are enough.
                m_visited[n] = stamp;
                stack[top++] = n;
            }
        }
    }
    return size;
}

bool Field::HasAlikeNeighbour(int index) const
{
    const int code = m_cells[index].GetCode();
    for (int offset : NEIGHBOUR_OFFSETS)
        if (m_groupable[index + offset] && m_cells[index + offset].GetCode() == code)
            return true;
    return false;
}

// Calls onGroup once for every group, lone cells included, in the order the column scan meets
// them, until it returns false. The cells array is reused for the next group, so the callback has
// to copy what it keeps.
template <class OnGroup> void Field::ForEachGroup(OnGroup onGroup) const
{
    const int stamp = NextStamp();
    Pointi cells[MAX_CELLS];
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
        {
            const int index = Index(Pointi(x, y));
            if (!StartsGroup(index, stamp))
                continue;
            int size = 1;
            // Skips the flood for a lone cell. It is left unmarked, which does no harm because the
            // scan passes it once and no groupable neighbour shares its code.
            if (HasAlikeNeighbour(index))
                size = FloodGroup(index, cells, stamp, MAX_CELLS);
            else
                cells[0] = Pointi(x, y);
            if (!onGroup(cells, size))
                return;
        }
}

void Field::FindGroups(FieldGroups& groups) const
{
    groups.clear();
    ForEachGroup([&](const Pointi* cells, int size) {
        if (size >= m_minGroupSize)
            groups.emplace_back(cells, cells + size);
        return true;
    });
}

// Lists the groups big enough to blow, plus the small ones of each colour that a one-coloured
// piece in such a group would sweep. If a group of four in colour 2 holds a one-coloured piece, a
// lone cell of colour 2 elsewhere is listed too.
void Field::FindGroupsWithOnecolored(FieldGroups& groups) const
{
    bool swept[MAX_COLOR_CODE + 1] = {};
    bool anySwept = false;
    groups.clear();
    ForEachGroup([&](const Pointi* cells, int size) {
        if (size < m_minGroupSize)
            return true;
        for (int i = 0; i < size; ++i)
        {
            const FieldElem& e = Cell(cells[i].x, cells[i].y);
            if (e.GetKind() == EXTRA_ONECOLORED)
                anySwept = swept[e.GetCode()] = true;
        }
        groups.emplace_back(cells, cells + size);
        return true;
    });
    if (!anySwept)
        return;
    // The small groups come after the large ones, in the order a second scan meets them.
    ForEachGroup([&](const Pointi* cells, int size) {
        if (size < m_minGroupSize && swept[Cell(cells[0].x, cells[0].y).GetCode()])
            groups.emplace_back(cells, cells + size);
        return true;
    });
}

bool Field::HasGroups() const
{
    bool found = false;
    ForEachGroup([&](const Pointi*, int size) {
        found = size >= m_minGroupSize;
        return !found;
    });
    return found;
}

// Takes padded indices, not cells. Only groups through the given cells are looked at, which is
// enough after a turn on a board that had none; an empty list gives false.
bool Field::HasGroupThrough(const int* indices, int count) const
{
    const int stamp = NextStamp();
    for (int i = 0; i < count; ++i)
    {
        const int index = indices[i];
        if (!StartsGroup(index, stamp))
            continue;
        // A piece among others of other colours is a group of one: no flood needed.
        const int size = HasAlikeNeighbour(index) ? FloodGroup(index, nullptr, stamp, m_minGroupSize) : 1;
        if (size >= m_minGroupSize)
            return true;
    }
    return false;
}

// ---- Blows ----

bool Field::BlowGroups()
{
    // The marks are a plan laid over the board: m_cells keeps its colours and kinds until the
    // chains are worked out, since MarkBlowStack still reads them.
    std::memset(m_marks, 0, sizeof m_marks);
    std::fill(std::begin(m_onecoloredSource), std::end(m_onecoloredSource), nullptr);
    FieldGroups& groups = m_scratch.blown;
    FindGroups(groups);
    if (groups.empty())
        return false;
    std::vector<FieldPieces>& pieceGroups = m_scratch.blownPieces;
    std::vector<Pointi>& stack = m_scratch.blowStack;
    pieceGroups.clear();
    stack.clear();
    for (const FieldGroup& group : groups)
    {
        pieceGroups.emplace_back();
        if (m_host)
            CountExtrasEarned(static_cast<int>(group.size()));
        for (const Pointi& cell : group)
        {
            if (m_host)
            {
                FieldPiece* f = GetFishkaAt(cell);
                ASSERT(f);
                pieceGroups.back().push_back(f);
            }
            stack.push_back(cell);
            m_marks[cell.x][cell.y] = ELEM_BLOWN;
        }
    }
    MarkBlowStack(stack);
    BurstGroupsTouched(groups);
    // The columns' counts rise by one for each planned cell, and FishkaHasBlown must be called
    // once for each before the refill starts.
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            if (m_marks[x][y] != 0)
            {
                Cell(x, y) = FieldElem(m_marks[x][y], EXTRA_NONE);
                ++m_blownInColumn[x];
            }
    RegisterGroup(pieceGroups);
    return true;
}

void Field::RegisterGroup(const std::vector<FieldPieces>& pieceGroups)
{
    if (m_stats)
        m_stats->OnGroupsBlown(pieceGroups);
}

void Field::CountExtrasEarned(int groupSize)
{
    const FieldTuning& tuning = Tuning();
    // A group earns at most one of the two: one large enough for a one-coloured piece gives no
    // bomb. Bombs owed are capped by MaxBombsPerTurn, one-coloured pieces are not.
    if (groupSize >= tuning.NumBlownFishkasForOneColored)
        ++m_onecoloredToAdd;
    else if (groupSize >= tuning.NumBlownFishkasForBomb)
        m_bombsToAdd = std::min(m_bombsToAdd + 1, tuning.MaxBombsPerTurn);
}

// Bombs burst their colour neighbours and one-coloured pieces sweep their colour; both chain.
void Field::MarkBlowStack(std::vector<Pointi>& stack)
{
    // Every cell on the stack already has a mark, and only unmarked cells are pushed, so each is
    // handled once and the chain ends.
    while (!stack.empty())
    {
        const Pointi c = stack.back();
        stack.pop_back();
        const FieldElem e = Cell(c.x, c.y);
        if (e.GetKind() == EXTRA_BOMB)
        {
            m_marks[c.x][c.y] = ELEM_EXPLODED;
            for (const Pointi& offset : NEIGHBOURS)
            {
                const Pointi n = c + offset;
                if (!IsGroupCell(n) || !IsColorElem(Cell(n.x, n.y).GetCode()) || m_marks[n.x][n.y] == ELEM_EXPLODED)
                    continue;
                // A neighbour already marked ELEM_BLOWN is on the stack or done with, so only its
                // mark is raised to ELEM_EXPLODED.
                if (m_marks[n.x][n.y] == 0)
                    stack.push_back(n);
                m_marks[n.x][n.y] = ELEM_EXPLODED;
            }
        }
        else if (e.GetKind() == EXTRA_ONECOLORED)
        {
            const int k = e.GetCode();
            if (m_host)
                m_onecoloredSource[k] = GetFishkaAt(c);
            for (int x = 0; x < m_width; ++x)
                for (int y = 0; y < m_height; ++y)
                    if (Cell(x, y).GetCode() == k && m_marks[x][y] == 0)
                    {
                        m_marks[x][y] = ELEM_BLOWN;
                        stack.push_back(Pointi(x, y));
                    }
        }
    }
}

void Field::BurstGroupsTouched(const FieldGroups& groups)
{
    // One exploded cell turns its whole group into an explosion. Groups share no cells, so one
    // pass settles all of them; cells outside these groups keep the marks that a sweep or a bomb
    // gave them.
    for (const FieldGroup& group : groups)
    {
        const bool touched = std::any_of(group.begin(), group.end(),
                                         [this](const Pointi& c) { return m_marks[c.x][c.y] == ELEM_EXPLODED; });
        if (touched)
            for (const Pointi& c : group)
                m_marks[c.x][c.y] = ELEM_EXPLODED;
    }
}

void Field::LaunchBlownFishkas()
{
    FieldPieces& pieces = m_scratch.launched;
    // Only standing pieces can be launched; sorted, they leave from the top row down and left to
    // right within a row.
    GetStandingFishkas(pieces);
    std::stable_sort(pieces.begin(), pieces.end(), LessFishkaPos);
    float delay = 0.0f;
    bool first = true;
    bool any = false;
    for (FieldPiece* p : pieces)
    {
        const Pointi cell = GetCellAt(p->GetPos(), CELL_RADIUS);
        if (!IsInside(cell))
            continue;
        const int code = Cell(cell.x, cell.y).GetCode();
        const FieldElem piece = p->GetElem();
        if (code == ELEM_EXPLODED || code == ELEM_BLOWN)
        {
            if (first)
                PlaySound(SOUND_FLY, false, true);
            first = false;
            any = true;
            if (piece.GetKind() != EXTRA_NONE)
                TellTutorial(FishkaFeatureToTutorialType(piece.GetKind()), false);
            // Blown pieces leave one after another: with an interval of 0.1 the first three wait
            // 0, 0.1 and 0.2 seconds. Exploding ones all go at once and add nothing to the delay.
            if (code == ELEM_BLOWN)
            {
                const int source = piece.GetCode();
                p->Blow(delay, false,
                        source >= 0 && source <= MAX_COLOR_CODE + 1 ? m_onecoloredSource[source] : nullptr);
                p->SetSoundPitch(m_comboWave);
                delay += Tuning().IntervalBetweenFly;
            }
            else
            {
                p->Blow(0.0f, true, nullptr);
            }
        }
        else if (code != ELEM_HELD && m_comboWave == 0 && piece.GetCode() == ELEM_GOLDEN)
        {
            // A golden piece left unclicked until the next turn's first wave is lost.
            Cell(cell.x, cell.y) = FieldElem(ELEM_EXPLODED, EXTRA_NONE);
            // Counted like a planned cell, so that the refill waits for this piece as well.
            ++m_blownInColumn[cell.x];
            p->Blow(0.0f, true, nullptr);
            TellTutorial(FIELD_TUTORIAL_GOLDEN, false);
        }
    }
    // Counted after the loop, so the golden test above sees 0 throughout the turn's first wave;
    // Update sets it back once no cascade runs.
    if (any)
        ++m_comboWave;
}

void Field::FishkaHasBlown(const Pointi& cell, bool writeBack)
{
    if (!IsInside(cell))
        throw std::out_of_range("Field::FishkaHasBlown(): index out of range");
    // Each call pays back one count. A call too many means the board and its pieces no longer
    // agree, so it throws rather than refill at a wrong moment.
    if (--m_blownInColumn[cell.x] < 0)
        throw std::logic_error("Field::FishkaHasBlown(): synchronization is corrupt");
    if (writeBack)
    {
        if (const FieldPiece* f = GetFishkaAt(cell))
            Cell(cell.x, cell.y) = FieldElem(f->GetElem().GetCode(), EXTRA_NONE);
    }
    // The refill waits for the last blown piece of the whole board, not of one column.
    for (int x = 0; x < m_width; ++x)
        if (m_blownInColumn[x] != 0)
            return;
    RefillColumns();
}

void Field::BlowGoldenFishka(FieldPiece* golden)
{
    ASSERT(golden && golden->GetMoveState() == FieldPiece::STANDING);
    ASSERT(golden->GetElem().GetCode() == ELEM_GOLDEN);
    const Pointi cell = GetCellAt(golden->GetPos(), CELL_RADIUS);
    if (cell == INVALID_POINT)
        return;
    // The cell is marked and counted here just as BlowGroups does it, because LaunchBlownFishkas
    // finds what to launch by the codes in the cells.
    SetElem(cell, FieldElem(ELEM_BLOWN, EXTRA_NONE));
    ++m_blownInColumn[cell.x];
    StartCascade();
}

// No blow until pieces land again; the ring under the mouse is let go and the hint is stale.
void Field::StartCascade()
{
    m_blowTimer = BLOW_TIMER_NEVER;
    m_state = STATE_CASCADE;
    if (m_host)
        m_host->DetachCursorRotator();
    m_hint = RotationMove();
    LaunchBlownFishkas();
}

// ---- Column refill ----

void Field::RefillColumns()
{
    ColumnFallInfo info[MAX_FIELD_SIZE];
    // All columns drop before any is refilled: the new colours are compared with neighbouring
    // columns, which must already show their dropped state.
    for (int x = 0; x < m_width; ++x)
        DropColumn(x, info[x]);
    int golden = -1;
    if (m_stats && m_stats->IsGoldenDue())
    {
        std::vector<int>& columns = m_scratch.goldenColumns;
        columns.clear();
        for (int x = 0; x < m_width; ++x)
            if (info[x].count > 0)
                columns.push_back(x);
        if (!columns.empty())
            golden = columns[IntRandom(static_cast<unsigned>(columns.size()))];
    }
    for (int x = 0; x < m_width; ++x)
        SpawnColumn(x, info[x], x == golden);
}

void Field::DropColumn(int column, ColumnFallInfo& info)
{
    info = ColumnFallInfo();
    std::vector<Pointi>& targets = m_scratch.dropTargets;
    targets.clear();
    Pointi hole = INVALID_POINT;
    bool found = false;
    int below = 0;
    int below2 = 0;
    // Walks from the bottom up. The first marked cell is the lowest hole; each piece above it gets
    // the current hole, which then moves up one. With rows 1 and 2 blown, the piece in row 0 is
    // sent to row 2 and the hole ends at row 1, where the first new piece goes, the second going
    // to row 0.
    for (int y = m_height - 1; y >= 0; --y)
    {
        const Pointi cell(column, y);
        if (IsCellInMask(cell) == 0)
            continue;
        if (IsElemMarkedForBlow(cell))
        {
            ++info.count;
            if (!found)
                hole = cell;
            found = true;
            continue;
        }
        const int code = Cell(cell.x, cell.y).GetCode();
        // Remembers the last two colours met on the way up, which the new pieces will land on;
        // PickSpawnColor uses them to avoid three in a line.
        if (IsColorElem(code))
        {
            below2 = below;
            below = code;
        }
        if (found)
        {
            targets.push_back(hole);
            hole.y -= 1;
        }
    }
    if (!found)
        return;
    Vector2 spawn = GetCellPos(hole);
    FieldPieces& pieces = m_scratch.dropped;
    GetColumnFishkas(column, pieces);
    if (!targets.empty() && !pieces.empty())
    {
        const float top = GetCellPos(targets.front()).y;
        size_t i = 0;
        for (FieldPiece* p : pieces)
        {
            // A piece still falling through from an earlier wave could outnumber the targets: it keeps its course.
            if (p->GetPos().y > top || i >= targets.size())
                continue;
            p->FallTo(GetCellPos(targets[i]), false);
            SetElem(targets[i], FieldElem());
            ++i;
        }
        // New pieces queue above the topmost piece of the column, which may still be high above
        // the board, so they do not overlap it. Its colour and the next one down replace those
        // read from the cells.
        spawn = pieces.back()->GetPos();
        below = pieces.back()->GetElem().GetCode();
        below2 = pieces.size() > 1 ? pieces[pieces.size() - 2]->GetElem().GetCode() : 0;
    }
    else
    {
        // With nothing to drop, the queue starts just above the topmost hole: in a column of eight
        // blown entirely, the hole is row 7, seven rows are taken off here and one more below, so
        // the first piece enters at row -1.
        spawn.y -= (info.count - 1) * m_cellSize;
    }
    info.spawnPos = spawn - Vector2(0.0f, m_cellSize);
    info.firstFreeCell = hole;
    info.belowCode = below;
    info.belowCode2 = below2;
}

void Field::SpawnColumn(int /*column*/, const ColumnFallInfo& info, bool golden)
{
    Vector2 pos = info.spawnPos;
    Pointi cell = info.firstFreeCell;
    int b1 = info.belowCode;
    int b2 = info.belowCode2;
    const int goldenIndex = golden ? IntRandom(info.count) : -1;
    for (int i = 0; i < info.count; ++i)
    {
        int code;
        if (i == goldenIndex)
        {
            ++m_extrasAdded[EXTRA_GOLDEN];
            code = ELEM_GOLDEN;
            TellTutorial(FIELD_TUTORIAL_GOLDEN, true);
        }
        else
        {
            code = PickSpawnColor(cell, b1, b2);
        }
        b2 = b1;
        b1 = code;
        if (m_host)
            m_host->CreateFishka(code, pos)->FallTo(GetCellPos(cell), false);
        SetElem(cell, FieldElem());
        cell.y -= 1;
        pos.y -= m_cellSize;
    }
}

int Field::PickSpawnColor(const Pointi& cell, int below, int below2) const
{
    const FieldLevelProps& level = Level();
    int code = 0;
    // Rejects a third equal colour in a line, and also a second one or an equal neighbour unless
    // the level allows them by now. After ten draws the last colour is taken anyway, so the refill
    // cannot hang on a poor set of colours.
    for (int attempt = 0; attempt < SPAWN_COLOR_TRIES; ++attempt)
    {
        code = GetRandomColor();
        if (code == below && code == below2)
            continue;
        if (code == below && !AllowedBySameColorRule(level.AllowSameFallingColorsOnVertical))
            continue;
        if (AllowedBySameColorRule(level.AllowSameFallingColorsInNeighbourhood) || !HasSameColorNeighbour(cell, code))
            return code;
    }
    return code;
}

// The allowances are thresholds on the groups scored so far in the turn; 0 never allows.
bool Field::AllowedBySameColorRule(int threshold) const
{
    // With a threshold of 3 the rule relaxes once the combo index is 2. Without stats the index is
    // -1, the sum is 0 and positive thresholds never pass.
    return threshold != 0 && GetComboIndex() + 1 >= threshold;
}

int Field::GetComboIndex() const
{
    return m_stats ? m_stats->GetComboIndex() : -1;
}

bool Field::HasSameColorNeighbour(const Pointi& cell, int code) const
{
    // The five neighbours tested below can hold five different colours, so with fewer than six
    // there might be nothing left to draw, and the test is off.
    if (m_colors.size() < 6)
        return false;
    for (int d : {0, 1, 2, 3, 5})
    {
        const Pointi n = cell + NEIGHBOURS[d];
        if (IsInside(n) && Cell(n.x, n.y).GetCode() == code)
            return true;
    }
    return false;
}

// ---- Extra pieces ----

void Field::ApplyLevelProps()
{
    if (m_host)
    {
        const FieldLevelProps& level = Level();
        m_colors = level.FishkaColors;
        m_blockedCounter = TurnCounter(level.ExtraBlockedMinTurns, level.ExtraBlockedMaxTurns);
        m_whiteCounter = TurnCounter(level.ExtraWhiteMinTurns, level.ExtraWhiteMaxTurns);
        // The pieces owed at the start are paid out by the post-turn phase that follows the first
        // landing.
        m_bombsToAdd = level.NumBombsAtBeginning;
        m_onecoloredToAdd = level.NumOnecoloredAtBeginning;
    }
    else
    {
        m_colors.clear();
        for (int code = 1; code <= MAX_COLOR_CODE; ++code)
            m_colors.push_back(code);
        m_bombsToAdd = m_onecoloredToAdd = 0;
    }
    m_whiteMode = false;
    m_tickingBombs = 0;
    std::fill(std::begin(m_extrasAdded), std::end(m_extrasAdded), 0);
}

bool Field::AddNextExtra()
{
    // Slot 0 records that the phase has taken its first step; ResetPostTurn clears it. Returning
    // true asks for another step, false ends the phase.
    const bool first = !m_addedThisPhase[0];
    m_addedThisPhase[0] = true;
    const int whites = CountFishkasOfKind(EXTRA_WHITE);
    // The phase's first step only switches the white look when it has to change.
    if (first && SetWhiteMode(whites > 0))
        return true;
    const int kind = ChooseExtraKind(whites);
    if (kind == EXTRA_NONE)
        return false;
    if (!AddExtraElem(kind))
    {
        // Nothing plain was found to carry it: what was owed stays owed.
        if (kind == EXTRA_BOMB)
            ++m_bombsToAdd;
        else if (kind == EXTRA_ONECOLORED)
            ++m_onecoloredToAdd;
        return false;
    }
    m_addedThisPhase[kind] = true;
    TellTutorial(FishkaFeatureToTutorialType(kind), true);
    return true;
}

// Picks by priority: bombs, one-coloured, blocked, white. The debt of the first two is paid on
// choosing, so AddNextExtra has to put it back when no piece could take it; blocked and white come
// at most once a phase.
int Field::ChooseExtraKind(int whites)
{
    const FieldLevelProps& level = Level();
    if (m_bombsToAdd > 0)
    {
        if (CountFishkasOfKind(EXTRA_BOMB) < level.MaxNumBombs)
        {
            --m_bombsToAdd;
            return EXTRA_BOMB;
        }
        // A board full of bombs cancels the rest: with a limit of 3 and three bombs standing, two
        // still owed are forgotten, not saved for later.
        m_bombsToAdd = 0;
    }
    if (m_onecoloredToAdd > 0)
    {
        --m_onecoloredToAdd;
        return EXTRA_ONECOLORED;
    }
    if (m_blockedCounter.IsTriggered() && CountFishkasOfKind(EXTRA_BLOCKED) < level.MaxNumBlocked &&
        !m_addedThisPhase[EXTRA_BLOCKED])
        return EXTRA_BLOCKED;
    if (m_whiteCounter.IsTriggered() && whites == 0 && !m_addedThisPhase[EXTRA_WHITE])
        return EXTRA_WHITE;
    return EXTRA_NONE;
}

bool Field::AddExtraElem(int kind)
{
    // Ten random cells are tried; one without a standing plain piece wastes its try, so a crowded
    // board can fail even if a plain piece exists.
    for (int attempt = 0; attempt < EXTRA_TRIES; ++attempt)
    {
        const Pointi cell = GetRandomCell();
        FieldPiece* p = GetFishkaAt(cell);
        if (!p || !p->IsPlain())
            continue;
        if (kind != EXTRA_PAIRED)
        {
            ++m_extrasAdded[kind];
            p->SetKind(kind);
            return true;
        }
        if (FieldPiece* q = FindPairPartner(cell))
        {
            // m_host is set here: without one GetFishkaAt finds no piece and the loop never gets
            // this far.
            m_host->PairFishkas(p, q);
            ++m_extrasAdded[EXTRA_PAIRED];
            return true;
        }
    }
    return false;
}

FieldPiece* Field::FindPairPartner(const Pointi& cell) const
{
    FieldPieces& pieces = m_scratch.partners;
    GetLiveFishkas(pieces);
    for (FieldPiece* q : pieces)
        if (q->IsPlain() && HexDistance(GetCellAt(q->GetPos(), CELL_RADIUS), cell) == 1)
            return q;
    return nullptr;
}

void Field::ForceExtraElem(int kind)
{
    if (kind == EXTRA_GOLDEN)
        return;
    const int type = FishkaFeatureToTutorialType(kind);
    if (AddExtraElem(kind) && type != FIELD_TUTORIAL_NONE)
        TellTutorial(type, true);
    m_hint = RotationMove();
    FindHint();
}

void Field::MakeRandomOnecolored(int code)
{
    FieldPieces& plain = m_scratch.plain;
    GetLiveFishkas(plain);
    std::erase_if(plain, [code](const FieldPiece* p) { return !p->IsPlain() || p->GetElem().GetCode() != code; });
    if (!plain.empty())
        plain[IntRandom(static_cast<unsigned>(plain.size()))]->SetKind(EXTRA_ONECOLORED);
}

int Field::GetScoreForGroup(int size) const
{
    if (size < m_minGroupSize)
        return 0;
    // The step grows by 10 with each extra piece. With a minimum of 3, groups of 3, 4, 5 and 6
    // score 30, 40, 60 and 90.
    const int d = size - m_minGroupSize;
    return 30 + (10 * d * (d + 1)) / 2;
}

float Field::GetComboCoeff(int n)
{
    // For n = 0 to 4 this gives 0, 1, 1.5, 2.5 and 4; without the separate case zero would give 1.
    return n == 0 ? 0.0f : 1.0f + n * (n - 1) * 0.5f * 0.5f;
}

void Field::TellTutorial(int type, bool appeared) const
{
    if (m_tutorialCallback)
        m_tutorialCallback(type, appeared);
}

// ---- Moves, hints and refills ----

bool Field::CheckMove(RotationMove& move)
{
    return move.Evaluate(*this);
}

RotationMove& Field::FindHint()
{
    const bool noGroupsBefore = !HasGroups();
    if (!m_hint.IsEmpty())
    {
        // Landings and new extras leave the cache alone, so it is tried again before it is trusted.
        RotationMove cached(m_hint.GetCentre(), m_hint.GetSteps());
        if (cached.Evaluate(*this, noGroupsBefore))
        {
            m_hint = cached;
            return m_hint;
        }
    }
    // A few random cells come first, so that the hint varies; the full scan below then makes sure
    // that an existing move is found.
    for (int probe = 0; probe < HINT_PROBES; ++probe)
    {
        const int y = IntRandom(m_height);
        const int x = IntRandom(m_width);
        if (IsValidCell(Pointi(x, y)) && FindHintAt(Pointi(x, y), noGroupsBefore))
            return m_hint;
    }
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            if (IsValidCell(Pointi(x, y)) && FindHintAt(Pointi(x, y), noGroupsBefore))
                return m_hint;
    m_hint = RotationMove();
    return m_hint;
}

bool Field::FindHintAt(const Pointi& cell, bool noGroupsBefore)
{
    if (noGroupsBefore && m_rotatorCell == INVALID_POINT)
        return FindHintAtRestingBoard(cell);
    for (int steps : HINT_STEPS)
    {
        m_hint = RotationMove(cell, steps);
        if (m_hint.Evaluate(*this, noGroupsBefore))
            return true;
    }
    return false;
}

// The same answer as testing every step in turn, but the ring is read once and only turns
// that can make a group are tried: on a board without groups a turn that changes nothing,
// or one already tried, cannot, and any new group runs through a cell whose code changed.
bool Field::FindHintAtRestingBoard(const Pointi& centre)
{
    FieldElem ring[6];
    HexDir start;
    int count = 0;
    CollectRotationRing(*this, centre, ring, start, count);
    if (count == 0 || RotationMove::IsBlocked(ring, count))
        return false;
    // Ring cells follow each other around the centre from start, wrapping after direction 5: start
    // 4 with three cells means neighbours 4, 5 and 0.
    int cells[6];
    for (int i = 0; i < count; ++i)
        cells[i] = Index(centre + NEIGHBOURS[(start.Get() + i) % 6]);
    bool tried[6] = {true}; // shift 0 changes nothing
    for (int steps : HINT_STEPS)
    {
        const int shift = RotationMove::ShiftOf(steps, count);
        if (tried[shift])
            continue;
        tried[shift] = true;
        FieldElem turned[6];
        RotationMove::TurnRing(ring, count, shift, turned);
        // A new group needs a cell whose code the turn changed.
        int changed[6];
        int numChanged = 0;
        for (int i = 0; i < count; ++i)
        {
            m_cells[cells[i]] = turned[i];
            if (turned[i].GetCode() != ring[i].GetCode())
                changed[numChanged++] = cells[i];
        }
        const bool found = HasGroupThrough(changed, numChanged);
        // The ring is put back before anything else, so that Evaluate below and the next turn
        // start from the board as it stands.
        for (int i = 0; i < count; ++i)
            m_cells[cells[i]] = ring[i];
        if (found)
        {
            m_hint = RotationMove(centre, steps);
            const bool passes = m_hint.Evaluate(*this, true);
            ASSERT(passes);
            return true;
        }
    }
    return false;
}

void Field::FillRandomNoGroups()
{
    ApplyLevelProps();
    FillWith(ELEM_EMPTY);
    for (int refill = 0;; ++refill)
    {
        if (refill == MAX_REFILLS)
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("No board with a move found in %d fillings: check the level's \"FishkaColors\" (%d colours), "
                        "\"NumDibsToBlow\" (%d) and the board of \"field.cfg\"",
                        MAX_REFILLS, static_cast<int>(m_colors.size()), m_minGroupSize);
        // A filling has no two touching cells alike, so it is the lack of a move that sends it
        // round again, up to MAX_REFILLS times.
        FillRandomOnce();
        m_hint = RotationMove();
        if (!FindHint().IsEmpty())
            break;
    }
    std::fill(std::begin(m_blownInColumn), std::end(m_blownInColumn), 0);
}

void Field::FillRandomUnchecked()
{
    ApplyLevelProps();
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            Cell(x, y) = IsCellInMask(Pointi(x, y)) != 0 ? FieldElem(GetRandomColor(), EXTRA_NONE) : FieldElem();
}

// Each cell differs from the three neighbours filled before it, so no two neighbours match.
void Field::FillRandomOnce()
{
    // The scan goes column by column, so the cell above and the two touching cells of the previous
    // column are already filled; the other three neighbours compare themselves with this one in
    // turn.
    static constexpr Pointi EARLIER[3] = {{0, -1}, {-1, 0}, {-1, 1}};
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
        {
            const Pointi cell(x, y);
            if (IsCellInMask(cell) == 0)
                continue;
            int earlier[3];
            for (int i = 0; i < 3; ++i)
            {
                const Pointi n = cell + EARLIER[i];
                earlier[i] = IsValidCell(n) ? Cell(n.x, n.y).GetCode() : 0;
            }
            Cell(x, y) = FieldElem(DrawColorUnlike(earlier), EXTRA_NONE);
        }
}

int Field::DrawColorUnlike(const int (&earlier)[3]) const
{
    // At most three colours are forbidden, so with four different ones there is always one that
    // fits; MAX_COLOR_TRIES turns too small a set into an error instead of an endless loop.
    for (int attempt = 0; attempt < MAX_COLOR_TRIES; ++attempt)
    {
        const int code = GetRandomColor();
        if (code != earlier[0] && code != earlier[1] && code != earlier[2])
            return code;
    }
    throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
        .Format(
            "Too few colours in the level's \"FishkaColors\" (%d) to fill the board without groups; give at least 4",
            static_cast<int>(m_colors.size()));
}

void Field::CreateFishkas()
{
    m_hint = RotationMove();
    // Without pieces nothing will land, so the cells keep their colours.
    if (m_host)
    {
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
            {
                const Pointi cell(x, y);
                if (IsCellInMask(cell) == 0)
                    continue;
                FieldPiece* p =
                    m_host->CreateFishka(Cell(x, y).GetCode(), GetCellPos(cell + Pointi(0, -CREATE_ROWS_ABOVE)));
                p->FallTo(GetCellPos(cell), true);
                Cell(x, y) = FieldElem();
            }
    }
    // Starts as a cascade so that, once all have landed, Update passes through the post-turn phase
    // that adds the first extras.
    m_state = STATE_CASCADE;
}

// ---- The frame cycle ----

void Field::Update(float dt)
{
    if (m_stats)
        m_stats->Update(dt);
    switch (m_state)
    {
    case STATE_POST_TURN:
        UpdatePostTurn(dt);
        return;
    case STATE_IDLE:
    case STATE_CASCADE:
        break;
    default:
        ASSERT(!"unknown field state");
    }
    // Kept to notice the frame in which a cascade ends, which leads to the post-turn phase and not
    // straight to idle.
    const int previous = m_state;
    UpdateBlow(dt);
    if (m_state != STATE_CASCADE)
    {
        if (m_stats)
            m_stats->ResetComboState();
        m_comboWave = 0;
    }
    if (previous == STATE_CASCADE && m_state != STATE_CASCADE)
    {
        m_state = STATE_POST_TURN;
        ResetPostTurn();
    }
}

void Field::UpdatePostTurn(float dt)
{
    m_postTurnTimer -= dt;
    if (m_postTurnTimer >= 0.0f)
        return;
    m_postTurnTimer = POST_TURN_STEP;
    m_blockedCounter.NextTurn();
    m_whiteCounter.NextTurn();
    if (!AddNextExtra())
    {
        m_state = STATE_IDLE;
        if (m_host)
            m_host->ResetFlightSequence();
    }
}

void Field::UpdateBlow(float dt)
{
    bool noneTurning = true;
    bool allStanding = true;
    FieldPieces& pieces = m_scratch.framePieces;
    GetLiveFishkas(pieces);
    for (const FieldPiece* p : pieces)
    {
        const int state = p->GetMoveState();
        noneTurning = noneTurning && state != FieldPiece::ROTATING;
        allStanding = allStanding && state == FieldPiece::STANDING;
    }
    const bool noFishkasRotating = !allStanding || noneTurning;
    ASSERT(noFishkasRotating);
    // Blowing pieces do not stand, so while one is still alive allStanding holds the end of the
    // cascade back. Without ExplodeOnlyWhenAllStanding groups may blow while other pieces fall, as
    // long as none is rotating.
    const bool ready = Tuning().ExplodeOnlyWhenAllStanding ? allStanding : noneTurning;
    if (!ready)
        return;
    m_blowTimer -= dt;
    if (!(m_blowTimer < 0.0f))
        return;
    // Going idle needs all pieces standing; with some still falling the state is kept and groups
    // are looked for again next frame.
    if (BlowGroups())
        StartCascade();
    else if (allStanding)
        m_state = STATE_IDLE;
}

void Field::ResetPostTurn()
{
    m_postTurnTimer = POST_TURN_START;
    std::fill(std::begin(m_addedThisPhase), std::end(m_addedThisPhase), false);
}

void Field::OnFishkaLanded(FieldPiece* piece)
{
    const Pointi cell = GetCellAt(piece->GetPos(), CELL_RADIUS);
    // A piece that lands off the board writes no cell, yet the timer below restarts for any
    // landing, which gives groups a tenth of a second before they blow.
    if (IsInside(cell))
        Cell(cell.x, cell.y) = piece->GetElem();
    m_blowTimer = BLOW_TIMER_AFTER_LANDING;
}

void Field::ShowGroups()
{
    FieldGroups& groups = m_scratch.shown;
    FindGroupsWithOnecolored(groups);
    bool any = false;
    for (const FieldGroup& group : groups)
        for (const Pointi& cell : group)
            if (FieldPiece* f = GetFishkaAt(cell))
            {
                f->ShowGroupLinks();
                any = true;
            }
    if (any)
        PlaySound(SOUND_GROUP, false, true);
}

bool Field::SetWhiteMode(bool on)
{
    if (m_whiteMode == on)
        return false;
    m_whiteMode = on;
    FieldPieces& pieces = m_scratch.whitened;
    GetLiveFishkas(pieces);
    for (FieldPiece* p : pieces)
        p->SetWhite(on);
    PlaySound(SOUND_WHITE, false, true);
    return true;
}

void Field::BeginBombSound()
{
    // Bombs are counted, since they share one looping sound: of two ticking bombs the first to end
    // leaves a count of one and the loop goes on.
    ++m_tickingBombs;
    ResumeBombSound();
}

void Field::EndBombSound()
{
    --m_tickingBombs;
    if (m_tickingBombs < 1)
        PauseBombSound();
}

void Field::ResumeBombSound()
{
    if (m_tickingBombs > 0)
        PlaySound(SOUND_BOMB, true, false);
}

void Field::PauseBombSound()
{
    // The count stays as it is, so ResumeBombSound can pick the loop up again.
    if (m_host && m_sounds[SOUND_BOMB] != -1)
        m_host->StopSound(m_sounds[SOUND_BOMB]);
}

void Field::ResetBombSound()
{
    m_tickingBombs = 0;
    PauseBombSound();
}

void Field::PlaySound(int sound, bool loop, bool evenIfPlaying) const
{
    if (m_host && m_sounds[sound] != -1)
        m_host->PlaySound(m_sounds[sound], loop, evenIfPlaying);
}

int Field::GetScore() const
{
    return m_stats ? m_stats->GetShownScore() : 0;
}
