/*
 * Builds a throwaway Field for each level over a host that has settings but no pieces, and lets
 * the field's own random refill show whether a board can be found. The colour count is checked
 * first, and a refill that throws is reported again with the level, board and tuning values that
 * led to it. The first level that fails ends the check.
 */
#include "gamelogic/BoardTrial.h"

#include <exception>
#include <string>

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "gamelogic/Field.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldHost.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/LevelProps.h"

namespace
{
// The fill gives each cell a colour unlike three neighbours filled before it.
const size_t MIN_COLOURS = 4;
// Fixed, so the same settings give the same verdict on every run.
const unsigned TRIAL_SEED = 20240501u;

// A board with no pieces: the refill works on its cells alone, with the game's tuning and
// one level's colours.
class TrialHost : public FieldHost
{
public:
    // The host keeps its own tuning and level properties, and the getters return references to
    // these members, so it must outlive the field using it.
    TrialHost(const GameLogicConfig& tuning, const LevelProps& level) : m_tuning(tuning), m_level(level) {}

    const FieldTuning& GetTuning() const override { return m_tuning; }
    const FieldLevelProps& GetLevelProps() const override { return m_level; }
    void GetFishkas(std::vector<FieldPiece*>& pieces) const override { pieces.clear(); }
    FieldPiece* CreateFishka(int, const Vector2&) override { return nullptr; }
    void PairFishkas(FieldPiece*, FieldPiece*) override {}
    void DetachCursorRotator() override {}
    void ResetFlightSequence() override {}
    int LoadSound(const char*) override { return -1; }
    void PlaySound(int, bool, bool) override {}
    void StopSound(int) override {}

private:
    FieldTuning m_tuning;
    FieldLevelProps m_level;
};

// Counts the nonzero entries of the mask, which holds size.x * size.y of them; the number serves
// the error message only.
int CountCells(const FieldConfig& board)
{
    const Pointi size = board.GetSize();
    int cells = 0;
    for (int i = 0; i < size.x * size.y; ++i)
        cells += board.GetFieldMask()[i] != 0 ? 1 : 0;
    return cells;
}
} // namespace

void CheckBoardsCanMove(const FieldConfig& board, const LevelPropsCollection& levels, const GameLogicConfig& tuning)
{
    // One stream spans the whole loop, so the draws for a level depend on the levels before it.
    const ScopedRandomStream draws(TRIAL_SEED);
    // Levels are numbered from 1, the same number the messages print.
    for (int n = 1; n <= levels.GetNumLevels(); ++n)
    {
        const LevelProps& level = levels.GetLevelProps(static_cast<uint32_t>(n));
        const size_t colours = level.FishkaColors.size();
        // Thrown outside the try below, so this message reaches the caller without being wrapped
        // in the other one.
        if (colours < MIN_COLOURS)
            throw FormattedException("levels.cfg [Level%d]: FishkaColors must hold at least %d colours to fill the "
                                     "board without groups, not %d",
                                     n, static_cast<int>(MIN_COLOURS), static_cast<int>(colours));
        // Declared before the field so that it is destroyed after it.
        TrialHost host(tuning, level);
        Field field(board, &host, nullptr);
        try
        {
            field.FillRandomNoGroups();
        }
        catch (const std::exception& e)
        {
            const Pointi size = board.GetSize();
            // Adds the settings to the refill's own reason, which is kept at the end of the
            // message.
            throw FormattedException(
                "No board with a move for levels.cfg [Level%d] (FishkaColors: %d colours) on the %dx%d board of "
                "field.cfg (%d cells) with config.cfg NumDibsToBlow = %d: %s",
                n, static_cast<int>(colours), size.x, size.y, CountCells(board), tuning.NumDibsToBlow, e.what());
        }
    }
}
