// The bonus game on the built data: waves launched once the screen is empty,
// spacing of a wave's pieces, bounded spawn draws, paths and escapes, catches
// with their combo scores and banners, the bad piece and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/FileServer.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/FieldConfig.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/InGameWorld.h"
#include "platform/EngineTesting.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

namespace
{
// One call of AddGroupScoreBanner as the game made it. Entries stay in call order, so a test can
// tell which banner of a catch came first.
struct Banner
{
    int value;
    int kind;
    Vector2 pos;
};

// Stands in the world where the scene would be and records score banners without drawing them. The
// override ignores the container and does not call the base, so a banner adds no object that could
// disturb the counts of a test.
class BannerScene : public FishkaScene
{
public:
    void AddGroupScoreBanner(ObjContainer*, int value, int kind, const Vector2& pos) override
    {
        banners.push_back({value, kind, pos});
    }
    std::vector<Banner> banners;
};

// Draws given one by one; once they run out, the middle of the range.
class ScriptedDraws
{
public:
    ScriptedDraws()
    {
        // The lambda holds a pointer to this object, so the object must stay where it is and
        // outlive every draw made through it. The destructor removes the lambda again, which keeps
        // later tests from drawing through a destroyed queue.
        SetRandomSource([this] {
            // The fallback lets a test script only the draws it cares about. Later ones get the
            // middle of the range, which for a range symmetric about zero means practically no
            // deviation.
            if (draws.empty())
                return RANDOM_MAX / 2;
            const int r = draws.front();
            draws.pop_front();
            return r;
        });
    }
    ~ScriptedDraws() { SetRandomSource({}); }
    std::deque<int> draws;
};

// The draw that makes RandomUniform(0, 1) give about t.
int DrawFor(float t)
{
    // Rounds to the nearest draw instead of cutting off. DrawFor(0) is 0 and DrawFor(1) is
    // RANDOM_MAX, so t has to lie within 0 and 1 to give a draw in range.
    return static_cast<int>(std::lround(t * RANDOM_MAX));
}
} // namespace

// Runs the bonus game by hand in fixed steps, without the application's own loop. The scene and
// stats pointers point into the world and go stale when it is replaced, while the game is an
// object of the container. A test changes its level copy first, then calls MakeGame, then Step.
class BonusGame1Test : public GameWorld
{
protected:
    // A power of two, so timers count down without rounding.
    static constexpr float STEP = 1.0f / 64.0f;

    void SetUp() override
    {
        // The base comes first, because the lines below already use the application and the game
        // logic it starts.
        GameWorld::SetUp();
        g_app->LoadAnimations();
        BonusGame1Fishka::LoadSounds();
        MakeWorld();
        // A copy, so a test can change values without touching the player's real level. The
        // settings that follow make the plainest game: four good pieces, one at a time, all from
        // the top. Tests change them before MakeGame, which passes the level to the game's
        // constructor.
        level = std::make_unique<LevelProps>(g_gameLogic->GetPlayer().GetCurLevelProps());
        level->BonusGame1NumFishkas = 4;
        level->BonusGame1DoubleProbability = 0.0f;
        level->BonusGame1BadProbability = 0.0f;
        level->BonusGame1AllowedDirections = {BonusGame1Field::SIDE_TOP};
        // The x value is the life of pieces from the left and right, the y value that of pieces
        // from the top and bottom. With only the top allowed, a launched piece lives 1 second.
        level->BonusGame1FishkaLifeTime = Vector2(2.0f, 1.0f);
    }

    void TearDown() override
    {
        // The world goes while the engine it was built on is still up, then the base takes that
        // down.
        world.reset();
        GameWorld::TearDown();
    }

    // A fresh world in the emptied container, its scene recording the banners.
    void MakeWorld()
    {
        // The old world has to be gone before the new one is built, since both work on the same
        // container. The game pointer is stale from here until MakeGame is called again.
        world.reset();
        auto banners = std::make_unique<BannerScene>();
        // The raw pointer is taken before the scene is moved into the world, as the unique_ptr is
        // empty afterwards.
        scene = banners.get();
        world = std::make_unique<InGameWorld>(container, std::make_unique<FieldConfig>("field.cfg"), nullptr,
                                              std::move(banners));
        stats = &world->GetStats();
    }

