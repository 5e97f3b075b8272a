/*
 * Keeps target figures apart from shown ones: arriving pieces raise the targets through
 * AddBlownFishka, and Update lets the shown values catch up. OnGroupsBlown sends each large enough
 * group through AddGroupScore and then hands the gain out as shares, so scoring a group doesn't
 * move the target score by itself. The cascade's state (combo index, turn score, milestone level,
 * last position) builds up from group to group until ResetComboState clears it. The combo outlives
 * the cascade and reaches the display through SetCombo.
 */
#include "gamelogic/FieldStats.h"

#include "framework/Helpers.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float SNAP_DISTANCE = 0.01f;
constexpr float GOAL_MARGIN = 0.0001f;
constexpr int BIG_SCORE_PITCH_MAX = 2;
const Vector2 GROUP_BANNER_OFFSET(5.0f, -30.0f);
const Vector2 COMBO_NUMBER_OFFSET(0.0f, -40.0f);
constexpr int BANNER_SCORE = 0;
constexpr int BANNER_COMBO_NUMBER = 1;

} // namespace

FieldStats::FieldStats(ObjContainer* container, FishkaScene& scene) : m_container(container), m_scene(scene)
{
    // Reset ends in SetCombo, which already calls the scene, so the scene must be usable when this
    // object is built.
    Reset(0);
}

void FieldStats::Reset(int baseScore)
{
    m_baseScore = baseScore;
    m_shownScore = m_scoreSpeed = m_shownBlown = m_blownSpeed = 0.0f;
    m_groupScoreSum = m_targetScore = m_targetBlown = 0;
    m_comboIndex = -1;
    m_lastGroupPos = ZERO_VECTOR;
    m_goldenCounter = m_totalCombo = m_turnScore = m_bigScoreLevel = 0;
    SetCombo(0);
}

// ---- Shown values ----

void FieldStats::CountTowards(float& shown, float& speed, int target, float dt)
{
    const float diff = static_cast<float>(target) - shown;
    if (std::fabs(diff) <= SNAP_DISTANCE)
    {
        shown = static_cast<float>(target);
        speed = 0.0f;
        return;
    }
    const int s = Sign(diff);
    // The speed may rise but not drop while the gap closes. With AddScoreTime 0.5, a gap of 100
    // starts at 200 a second; at a gap of 50 the formula gives only 100, so 200 is kept.
    speed = static_cast<float>(s) * std::max(std::fabs(speed), std::fabs(diff) / GameCfg().AddScoreTime);
    shown += dt * speed;
    // A changed sign means this step passed the target, so the value is set onto it rather than
    // swinging back and forth.
    if (Sign(static_cast<float>(target) - shown) != s)
    {
        shown = static_cast<float>(target);
        speed = 0.0f;
    }
}

void FieldStats::Update(float dt)
{
    CountTowards(m_shownScore, m_scoreSpeed, m_targetScore, dt);
    CountTowards(m_shownBlown, m_blownSpeed, m_targetBlown, dt);
    const int score = GetShownScore() + m_baseScore;
    m_scene.ShowScore(score, m_shownBlown);
    const GameLogicConfig& cfg = GameCfg();
    if (score >= cfg.Trophy1000kScore)
        RaiseTrophy(TROPHY_SCORE_1000K);
    else if (score >= cfg.Trophy500kScore)
        RaiseTrophy(TROPHY_SCORE_500K);
}

int FieldStats::GetShownScore() const
{
    return RoundToInt(m_shownScore);
}

bool FieldStats::IsLevelGoalReached() const
{
    const int goal = ThePlayer().GetCurLevelProps().MaxNumBlownFishkas;
    // The margin absorbs float error: a goal of 50 counts as reached above 49.9999.
    return m_shownBlown > static_cast<float>(goal) - GOAL_MARGIN;
}

void FieldStats::RaiseTrophy(int trophyType) const
{
    if (m_trophyCallback)
        m_trophyCallback(trophyType);
}

// ---- Scoring ----

void FieldStats::OnGroupsBlown(const PieceGroups& groups)
{
    const GameLogicConfig& cfg = GameCfg();
    // The sum runs on over all blows, so this blow's gain, combo scores included, is the
    // difference from here.
    const int before = m_groupScoreSum;
    int pieces = 0;
    int bigGroups = 0;
    for (const std::vector<FieldPiece*>& group : groups)
    {
        const int size = static_cast<int>(group.size());
        if (size < cfg.NumDibsToBlow)
            continue;
        ++bigGroups;
        Vector2 centre = ZERO_VECTOR;
        for (const FieldPiece* piece : group)
            centre += piece->GetPos();
        pieces += size;
        AddGroupScore(size, centre / static_cast<float>(size) + GROUP_BANNER_OFFSET);
    }
    const unsigned gain = static_cast<unsigned>(m_groupScoreSum - before);
    // With no group large enough the gain is 0, and the 1 keeps the division valid.
    const unsigned divisor = static_cast<unsigned>(std::max(pieces, 1));
    // The first piece takes the remainder: a gain of 50 over 3 pieces gives 18, 16 and 16.
    int bonus = static_cast<int>(gain % divisor);
    for (const std::vector<FieldPiece*>& group : groups)
        for (FieldPiece* piece : group)
        {
            piece->SetScoreShare(static_cast<int>(gain / divisor) + bonus);
            bonus = 0;
        }
    if (bigGroups >= cfg.Trophy4GroupsNumGroups)
        RaiseTrophy(TROPHY_4_GROUPS);
    else if (bigGroups >= cfg.Trophy3GroupsNumGroups)
        RaiseTrophy(TROPHY_3_GROUPS);
}

