#pragma once

// The board's test suites: the game started once per suite, the tuning put back after
// each test, and the board's worlds of BoardWorld.

#include "tests/support/HeadlessGame.h"
#include "tests/support/BoardWorld.h"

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
        m_savedTuning.emplace(GameCfg());
        SeedRandom(1);
        // What a test hears is its own.
        g_app->GetSoundsServer()->StopAllSounds();
    }
    void TearDown() override { Tune() = *m_savedTuning; }

private:
    std::optional<GameLogicConfig> m_savedTuning;
    static inline std::optional<HeadlessGame> s_game;
};
