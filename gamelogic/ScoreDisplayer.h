#pragma once

// A whole number on a screen, drawn like a text display: the score, the best combo
// and the high score of the in-game screen.

#include "framework/Obj.h"
#include "framework/Vector2.h"

class ScoreDisplayer : public Obj
{
public:
    // Shows 0, at the displays' depth.
    ScoreDisplayer();

    // Shows the value in decimal (negative ones with a minus sign).
    void SetScore(int score);
    int GetScore() const { return m_score; }
    const char* GetText() const { return m_text; }
    // The centre of the drawn text: the text ends at the position, so the centre lies half
    // its width to the left and half the font's height below.
    Vector2 GetTextCentre() const;

    void Render() override;

private:
    int m_score = 0;
    char m_text[100] = {};
};

// The in-game screen's score and best-combo displays while the screen exists, else null.
extern ScoreDisplayer* g_scoreDisplayer;
extern ScoreDisplayer* g_maxComboDisplayer;