    BonusGame1Field* MakeGame()
    {
        game = new BonusGame1Field(stats, *level);
        container.AddObj(game);
        return game;
    }

    void Step(int frames = 1)
    {
        // Each frame updates everything first and removes dead objects afterwards. A piece that
        // dies in one frame is therefore gone by its end, and the game can answer to the empty
        // screen only in the next.
        for (int i = 0; i < frames; ++i)
        {
            container.Update(STEP);
            container.ProcessRemovals();
        }
    }

    std::vector<BonusGame1Fishka*> Pieces()
    {
        std::vector<BonusGame1Fishka*> pieces;
        // The container also holds the game itself and whatever else the world adds, so the cast
        // picks out the pieces. Those already killed but not yet removed are left out. Caught and
        // swelling pieces still count until they die.
        for (Obj* o : container)
            if (auto* piece = dynamic_cast<BonusGame1Fishka*>(o); piece && piece->IsAlive())
                pieces.push_back(piece);
        return pieces;
    }

    // Frames for a timer of that length to fall below 0.
    static int FramesFor(float seconds) { return static_cast<int>(std::floor(seconds / STEP)) + 1; }

    // Clicks the piece where it is; the score banner lands beside the point.
    void Click(BonusGame1Fishka* piece) { ASSERT_GE(BonusGame1Field::ClickFishkas(container, piece->GetPos()), 1); }

    // Runs until no piece is left on screen (flights to the pig included).
    void UntilEmpty()
    {
        // Stops at the first frame without pieces, before the game's next update can launch
        // another wave. The limit of 1000 frames, about 15.6 seconds, turns a piece that never
        // goes into a failure instead of an endless loop. A failed assertion leaves only this
        // helper, not the calling test.
        for (int i = 0; i < 1000 && !Pieces().empty(); ++i)
            Step();
        ASSERT_TRUE(Pieces().empty());
    }

    ObjContainer container;
    std::unique_ptr<InGameWorld> world;
    BannerScene* scene = nullptr;
    FieldStats* stats = nullptr;
    std::unique_ptr<LevelProps> level;
    BonusGame1Field* game = nullptr;
};

TEST_F(BonusGame1Test, ReadsTheFourSidesAndTheLevelsTimesAndSpreads)
{
    // Two different values, so that a mix-up of the horizontal and vertical sides would show: left
    // and right must read 0.3, top and bottom 0.1.
    level->BonusGame1Angles = Vector2(0.3f, 0.1f);
    MakeGame();
    for (int side = 0; side < BonusGame1Field::NUM_SIDES; ++side)
    {
        const BonusGame1Field::SpawnSide& s = game->GetSpawnSide(side);
        const bool horizontal = BonusGame1Field::IsHorizontalDirection(side);
        EXPECT_FLOAT_EQ(s.direction.Length(), 1.0f) << side;
        EXPECT_FLOAT_EQ(s.lifeTime, horizontal ? 2.0f : 1.0f) << side;
        EXPECT_FLOAT_EQ(s.spread, horizontal ? 0.3f : 0.1f) << side;
        // The pieces fly into the screen from outside it.
        const Vector2 centre(512.0f, 384.0f);
        EXPECT_GT(Dot(s.direction, centre - s.spawnPoint1), 0.0f) << side;
    }
    const struct
    {
        int side, opposite;
    } OPPOSITES[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {-1, -1}, {4, -1}};
    // Numbers just outside the sides, -1 and 4, must give -1 rather than a side that could be used
    // as an index.
    for (const auto& c : OPPOSITES)
        EXPECT_EQ(BonusGame1Field::OppositeDirection(c.side), c.opposite) << c.side;
}

