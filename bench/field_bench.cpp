// The board's searches and frame on the largest board (25 by 25, every cell on) and on the game's own.

#include "tests/support/BoardWorld.h"
#include "tests/support/HeadlessGame.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int LARGEST = MAX_FIELD_SIZE;

// The game's data behind a headless engine, with the pieces' animations and sounds.
struct Game : HeadlessGame
{
    Game() : HeadlessGame("field-bench") { LoadResources(); }
};

std::vector<int> Colours(int n)
{
    std::vector<int> colours;
    for (int code = 1; code <= n; ++code)
        colours.push_back(code);
    return colours;
}

// Codes (x + a*y) mod m + 1 that never repeat within two steps: no turn of a ring can
// then bring three alike together, so the hint search must try every ring and every step.
void FillWithoutMoves(Field& f)
{
    for (int m = 7; m <= MAX_COLOR_CODE; ++m)
        for (int a = 0; a < m; ++a)
        {
            bool ok = true;
            for (int dx = -2; dx <= 2 && ok; ++dx)
                for (int dy = -2; dy <= 2 && ok; ++dy)
                {
                    const int d = HexDistance(Pointi(0, 0), Pointi(dx, dy));
                    ok = d == 0 || d > 2 || ((dx + a * dy) % m + m) % m != 0;
                }
            if (!ok)
                continue;
            for (int x = 0; x < f.GetWidth(); ++x)
                for (int y = 0; y < f.GetHeight(); ++y)
                    f.SetElem(Pointi(x, y), FieldElem((x + a * y) % m + 1, EXTRA_NONE));
            return;
        }
}

std::unique_ptr<BoardWorld> GameBoardWorld()
{
    static std::unique_ptr<FieldConfig> config;
    if (!config)
        config = std::make_unique<FieldConfig>(ReadFileBytes(GAME_SOURCE_DIR "/data/field.cfg"), "field.cfg");
    return std::make_unique<BoardWorld>(config->GetSize().x, config->GetSize().y, config->GetFieldMask());
}

void BM_FindGroups(benchmark::State& state)
{
    Game game;
    BoardWorld world(LARGEST, LARGEST);
    world.Level().FishkaColors = Colours(5);
    SeedRandom(1);
    world.field->FillRandomNoGroups();
    FieldGroups groups;
    for (auto _ : state)
    {
        world.field->FindGroups(groups);
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_FindGroups)->Unit(benchmark::kMicrosecond);

// A blow of every group of a random board, the reports of its pieces, the drop and the spawn.
void BM_BlowDropSpawn(benchmark::State& state)
{
    Game game;
    BoardWorld world(LARGEST, LARGEST);
    world.Level().FishkaColors = Colours(5);
    world.field->ApplyLevelProps();
    SeedRandom(2);
    Field& f = *world.field;
    for (int x = 0; x < LARGEST; ++x)
        for (int y = 0; y < LARGEST; ++y)
            f.SetElem(Pointi(x, y), FieldElem(f.GetRandomColor(), EXTRA_NONE));
    const Field board(f);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int x = 0; x < LARGEST; ++x)
            for (int y = 0; y < LARGEST; ++y)
                f.SetElem(Pointi(x, y), board.GetElem(Pointi(x, y)));
        world.ClearPieces();
        world.PlacePieces();
        state.ResumeTiming();
        f.BlowGroups();
        f.LaunchBlownFishkas();
        for (int x = 0; x < LARGEST; ++x)
            for (int y = 0; y < LARGEST; ++y)
                if (f.IsElemMarkedForBlow(Pointi(x, y)))
                    f.FishkaHasBlown(Pointi(x, y), false);
    }
}
BENCHMARK(BM_BlowDropSpawn)->Unit(benchmark::kMicrosecond);

void BM_FillRandomNoGroups(benchmark::State& state)
{
    Game game;
    BoardWorld world(LARGEST, LARGEST);
    world.Level().FishkaColors = Colours(5);
    SeedRandom(3);
    for (auto _ : state)
        world.field->FillRandomNoGroups();
}
BENCHMARK(BM_FillRandomNoGroups)->Unit(benchmark::kMicrosecond);

void FindHintWithoutMoves(benchmark::State& state, BoardWorld& world)
{
    FillWithoutMoves(*world.field);
    for (auto _ : state)
    {
        const RotationMove& hint = world.field->FindHint();
        if (!hint.IsEmpty())
            state.SkipWithError("the board has a move");
    }
}

void BM_FindHintNoMove(benchmark::State& state)
{
    Game game;
    BoardWorld world(LARGEST, LARGEST);
    FindHintWithoutMoves(state, world);
}
BENCHMARK(BM_FindHintNoMove)->Unit(benchmark::kMicrosecond);

void BM_FindHintNoMoveGameBoard(benchmark::State& state)
{
    Game game;
    std::unique_ptr<BoardWorld> world = GameBoardWorld();
    FindHintWithoutMoves(state, *world);
}
BENCHMARK(BM_FindHintNoMoveGameBoard)->Unit(benchmark::kMicrosecond);

// A frame of the game's board at rest with its blow due, as every frame between turns
// runs it: the walk over the pieces and a group search that finds nothing.
void BM_UpdateAtRest(benchmark::State& state)
{
    Game game;
    std::unique_ptr<BoardWorld> world = GameBoardWorld();
    SeedRandom(4);
    world->field->FillRandomNoGroups();
    world->PlacePieces();
    world->field->Update(1.0f);
    for (auto _ : state)
        world->field->Update(HeadlessGame::STEP);
    if (!world->field->IsIdle())
        state.SkipWithError("the board left its rest");
}
BENCHMARK(BM_UpdateAtRest)->Unit(benchmark::kMicrosecond);

// For comparison: the same search with a whole-board copy and a full group search per try.
void BM_FindHintNoMoveCopyPerTry(benchmark::State& state)
{
    Game game;
    BoardWorld world(LARGEST, LARGEST);
    Field& f = *world.field;
    FillWithoutMoves(f);
    FieldGroups groups;
    for (auto _ : state)
    {
        bool found = false;
        for (int x = 0; x < LARGEST && !found; ++x)
            for (int y = 0; y < LARGEST && !found; ++y)
                for (int steps : {0, -1, 1, -2, 2, -3})
                {
                    Field copy(f);
                    RotationMove move(Pointi(x, y), steps);
                    if (!move.ApplyTo(copy))
                        continue;
                    copy.FindGroupsWithOnecolored(groups);
                    found = found || !groups.empty();
                }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindHintNoMoveCopyPerTry)->Unit(benchmark::kMicrosecond);
} // namespace
