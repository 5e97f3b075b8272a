/*
 * Keeps a number and its decimal text in step through SetScore, and measures that same text to
 * find its centre.
 */
#include "gamelogic/ScoreDisplayer.h"

#include "framework/Application.h"
#include "framework/FontServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/TextDisplayer.h"

#include <cstdio>

ScoreDisplayer* g_scoreDisplayer = nullptr;
ScoreDisplayer* g_maxComboDisplayer = nullptr;

ScoreDisplayer::ScoreDisplayer()
{
    SetScore(0);
    SetZ(DISPLAYER_Z);
}

void ScoreDisplayer::SetScore(int score)
{
    m_score = score;
    std::snprintf(m_text, sizeof(m_text), "%d", score);
}

Vector2 ScoreDisplayer::GetTextCentre() const
{
    // Y grows downward: at position (100, 50), text 40 by 20 has its centre at (80, 60).
    const Vector2 half = g_app->GetFontServer()->GetTextSize(FONT_SCORE, m_text) * 0.5f;
    return GetPos() + Vector2(-half.x, half.y);
}

void ScoreDisplayer::Render()
{
    RenderDisplayText(*this, m_text);
}
