/*
 * Counts steps up to a drawn threshold, then restarts from 0 with a new one; (3, 5) draws 3 +
 * IntRandom(3).
 */
#include "gamelogic/TurnCounter.h"

#include "framework/Helpers.h"

TurnCounter::TurnCounter(int minTurns, int maxTurns)
    : m_minTurns(minTurns), m_maxTurns(maxTurns), m_threshold(DrawThreshold())
{
}

void TurnCounter::NextTurn()
{
    ++m_count;
    m_triggered = m_count == m_threshold;
    if (m_triggered)
    {
        m_count = 0;
        m_threshold = DrawThreshold();
    }
}

int TurnCounter::DrawThreshold() const
{
    return m_minTurns + IntRandom(m_maxTurns - m_minTurns + 1);
}
