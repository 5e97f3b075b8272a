// The tuning half of TestGlobals, built into the programs that run the game logic.
#include "tests/support/TestGlobals.h"

#include "gamelogic/GameLogic.h"
#include "gamelogic/LevelProps.h"

#include <algorithm>
#include <stdexcept>

// What is kept goes back into the game logic that runs then, if one does: a test may end
// the game before its globals.

GameLogicConfig& TestGlobals::Tuning()
{
    if (!m_tuningKept)
        KeepTuning();
    return RunningLogic().m_config;
}

void TestGlobals::KeepTuning()
{
    auto kept = std::make_shared<const GameLogicConfig>(RunningLogic().m_config);
    m_undo.push_back([kept] {
        if (g_gameLogic)
            g_gameLogic->m_config = *kept;
    });
    m_tuningKept = true;
}

LevelProps& TestGlobals::Level(uint32_t levelNum)
{
    LevelProps& level = RunningLogic().m_player.m_levels.m_levels.at(levelNum - 1);
    if (std::find(m_levelsKept.begin(), m_levelsKept.end(), levelNum) != m_levelsKept.end())
        return level;
    auto kept = std::make_shared<const LevelProps>(level);
    m_undo.push_back([kept, levelNum] {
        if (g_gameLogic)
            g_gameLogic->m_player.m_levels.m_levels.at(levelNum - 1) = *kept;
    });
    m_levelsKept.push_back(levelNum);
    return level;
}

LevelProps& TestGlobals::CurLevel()
{
    return Level(static_cast<uint32_t>(RunningLogic().GetPlayer().GetGlobalNumLevel()));
}

GameLogic& TestGlobals::RunningLogic()
{
    if (!g_gameLogic)
        throw std::logic_error("TestGlobals: no game logic runs");
    return *g_gameLogic;
}
