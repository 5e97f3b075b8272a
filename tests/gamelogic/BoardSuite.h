#pragma once

// The board's test suites: the game started once per suite, the tuning put back after
// each test, and the board's worlds of BoardWorld.

#include "tests/support/BoardWorld.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestGlobals.h"

#include <gtest/gtest.h>

#include <optional>

// The suites of board tests: the game started once, the tuning put back after each test.
class BoardSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_game.emplace("board");
        HeadlessGame::LoadResources();
    }
    static void TearDownTestSuite() { s_game.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_game->IsStarted());
        // Before any board of the test sets its own.
        m_globals.KeepTuning();
        SeedRandom(1);
        // What a test hears is its own.
        g_app->GetSoundsServer()->StopAllSounds();
    }
    void TearDown() override { m_globals.Restore(); }

    // The tuning table, for a test to change a value before it builds what reads it.
    GameLogicConfig& Tune() { return m_globals.Tuning(); }

private:
    TestGlobals m_globals;
    static inline std::optional<HeadlessGame> s_game;
};
