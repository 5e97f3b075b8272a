#pragma once

// The score, the count of blown pieces and the combo of one sublevel: scores every
// blown group by its size and its place in the cascade, splits the score over the
// pieces (each credits its share on reaching the pig), counts the shown values up
// towards their targets and reports trophies.

#include "framework/Vector2.h"
#include "gamelogic/FieldHost.h"

#include <vector>

class FishkaScene;
class ObjContainer;

class FieldStats
{
public:
    using TrophyCallback = void (*)(int trophyType);
    using PieceGroups = std::vector<std::vector<FieldPiece*>>;

    // Banners go into the container (may be null: none are added); the scene shows them and
    // the figures on the displays.
    FieldStats(ObjContainer* container, FishkaScene& scene);

    // A fresh sublevel on top of the player's score so far.
    void Reset(int baseScore);
    // Counts the shown score and blown count towards their targets and shows them.
    void Update(float dt);
    // Scores the groups of one blow and gives each piece its share.
    void OnGroupsBlown(const PieceGroups& groups);
    // Scores one group of the cascade; pos is where its banner shows.
    void AddGroupScore(int size, const Vector2& pos);
    // A piece reached the pig bringing score.
    void AddBlownFishka(int score);
    void SetCombo(int n);
    void IncCombo();
    void ResetCombo();
    // The cascade is over: the next group starts a new one.
    void ResetComboState();
    // True once enough combo steps have been counted since the last golden piece (the count restarts).
    bool IsGoldenDue();
    // The hint's price: score, blown pieces and combo, none below 0.
    void ApplyHintPenalty();
    // The shown count of blown pieces has reached the current level's goal.
    bool IsLevelGoalReached() const;
    // Debug: combo steps as if scored in cascades.
    void AddCombo(int n);
    void AddBlownFishkaDebug(int score) { AddBlownFishka(score); }

    // The shown score of the sublevel, without the base score.
    int GetShownScore() const;
    float GetShownBlown() const { return m_shownBlown; }
    int GetTargetScore() const { return m_targetScore; }
    int GetTargetBlown() const { return m_targetBlown; }
    int GetCombo() const { return m_combo; }
    int GetComboIndex() const { return m_comboIndex; }
    int GetTotalCombo() const { return m_totalCombo; }
    int GetTurnScore() const { return m_turnScore; }
    void SetTrophyCallback(TrophyCallback callback) { m_trophyCallback = callback; }

    static int ScoreForGroup(int n);
    // 0 for the first two steps of a cascade, then a step more each.
    static int ScoreForCombo(int step);
    // The number of "BigScores" milestones the cascade's score has passed.
    int GetBigScoreIndex() const;

private:
    // Moves a shown value towards its target, never slower than closing the gap in "AddScoreTime".
    static void CountTowards(float& shown, float& speed, int target, float dt);
    void RaiseTrophy(int trophyType) const;
    void ShowBigScore();
    void ShowGroupBanners(int groupScore, int comboScore, const Vector2& pos);

    ObjContainer* m_container;
    FishkaScene& m_scene;
    int m_baseScore = 0;
    float m_shownScore = 0.0f;
    int m_groupScoreSum = 0; // measures each blow's gain for the split
    int m_targetScore = 0;
    float m_scoreSpeed = 0.0f;
    float m_shownBlown = 0.0f;
    int m_targetBlown = 0;
    float m_blownSpeed = 0.0f;
    int m_comboIndex = -1;
    int m_combo = 0;
    Vector2 m_lastGroupPos = ZERO_VECTOR; // the combo banner sits halfway from the previous group
    int m_goldenCounter = 0;
    int m_totalCombo = 0;
    int m_turnScore = 0;
    int m_bigScoreLevel = 0;
    TrophyCallback m_trophyCallback = nullptr;
};