void FieldStats::AddGroupScore(int size, const Vector2& pos)
{
    const GameLogicConfig& cfg = GameCfg();
    const int g = ScoreForGroup(size);
    m_groupScoreSum += g;
    m_turnScore += g;
    ++m_comboIndex;
    // The index starts at -1, so a cascade's first group gets 0 and is no combo step; the second
    // is step 1.
    if (m_comboIndex > 0)
    {
        ++m_goldenCounter;
        ++m_totalCombo;
    }
    // A cascade raises the combo only once it outgrows the current one: with a combo of 5, steps 1
    // to 5 leave it alone.
    if (m_comboIndex > m_combo)
        SetCombo(m_comboIndex);
    const int c = ScoreForCombo(m_comboIndex);
    m_groupScoreSum += c;
    m_turnScore += c;
    ShowBigScore();
    // Must come before m_lastGroupPos is overwritten, as the combo banner is placed from the
    // previous group's position.
    ShowGroupBanners(g, c, pos);
    m_lastGroupPos = pos;
    if (size == cfg.TrophyGroup6GroupSize)
        RaiseTrophy(TROPHY_GROUP_6);
    else if (size >= cfg.TrophyGroup7GroupSize)
        RaiseTrophy(TROPHY_GROUP_7);
}

// One banner for the highest milestone passed; the last milestone only counts.
void FieldStats::ShowBigScore()
{
    const std::vector<int32_t>& bigScores = GameCfg().BigScores;
    const int m = GetBigScoreIndex();
    if (m <= m_bigScoreLevel)
        return;
    // Stored even when no banner follows, so a milestone isn't announced twice in a cascade. With
    // three milestones, levels 1 and 2 show the first and second entry, and level 3 shows nothing.
    m_bigScoreLevel = m;
    if (m < static_cast<int>(bigScores.size()))
    {
        const float pitch = Fishka::GetPitchTable()[std::min(m - 1, BIG_SCORE_PITCH_MAX)];
        m_scene.AddBigScoreBanner(m_container, bigScores[m - 1], pitch);
    }
}

void FieldStats::ShowGroupBanners(int groupScore, int comboScore, const Vector2& pos)
{
    m_scene.AddGroupScoreBanner(m_container, groupScore, BANNER_SCORE, pos);
    if (m_comboIndex < 1)
        return;
    const Vector2 halfway = (pos + m_lastGroupPos) / 2.0f;
    if (comboScore > 0)
        m_scene.AddGroupScoreBanner(m_container, comboScore, BANNER_SCORE, halfway);
    m_scene.AddGroupScoreBanner(m_container, m_comboIndex, BANNER_COMBO_NUMBER, halfway + COMBO_NUMBER_OFFSET);
}

int FieldStats::ScoreForGroup(int n)
{
    // Grows with the square: at a coefficient of 10, three pieces give 90 and four give 160.
    return GameCfg().ScoreCoeffForGroup * n * n;
}

int FieldStats::ScoreForCombo(int step)
{
    return step <= 0 ? 0 : (step - 1) * GameCfg().ScoreCoeffForCombo;
}

int FieldStats::GetBigScoreIndex() const
{
    const std::vector<int32_t>& bigScores = GameCfg().BigScores;
    // The milestones must be in ascending order. A score equal to one has passed it: with 100 and
    // 200, a score of 100 gives 1.
    return static_cast<int>(std::upper_bound(bigScores.begin(), bigScores.end(), m_turnScore) - bigScores.begin());
}

void FieldStats::AddBlownFishka(int score)
{
    m_targetScore += score;
    ++m_targetBlown;
}

// ---- Combo ----

void FieldStats::SetCombo(int n)
{
    m_combo = std::max(n, 0);
    m_scene.ShowMaxCombo(m_container, m_combo);
    if (n >= GameCfg().TrophyBigComboNumCombo)
        RaiseTrophy(TROPHY_BIG_COMBO);
}

void FieldStats::IncCombo()
{
    SetCombo(m_combo + 1);
}

void FieldStats::ResetCombo()
{
    SetCombo(0);
}

void FieldStats::AddCombo(int n)
{
    SetCombo(m_combo + n);
    m_goldenCounter += n;
    m_totalCombo += n;
}

// Leaves the combo, the golden counter and the total alone, as they run on across cascades.
void FieldStats::ResetComboState()
{
    m_comboIndex = -1;
    m_lastGroupPos = ZERO_VECTOR;
    m_turnScore = 0;
    m_bigScoreLevel = 0;
}

bool FieldStats::IsGoldenDue()
{
    if (m_goldenCounter < GameCfg().NumTotalComboForGolden)
        return false;
    // Steps beyond the required number are dropped, not carried over.
    m_goldenCounter = 0;
    return true;
}

void FieldStats::ApplyHintPenalty()
{
    const GameLogicConfig& cfg = GameCfg();
    // Only the targets drop here; the shown values then count down to them in Update.
    m_targetScore = std::max(m_targetScore - cfg.HintPenaltyScore, 0);
    m_targetBlown = std::max(m_targetBlown - cfg.HintPenaltyNumBlownFishkas, 0);
    SetCombo(m_combo - cfg.HintPenaltyNumCombo);
}