TEST_F(BonusGame1Test, ABrokenSidesFileIsNamedWithItsSideAndKey)
{
    // Three complete sides. Used alone it lacks the right one, and the later cases append a right
    // side with a single fault, so the message can only come from that fault.
    const std::string sides = "[Top]\nSpawnPoint1 = 0 -40\nSpawnPoint2 = 700 -40\nDirection = 0 1\n"
                              "[Bottom]\nSpawnPoint1 = 0 808\nSpawnPoint2 = 700 808\nDirection = 0 -1\n"
                              "[Left]\nSpawnPoint1 = -40 0\nSpawnPoint2 = -40 700\nDirection = 1 0\n";
    const struct
    {
        const char* name;
        std::string text; // none: no file at all
        std::vector<std::string> named;
    } CASES[] = {
        {"missing", "", {"BonusGame1Field:14: Cannot load configuration: 'bonusgame1.cfg' is missing"}},
        {"not the format",
         "a line without an equals sign\n",
         {"BonusGame1Field:14: Cannot load configuration: 'bonusgame1.cfg', line 1"}},
        {"a side missing", sides, {"bonusgame1.cfg", "Right"}},
        {"a key missing",
         sides + "[Right]\nSpawnPoint1 = 1064 0\nSpawnPoint2 = 1064 700\n",
         {"bonusgame1.cfg [Right]: ", "Direction"}},
        {"pieces that stand still",
         sides + "[Right]\nSpawnPoint1 = 1064 0\nSpawnPoint2 = 1064 700\nDirection = 0 0\n",
         {"bonusgame1.cfg [Right]: Direction must not be 0 0"}},
        {"a side far away",
         sides + "[Right]\nSpawnPoint1 = 1e30 0\nSpawnPoint2 = 1064 700\nDirection = -1 0\n",
         {"bonusgame1.cfg [Right]: SpawnPoint1 must hold two numbers"}},
    };
    const std::string folder = Root() + "/data";
    std::filesystem::create_directories(folder);
    for (const auto& c : CASES)
    {
        // Clears what the case before left behind, which matters for the case that needs no file
        // at all.
        std::filesystem::remove(folder + "/bonusgame1.cfg");
        if (!c.text.empty())
            std::ofstream(folder + "/bonusgame1.cfg") << c.text;
        TestGlobals files;
        files.Make(g_fileServer, nullptr, folder.c_str());
        // Stays empty if the constructor throws nothing. The search for the named parts then
        // fails, so a broken file that is accepted cannot pass.
        std::string message;
        try
        {
            BonusGame1Field broken(stats, *level);
        }
        catch (const std::exception& e)
        {
            message = e.what();
        }
        // Loading finds the same fault before any bonus game starts.
        EXPECT_EQ(ThrownMessage(BonusGame1Field::CheckConfig), message) << c.name;
        for (const std::string& part : c.named)
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
    }
}

TEST_F(BonusGame1Test, ANewWaveComesOnlyOnceTheScreenIsEmpty)
{
    MakeGame();
    Step();
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(game->GetRemaining(), 3);
    BonusGame1Fishka* first = Pieces()[0];
    // Top pieces live 1 s (the y of the life time; a piece moves in the frame it comes):
    // no second wave meanwhile.
    Step(FramesFor(1.0f) - 2);
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Pieces()[0], first);
    // The piece has now moved 65 times. After 64 frames of 1/64 second its life stood at exactly
    // 0, which does not end it yet; this frame takes it below.
    Step(); // runs out and goes
    EXPECT_TRUE(Pieces().empty());
    Step();
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(game->GetRemaining(), 2);
}

TEST_F(BonusGame1Test, DoubleWavesWhileAGoodPieceRemainsThenWonAndOverAfterHalfASecond)
{
    level->BonusGame1NumFishkas = 3;
    level->BonusGame1DoubleProbability = 1.0f;
    MakeGame();
    Step();
    // The first wave takes two of the three good pieces. With a double probability of 1, only the
    // lack of a further good piece can make the next wave a single one.
    EXPECT_EQ(Pieces().size(), 2u); // 3 -> 1 left
    UntilEmpty();
    Step();
    EXPECT_EQ(Pieces().size(), 1u); // the last one: nothing remains for a second
    EXPECT_EQ(game->GetRemaining(), 0);
    UntilEmpty();
    // An empty screen alone does not end the game: it finds out in its next update that nothing is
    // left to launch.
    EXPECT_FALSE(game->IsFinished());
    Step();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsWon());
    // FramesFor(0.5) is 33, so 32 frames run here and bring the half second to exactly 0. Only the
    // frame after them takes it below 0 and makes the game over.
    Step(FramesFor(0.5f) - 1);
    EXPECT_FALSE(game->IsOver());
    Step();
    EXPECT_TRUE(game->IsOver());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(game->GetCaught(), 0); // won however many were caught
}

