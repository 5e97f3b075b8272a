#pragma once

// Counts post-turn steps and triggers after a random number of them, min to max.
class TurnCounter
{
public:
    // A counter that triggers after min + IntRandom(max - min + 1) steps; (0, 0) never triggers.
    TurnCounter(int minTurns = 0, int maxTurns = 0);

    // One step; triggers when the threshold is reached and draws the next one.
    void NextTurn();
    // Whether the last step triggered.
    bool IsTriggered() const { return m_triggered; }

private:
    int DrawThreshold() const;

    int m_minTurns;
    int m_maxTurns;
    int m_count = 0;
    int m_threshold;
    bool m_triggered = false;
};
