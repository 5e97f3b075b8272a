// The dialog that closes every sublevel: over the in-game screen it reveals the
// sublevel's time, its score, the game's score and its best combo one by one,
// the combo counting up while the idea meter fills, then the idea's quality.
// The first Ok shows everything at once, the second leaves: to the next sublevel
// on the in-game screen, or after the last one to the level's minigame.
#pragma once

#include <string>

#include "framework/Vector2.h"
#include "framework/Wnd.h"

class Button;
class Ideameter;
class StaticSpriteObj;
class TextDisplayer;

class LevelStatsWnd : public Wnd
{
public:
    enum Phase
    {
        PHASE_WAIT_TIME = 0,
        PHASE_WAIT_SCORE = 1,
        PHASE_WAIT_GLOBAL_SCORE = 2,
        PHASE_WAIT_COMBO = 3,
        PHASE_IDEAMETER = 4,
        PHASE_ALL_SHOWN = 5,
        PHASE_LEAVING = 6,
    };

    // Reads the "LevelStatsWnd" section and every value the reveal needs later, and makes
    // the dimmer, the panel, the Ok button and the idea meter. Throws naming a bad key.
    LevelStatsWnd();
    ~LevelStatsWnd() override;

    // A fresh push starts the reveal from the player's last sublevel; shown again because
    // a window above closed, the reveal carries on where it was.
    void Show(Wnd* from) override;
    // Reveals the next value when due, runs the idea meter, and leaves once the fade is over.
    void Update(float dt) override;
    // Stops the meter's sound and drops the shown values.
    void ResetState() override;
    // Ok (also Enter, Space, Escape): shows everything, or once all is shown, leaves.
    void OnControlClicked(Obj* o) override;
    // With the objects', every quality picture the reveal may end on.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // What tests look at.
    int GetPhase() const { return m_phase; }
    Button* GetOkButton() const { return m_okButton; }
    Ideameter* GetIdeameter() const { return m_ideameter; }
    TextDisplayer* GetTimeText() const { return m_timeText; }
    TextDisplayer* GetScoreText() const { return m_scoreText; }
    TextDisplayer* GetGlobalScoreText() const { return m_globalScoreText; }
    TextDisplayer* GetComboText() const { return m_comboText; }
    StaticSpriteObj* GetIdeaQualityPicture() const { return m_ideaQuality; }

private:
    // timer -= dt; true once it is below 0.
    bool IsDue(float dt);
    // Shows one value with its click and waits for the next.
    void Reveal(void (LevelStatsWnd::*show)());
    void ShowTime();
    void ShowScore();
    void ShowGlobalScore();
    void ShowCombo();
    void ShowIdeaQuality();
    // The meter's share of its full height that the combo earns.
    float IdeameterFill() const;
    void UpdateIdeameter(float dt);
    // The combo and the meter at their final values, the closing click.
    void FinishIdeameter();
    void ShowAll();
    void Leave();
    TextDisplayer* MakeText(const Vector2& pos, const std::string& text);
    void PlayStatsSound(int sound) const;

    float m_timeBetweenScores;
    float m_timeForIdeameter;
    Vector2 m_levelTimePos;
    Vector2 m_levelScorePos;
    Vector2 m_globalScorePos;
    Vector2 m_levelComboPos;
    Vector2 m_ideaQualityPos; // top-left corner of the picture
    float m_comboForInnovative;
    Button* m_okButton = nullptr;
    Ideameter* m_ideameter = nullptr;
    int m_statisticsSound;
    int m_ideameterSound;

    int m_phase = PHASE_WAIT_TIME;
    float m_combo = 0.0f;
    float m_timer = 0.0f;
    float m_runTime = 0.0f; // of the idea meter
    // Made as they are revealed, dropped when the window closes.
    TextDisplayer* m_timeText = nullptr;
    TextDisplayer* m_scoreText = nullptr;
    TextDisplayer* m_globalScoreText = nullptr;
    TextDisplayer* m_comboText = nullptr;
    StaticSpriteObj* m_ideaQuality = nullptr;
};