TEST_F(BonusGame1Test, NoGoodPiecesToLaunchIsAWinAtTheFirstUpdate)
{
    level->BonusGame1NumFishkas = 0;
    MakeGame();
    Step();
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(BonusGame1Test, TheSecondPieceOfAWaveKeepsItsDistanceOnTheSameOrTheOppositeSide)
{
    level->BonusGame1AllowedDirections = {BonusGame1Field::SIDE_TOP, BonusGame1Field::SIDE_BOTTOM};
    level->BonusGame1DoubleProbability = 1.0f;
    // Without a wave the pieces fly straight, so a piece from the top or bottom keeps its x and
    // the positions below can be compared almost exactly.
    level->BonusGame1SinAmplitudeLimits = Vector2(0.0f, 0.0f);
    const float minDist = g_gameLogic->GetConfig().BonusGame1FishkaMinDist;
    const struct
    {
        int sideDraw; // IntRandom(2) for the opposite side: 1 takes it
        int expectedSide;
    } CASES[] = {{0, BonusGame1Field::SIDE_TOP}, {RANDOM_MAX, BonusGame1Field::SIDE_BOTTOM}};
    for (const auto& c : CASES)
    {
        MakeWorld();
        MakeGame();
        // Made after the game, so that nothing the constructor might draw can use up the list. It
        // lives for one case only and gives the random source back before the next.
        ScriptedDraws random;
        // First piece: side 0 (draw 0 of the list), position at the middle of the segment,
        // speed, angle, sine, amplitude, good, colour; then r, the side draw, and positions
        // first at the same x (refused), then at the far end.
        random.draws = {0,
                        DrawFor(0.5f),
                        0,
                        DrawFor(0.5f),
                        0,
                        0,
                        RANDOM_MAX,
                        0,
                        0,
                        c.sideDraw,
                        DrawFor(0.5f),
                        DrawFor(0.51f),
                        RANDOM_MAX};
        // One frame uses up the whole list. The positions 0.5 and 0.51 along the side are both too
        // near the first piece, and the third, RANDOM_MAX, is its far end. What the second piece
        // draws after that comes from the middle of the range, so its angle does not turn it
        // aside.
        Step();
        const std::vector<BonusGame1Fishka*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        // Both have made one frame's move since they came.
        const BonusGame1Field::SpawnSide& side = game->GetSpawnSide(c.expectedSide);
        EXPECT_NEAR(pieces[1]->GetPos().y, side.spawnPoint1.y, 10.0f);
        EXPECT_GT(std::fabs(pieces[1]->GetPos().x - pieces[0]->GetPos().x), minDist);
        EXPECT_NEAR(pieces[1]->GetPos().x, side.spawnPoint2.x, 0.01f);
    }
}

TEST_F(BonusGame1Test, ASideWithNoRoomForTheSpacingStillSpawnsAtItsFartherEnd)
{
    // No point of any segment lies this far from the origin along its axis.
    Tune().BonusGame1FishkaMinDist = 5000.0f;
    MakeGame();
    Vector2 pos = ZERO_VECTOR;
    const Vector2 reference(100.0f, 0.0f);
    // Called directly with a reference at x = 100. With 5000 demanded, no drawn position can be
    // accepted, so the search has to give up and fall back instead of running on.
    EXPECT_EQ(game->SpawnFishka(BonusGame1Field::SIDE_TOP, reference, &pos), BonusGame1Field::SIDE_TOP);
    const BonusGame1Field::SpawnSide& top = game->GetSpawnSide(BonusGame1Field::SIDE_TOP);
    // Works out the expected end from the loaded side instead of fixing it, so the test holds for
    // other spawn points too. At equal distances it expects the first point.
    const bool firstFarther = std::fabs(top.spawnPoint1.x - 100.0f) >= std::fabs(top.spawnPoint2.x - 100.0f);
    EXPECT_EQ(pos, firstFarther ? top.spawnPoint1 : top.spawnPoint2);
}

TEST_F(BonusGame1Test, LevelValuesThatWouldIndexPastTheSidesOrColoursAreRefused)
{
    const struct
    {
        std::vector<int32_t> directions;
        std::vector<int32_t> colors;
        const char* key;
    } CASES[] = {
        {{}, {1, 2}, "BonusGame1AllowedDirections"},
        {{0, 4}, {1, 2}, "BonusGame1AllowedDirections"},
        {{-1}, {1, 2}, "BonusGame1AllowedDirections"},
        {{0}, {}, "FishkaColors"},
    };
    for (const auto& c : CASES)
    {
        // The values are set on the shared level copy in each case, so both lists must be given
        // every time, the valid one included. The sides run from 0 to 3, which makes 4 and -1 the
        // nearest wrong values.
        level->BonusGame1AllowedDirections = c.directions;
        level->FishkaColors = c.colors;
        try
        {
            BonusGame1Field bad(stats, *level);
            ADD_FAILURE() << c.key << " accepted";
        }
        catch (const std::exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

TEST_F(BonusGame1Test, AColourWithoutATintIsDrawnUntinted)
{
    MakeGame();
    // Colours count from 1 and the tint table from 0, so colour 1 takes entry 0 and the table's
    // size plus one is the first colour without an entry. Such a piece gets opaque white, which
    // leaves its picture as it is.
    const int color = static_cast<int>(g_gameLogic->GetConfig().OneColoredAnimColors.size()) + 1;
    auto* piece = new BonusGame1Fishka(game, color, true, ZERO_VECTOR, Vector2(100.0f, 0.0f), 0.0f, 0.0f, 1.0f);
    container.AddObj(piece);
    EXPECT_EQ(piece->GetAnimColor(0), 0xFFFFFFFFu);
    auto* tinted = new BonusGame1Fishka(game, 1, true, ZERO_VECTOR, Vector2(100.0f, 0.0f), 0.0f, 0.0f, 1.0f);
    container.AddObj(tinted);
    EXPECT_EQ(tinted->GetAnimColor(0), g_gameLogic->GetConfig().OneColoredAnimColors[0]);
}

TEST_F(BonusGame1Test, APieceFollowsItsWavyPathAndEscapesWhenItsLifeRunsOut)
{
    MakeGame();
    const Vector2 start(100.0f, 200.0f), velocity(0.0f, 128.0f);
    const float coeff = 0.01f, amplitude = 20.0f;
    auto* piece = new BonusGame1Fishka(game, 1, true, start, velocity, coeff, amplitude, 0.5f);
    container.AddObj(piece);
    const int frames = 16;
    // The piece placed by hand keeps the screen occupied, so the game launches no wave and the
    // counts below see this piece alone. After 16 frames t is 0.25 s and d is 32, which puts the
    // piece at y = 232 and x = 100 + 20 * sin(0.32), about 106.3.
    Step(frames);
    const float t = frames * STEP;
    const float d = 128.0f * t;
    // The side vector of a downward flight is (1, 0): the wave swings along x.
    EXPECT_NEAR(piece->GetPos().x, start.x + std::sin(d * coeff) * amplitude, 1e-3f);
    EXPECT_NEAR(piece->GetPos().y, start.y + d, 1e-3f);
    EXPECT_EQ(piece->GetScale(), g_gameLogic->GetConfig().FishkaScale);
    EXPECT_EQ(piece->GetZ(), 2.0f);
    // 16 more frames make 32 in all and bring the life of 0.5 s to exactly 0, so the piece is
    // still there. The next frame ends it.
    Step(FramesFor(0.5f) - frames - 1);
    EXPECT_EQ(Pieces().size(), 1u);
    Step();
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(BonusGame1Test, CatchesScoreByTheBonusComboWhichAGoodEscapeResets)
{
    Tune().ScoreCoeffForGroup = 10;
    // Far more catches than this test makes, so no catch raises the board combo or adds a second
    // banner.
    Tune().BonusGame1NumFishkasForAddCombo = 100;
    // More pieces than the six cases use, so the game does not end during the test.
    level->BonusGame1NumFishkas = 10;
    MakeGame();
    const struct
    {
        bool catchIt;
        int score;      // of the piece when caught
        int bonusCombo; // once it has gone
    } CASES[] = {{true, 90, 1}, {true, 160, 2}, {false, 0, 0}, {true, 90, 1}, {true, 160, 2}, {true, 250, 3}};
    int caught = 0, targetScore = 0;
    for (const auto& c : CASES)
    {
        Step();
        ASSERT_EQ(Pieces().size(), 1u);
        BonusGame1Fishka* piece = Pieces()[0];
        if (c.catchIt)
        {
            // Kept before the click, because the banner is placed from the point of the press and
            // a caught piece sets off for the pig.
            const Vector2 at = piece->GetPos();
            Click(piece);
            EXPECT_EQ(piece->GetState(), BonusGame1Fishka::STATE_CAUGHT);
            EXPECT_EQ(piece->GetScore(), c.score);
            ASSERT_FALSE(scene->banners.empty());
            EXPECT_EQ(scene->banners.back().value, c.score);
            EXPECT_EQ(scene->banners.back().kind, 0);
            EXPECT_EQ(scene->banners.back().pos, at + Vector2(-5.0f, -30.0f));
            ++caught;
            targetScore += c.score;
        }
        // Waits for the flight of a caught piece, or lets one that was not caught live out its
        // time and escape. The piece pointer must not be used after this, as the piece has been
        // removed.
        UntilEmpty();
        EXPECT_EQ(game->GetBonusCombo(), c.bonusCombo);
        EXPECT_EQ(game->GetCaught(), caught);
        // The score reaches the statistics on arrival at the pig.
        EXPECT_EQ(stats->GetTargetScore(), targetScore);
        EXPECT_EQ(stats->GetTargetBlown(), caught);
    }
}

TEST_F(BonusGame1Test, EveryThirdCatchRaisesTheBoardComboOnArrival)
{
    Tune().BonusGame1NumFishkasForAddCombo = 3;
    level->BonusGame1NumFishkas = 7;
    MakeGame();
    // Starts from a value other than 0, so that a raise can be told from a combo set afresh: the
    // third catch makes 5 and the sixth makes 6.
    stats->SetCombo(4);
    for (int n = 1; n <= 6; ++n)
    {
        Step();
        ASSERT_EQ(Pieces().size(), 1u);
        BonusGame1Fishka* piece = Pieces()[0];
        const int comboBefore = stats->GetCombo();
        // Emptied for each catch, so the count and the index 0 below refer to this click alone.
        scene->banners.clear();
        Click(piece);
        const bool third = n % 3 == 0;
        EXPECT_EQ(piece->AddsCombo(), third) << n;
        ASSERT_EQ(scene->banners.size(), third ? 2u : 1u) << n;
        if (third)
        {
            // The combo banner comes before the score banner. It already announces the raised
            // value, although the combo itself goes up only when the piece arrives.
            EXPECT_EQ(scene->banners[0].kind, 1);
            EXPECT_EQ(scene->banners[0].value, comboBefore + 1);
        }
        EXPECT_EQ(stats->GetCombo(), comboBefore) << "raised at the click";
        UntilEmpty();
        EXPECT_EQ(stats->GetCombo(), comboBefore + (third ? 1 : 0)) << n;
    }
    EXPECT_EQ(stats->GetCombo(), 6);
}

TEST_F(BonusGame1Test, ABadPieceEndsTheGameLostAndSwellsAway)
{
    level->BonusGame1BadProbability = 1.0f;
    MakeGame();
    Step();
    ASSERT_EQ(Pieces().size(), 1u);
    BonusGame1Fishka* bad = Pieces()[0];
    ASSERT_FALSE(bad->IsGood());
    EXPECT_EQ(game->GetRemaining(), 4) << "a bad piece does not count";
    Click(bad);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsWon());
    EXPECT_EQ(bad->GetState(), BonusGame1Fishka::STATE_BLOWING_UP);
    const GameLogicConfig& cfg = g_gameLogic->GetConfig();
    // About halfway through the swelling, where the scale and the alpha must both lie strictly
    // between their start and end values.
    Step(FramesFor(cfg.BlowUpTime) / 2);
    EXPECT_GT(bad->GetScale(), cfg.FishkaScale);
    EXPECT_LT(bad->GetScale(), cfg.FishkaScale * cfg.BlowUpScale);
    EXPECT_LT(bad->GetAlpha(), 1.0f);
    EXPECT_GT(bad->GetAlpha(), 0.0f);
    UntilEmpty();
    // The half second after the end must be over as well. Three or more good pieces are still
    // unlaunched here, so a wave would appear if the loss did not stop them.
    Step(FramesFor(0.5f));
    EXPECT_TRUE(game->IsOver());
    EXPECT_TRUE(Pieces().empty()) << "no wave after the end";
}

TEST_F(BonusGame1Test, APressOnABadAndAGoodPieceClicksBothButCountsOnlyTheEnd)
{
    MakeGame();
    const Vector2 at(300.0f, 300.0f), v(0.0f, 100.0f);
    // The bad piece goes in first at the same point and speed as the good one. The press ends the
    // game with it, so the good piece is still caught and flies off, but brings no score and no
    // catch.
    auto* bad = new BonusGame1Fishka(game, 1, false, at, v, 0.0f, 0.0f, 5.0f);
    container.AddObj(bad);
    auto* good = new BonusGame1Fishka(game, 2, true, at, v, 0.0f, 0.0f, 5.0f);
    container.AddObj(good);
    EXPECT_EQ(BonusGame1Field::ClickFishkas(container, at), 2);
    EXPECT_FALSE(game->IsWon());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(good->GetState(), BonusGame1Fishka::STATE_CAUGHT);
    EXPECT_EQ(good->GetScore(), 0);
    EXPECT_EQ(game->GetCaught(), 0);
    UntilEmpty();
    EXPECT_EQ(stats->GetTargetScore(), 0);
    // The piece still counts as blown in the statistics when it arrives, even though its score is
    // 0.
    EXPECT_EQ(stats->GetTargetBlown(), 1);
}

TEST_F(BonusGame1Test, ALossIsOverOnlyOnceEarlierCatchesHaveScored)
{
    Tune().BlowTime = 1.0f; // the flight outlasts the half second after the end
    MakeGame();
    const Vector2 v(0.0f, 10.0f);
    auto* good = new BonusGame1Fishka(game, 1, true, Vector2(300.0f, 300.0f), v, 0.0f, 0.0f, 5.0f);
    container.AddObj(good);
    auto* bad = new BonusGame1Fishka(game, 2, false, Vector2(500.0f, 300.0f), v, 0.0f, 0.0f, 5.0f);
    container.AddObj(bad);
    // The good piece is clicked while the game is still running, which is what gives it a score.
    // In the opposite order it would be worth 0 and the check of the statistics would prove
    // nothing.
    Click(good);
    const int score = good->GetScore();
    ASSERT_GT(score, 0);
    Click(bad);
    ASSERT_TRUE(game->IsFinished());
    // 33 frames take the half second after the end below 0, while the flight of one second is only
    // about half done. The next 33 bring the total to 66 frames, enough for the piece to arrive
    // and score.
    Step(FramesFor(0.5f));
    EXPECT_FALSE(game->IsOver()) << "the catch is still on its way";
    Step(FramesFor(0.5f));
    EXPECT_TRUE(game->IsOver());
    EXPECT_EQ(stats->GetTargetScore(), score);
}

TEST_F(BonusGame1Test, APressBesideEveryPieceClicksNothing)
{
    MakeGame();
    Step();
    ASSERT_EQ(Pieces().size(), 1u);
    BonusGame1Fishka* piece = Pieces()[0];
    const float radius = g_gameLogic->GetConfig().BonusGame1FishkaRadius;
    // The edge itself belongs to the piece: a press exactly one radius away hits, one a unit
    // further does not.
    EXPECT_TRUE(piece->IsHit(piece->GetPos() + Vector2(radius, 0.0f)));
    EXPECT_EQ(BonusGame1Field::ClickFishkas(container, piece->GetPos() + Vector2(0.0f, radius + 1.0f)), 0);
    EXPECT_EQ(piece->GetState(), BonusGame1Fishka::STATE_FLYING);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(BonusGame1Test, PiecesOutlivingTheirControllerFinishQuietly)
{
    MakeGame();
    Step();
    BonusGame1Fishka* piece = Pieces()[0];
    Click(piece);
    // The click has sent the piece on its way, and the game is removed at the end of the next
    // frame. From then on the piece has no controller to report to, and its arrival must leave the
    // statistics alone. The game pointer is not to be used after that frame.
    game->Kill();
    Step();
    UntilEmpty();
    EXPECT_EQ(stats->GetTargetBlown(), 0);
}

TEST_F(BonusGame1Test, CaughtPiecesDrawAboveEarlierOnesWithAWrappingCounter)
{
    MakeGame();
    // The counter adds a thousandth to a depth of 15 for each catch. From 998 it gives 15.998 and
    // 15.999, then starts again at 0, which keeps caught pieces below a depth of 16.
    BonusGame1Fishka::SetCaughtDepthCounter(998);
    const float expected[] = {15.998f, 15.999f, 15.0f};
    for (float z : expected)
    {
        auto* piece = new BonusGame1Fishka(game, 1, true, ZERO_VECTOR, Vector2(0.0f, 1.0f), 0.0f, 0.0f, 5.0f);
        container.AddObj(piece);
        piece->OnClicked(ZERO_VECTOR);
        EXPECT_FLOAT_EQ(piece->GetZ(), z);
    }
}

TEST_F(BonusGame1Test, GoodAndBadPiecesAreDrawnInTheirColours)
{
    // A few waves from every side under way, for the screenshot.
    level->BonusGame1AllowedDirections = {0, 1, 2, 3};
    level->BonusGame1DoubleProbability = 1.0f;
    level->BonusGame1BadProbability = 0.3f;
    MakeGame();
    // A fixed seed makes the waves, and so the screenshot, the same on each run.
    SeedRandom(7);
    Step(40);
    const Vector2 at(512.0f, 384.0f);
    const int colors[] = {1, 2, 3};
    // These three are added after the last Step, so they have not moved when the frame is drawn
    // and the pixels can be read at fixed places, 80 apart. The last one is bad.
    for (int i = 0; i < 3; ++i)
        container.AddObj(new BonusGame1Fishka(game, colors[i], i != 2, at + Vector2(80.0f * i, 0.0f),
                                              Vector2(0.0f, 1.0f), 0.0f, 0.0f, 5.0f));
    m_hge->Gfx_BeginScene(0);
    m_hge->Gfx_Clear(0xFF808080);
    container.Render();
    m_hge->Gfx_EndScene();
    SaveScreenshot("bonus_pieces");
    // Off the glyph in the middle: each piece shows its own colour's tint.
    DWORD pixels[3];
    for (int i = 0; i < 3; ++i)
    {
        // Reads 14 pixels left of each piece's centre. The mask drops the alpha byte, so the value
        // compares directly with the grey of the cleared screen.
        pixels[i] = EngineTesting::ReadPixel(512 + 80 * i - 14, 384) & 0x00FFFFFF;
        EXPECT_NE(pixels[i], 0x808080u) << i;
    }
    // Only the two good pieces are compared with each other; the bad one just has to differ from
    // the background.
    EXPECT_NE(pixels[0], pixels[1]);
}
