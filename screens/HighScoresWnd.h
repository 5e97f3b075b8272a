// The player's records, opened from the main menu and after the game's last
// story: the best game score, the best sublevel score, the best combo, the
// fastest sublevel and the best idea's quality, "..." for any not yet held.
#pragma once

#include "framework/Vector2.h"
#include "screens/RecordWnd.h"

class TextDisplayer;

class HighScoresWnd : public RecordWnd
{
public:
    // Reads the "HighScoresWnd" section; makes the frame and the four record texts.
    HighScoresWnd();
    ~HighScoresWnd() override;

    // Sets the texts from the profile and makes the best idea's badge, or its "...".
    void Show(Wnd* from) override;
    // Drops the best idea's badge.
    void ResetState() override;

    // What tests look at.
    TextDisplayer* GetMaxGlobalScoreText() const { return m_maxGlobalScoreText; }
    TextDisplayer* GetMaxSublevelScoreText() const { return m_maxSublevelScoreText; }
    TextDisplayer* GetMaxComboText() const { return m_maxComboText; }
    TextDisplayer* GetMinSublevelTimeText() const { return m_minSublevelTimeText; }
    // The badge (a StaticSpriteObj) or its "..." (a TextDisplayer); null while closed.
    Obj* GetIdeaQualityObj() const { return m_ideaQualityObj; }

private:
    TextDisplayer* MakeText(const Vector2& pos, const std::string& text);
    void ShowIdeaQuality();

    Vector2 m_maxGlobalScorePos;
    Vector2 m_maxIdeaQualityPos; // top-left corner of the badge
    TextDisplayer* m_maxGlobalScoreText;
    TextDisplayer* m_maxSublevelScoreText;
    TextDisplayer* m_maxComboText;
    Obj* m_ideaQualityObj = nullptr;
    TextDisplayer* m_minSublevelTimeText;
};
