// The tests' globals fixture: what it sets goes back newest first, what it made goes while
// its global still points at it, and tuning and levels come back as first kept. Every test
// leans on it to leave the process as it found it.
#include "tests/support/TestGlobals.h"

#include "gamelogic/GameLogic.h"
#include "gamelogic/LevelProps.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace
{
struct Probe;
Probe* g_probe = nullptr;

// Notes where its global pointed when it went.
struct Probe
{
    explicit Probe(int v) : value(v) {}
    ~Probe() { globalAtDeletion = g_probe; }

    int value;
    static inline const Probe* globalAtDeletion = nullptr;
};

TEST(TestGlobalsTest, GlobalsGoBackNewestFirstAndWhatItMadeGoesUnderItsGlobal)
{
    Probe outer(1);
    g_probe = &outer;
    {
        TestGlobals globals;
        Probe mine(2);
        EXPECT_EQ(&globals.Use(g_probe, mine), g_probe);
        const Probe& made = globals.Make(g_probe, 3);
        EXPECT_EQ(&made, g_probe);
        EXPECT_EQ(3, made.value);
        globals.Restore();
        EXPECT_EQ(&made, Probe::globalAtDeletion);
        EXPECT_EQ(&outer, g_probe);

        globals.Use(g_probe, mine);
    }
    EXPECT_EQ(&outer, g_probe) << "what is set after a restore goes back when the fixture goes";
    g_probe = nullptr;
}

TEST(TestGlobalsTest, TuningAndLevelsComeBackAsFirstKeptEvenUnderAnotherFixture)
{
    const HeadlessGame game("testglobals");
    const float blowTime = GameCfg().BlowTime;
    const float dispersion = ThePlayer().GetCurLevelProps().MinigamePieceVerticalDispersion;
    const float thirdDispersion = ThePlayer().GetLevels().GetLevelProps(3).MinigamePieceVerticalDispersion;
    {
        TestGlobals suite;
        // As a board suite keeps the tuning before the board of its test changes it.
        suite.KeepTuning();
        {
            TestGlobals board;
            board.Tuning().BlowTime = blowTime + 1.0f;
            suite.Tuning().BlowTime = blowTime + 2.0f;
            board.CurLevel().MinigamePieceVerticalDispersion = dispersion + 1.0f;
            board.CurLevel().MinigamePieceVerticalDispersion = dispersion + 2.0f;
            EXPECT_EQ(blowTime + 2.0f, GameCfg().BlowTime);
        }
        EXPECT_EQ(blowTime, GameCfg().BlowTime);
        EXPECT_EQ(dispersion, ThePlayer().GetCurLevelProps().MinigamePieceVerticalDispersion);
        suite.Level(3).MinigamePieceVerticalDispersion = thirdDispersion + 3.0f;
        suite.Restore();
        EXPECT_EQ(blowTime, GameCfg().BlowTime) << "kept before the board changed it";
        // Kept afresh after a restore.
        suite.Level(3).MinigamePieceVerticalDispersion = thirdDispersion + 4.0f;
        suite.Tuning().BlowTime = blowTime + 4.0f;
    }
    EXPECT_EQ(blowTime, GameCfg().BlowTime);
    EXPECT_EQ(dispersion, ThePlayer().GetCurLevelProps().MinigamePieceVerticalDispersion);
    EXPECT_EQ(thirdDispersion, ThePlayer().GetLevels().GetLevelProps(3).MinigamePieceVerticalDispersion);
}
} // namespace
