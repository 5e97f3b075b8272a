/*
 * Runs a bonus round in which pieces fly in from the screen sides and are clicked for score.
 * Update launches a wave only when no live piece is left, and wins the round when the good pieces
 * to launch have run out. A click goes from ClickFishkas to the piece, which changes its own state
 * and then calls OnFishkaClicked; the score set there reaches the statistics later, through
 * OnFishkaScored. Clicking a bad piece ends the round as lost, and the finished flag then stops
 * launches and keeps new catches from counting.
 */
#include "gamelogic/BonusGame1Field.h"

#include "base/FormattedException.h"
#include "framework/Helpers.h"
#include "framework/ObjContainer.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/FieldStats.h"
#include "gamelogic/FishkaScene.h"
#include "gamelogic/GameLogic.h"

#include <cmath>
#include <exception>

namespace
{
const char* const CONFIG_FILE = "bonusgame1.cfg";
const char* const SIDE_SECTIONS[BonusGame1Field::NUM_SIDES] = {"Top", "Bottom", "Left", "Right"};
// A segment too short for the spacing would otherwise be redrawn for ever.
const int MAX_SPAWN_DRAWS = 64;
const Vector2 SCORE_BANNER_OFFSET(-5.0f, -30.0f);
// The banner kinds of the scene: a score, or the combo number.
const int BANNER_SCORE = 0;
const int BANNER_COMBO_NUMBER = 1;

// A point or direction of the file: two numbers, each finite and on or near the screen.
Vector2 GetPoint(const ConfigSection& section, const char* key)
{
    const float MAX_COORDINATE = 100000.0f;
    const Vector2 value = section.GetVector2(key);
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(std::fabs(value.x) <= MAX_COORDINATE && std::fabs(value.y) <= MAX_COORDINATE))
        FailConfigValue(section, key, "must hold two numbers from -100000 to 100000");
    return value;
}

// Measures one axis only: two pieces from the left at the same y are zero apart, however far their
// x differ.
float SpacingDistance(const Vector2& a, const Vector2& b, bool horizontal)
{
    return horizontal ? std::fabs(a.y - b.y) : std::fabs(a.x - b.x);
}
} // namespace

BonusGame1Field::BonusGame1Field(FieldStats* stats, const LevelProps& level)
    : m_stats(stats), m_level(level), m_remaining(level.BonusGame1NumFishkas)
{
    LoadConfig(m_config);
    for (int side = 0; side < NUM_SIDES; ++side)
    {
        m_sides[side] = LoadSpawnSide(m_config.GetSection(SIDE_SECTIONS[side]));
        const bool horizontal = IsHorizontalDirection(side);
        // The level gives each value as a pair: x for the left and right sides, y for top and
        // bottom. They replace the defaults that LoadSpawnSide leaves in place.
        m_sides[side].lifeTime = horizontal ? level.BonusGame1FishkaLifeTime.x : level.BonusGame1FishkaLifeTime.y;
        m_sides[side].spread = horizontal ? level.BonusGame1Angles.x : level.BonusGame1Angles.y;
    }
    CheckLevel();
}

BonusGame1Field::~BonusGame1Field() = default;

// Sides and colours index tables: a value that would read past them is refused here, not mid-game.
void BonusGame1Field::CheckLevel() const
{
    if (m_level.BonusGame1AllowedDirections.empty())
        throw FormattedException("BonusGame1AllowedDirections must not be empty");
    for (int side : m_level.BonusGame1AllowedDirections)
        if (side < 0 || side >= NUM_SIDES)
            throw FormattedException("BonusGame1AllowedDirections must hold sides from 0 to 3, not %d", side);
    if (m_level.FishkaColors.empty())
        throw FormattedException("FishkaColors must not be empty");
}

const BonusGame1Field::SpawnSide& BonusGame1Field::GetSpawnSide(int side) const
{
    ASSERT(side >= 0 && side < NUM_SIDES);
    return m_sides[side];
}

void BonusGame1Field::LoadConfig(Config& config)
{
    if (!config.Load(CONFIG_FILE))
        throw FormattedExceptionWithFileLineInfo("BonusGame1Field", 14)
            .Format("Cannot load configuration: %s", config.GetLoadProblem().c_str());
}

void BonusGame1Field::CheckConfig()
{
    Config config;
    LoadConfig(config);
    for (const char* name : SIDE_SECTIONS)
        LoadSpawnSide(config.GetSection(name));
}

BonusGame1Field::SpawnSide BonusGame1Field::LoadSpawnSide(const ConfigSection& section)
{
    SpawnSide side;
    side.spawnPoint1 = GetPoint(section, "SpawnPoint1");
    side.spawnPoint2 = GetPoint(section, "SpawnPoint2");
    side.direction = GetPoint(section, "Direction").Normalized();
    // Pieces that do not move would stand on the edge of the screen until their time is up.
    if (side.direction.x == 0.0f && side.direction.y == 0.0f)
        FailConfigValue(section, "Direction", "must not be 0 0");
    return side;
}

int BonusGame1Field::OppositeDirection(int side)
{
    switch (side)
    {
    case SIDE_TOP:
        return SIDE_BOTTOM;
    case SIDE_BOTTOM:
        return SIDE_TOP;
    case SIDE_LEFT:
        return SIDE_RIGHT;
    case SIDE_RIGHT:
        return SIDE_LEFT;
    default:
        // SpawnFishka takes -1 as any side, but LaunchWave cannot pass this one on: CheckLevel
        // admits only sides 0 to 3, so IsDirectionAllowed refuses it.
        return -1;
    }
}

bool BonusGame1Field::IsHorizontalDirection(int side)
{
    return side == SIDE_LEFT || side == SIDE_RIGHT;
}

void BonusGame1Field::Update(float dt)
{
    Obj::Update(dt);
    if (m_finished)
    {
        m_postFinishTimer -= dt;
        return;
    }
    // Tested before the remaining count, so the last good pieces can still be clicked or escape
    // before the round is won. Bad pieces and catches in flight hold up the next wave as well.
    if (HasFishkasOnScreen())
        return;
    if (m_remaining <= 0)
    {
        m_finished = true;
        m_won = true;
        return;
    }
    LaunchWave();
}

bool BonusGame1Field::HasFishkasOnScreen() const
{
    for (const Obj* o : *GetContainer())
        if (o->IsAlive() && dynamic_cast<const BonusGame1Fishka*>(o))
            return true;
    return false;
}

// A losing click may come while earlier catches still fly: their score lands on arrival.
bool BonusGame1Field::HasScoresInFlight() const
{
    for (const Obj* o : *GetContainer())
    {
        const auto* fishka = dynamic_cast<const BonusGame1Fishka*>(o);
        // A piece clicked after the end is given no score, so it does not delay IsOver.
        const bool counted = fishka && fishka->GetScore() > 0;
        if (counted && fishka->IsAlive() && fishka->GetState() == BonusGame1Fishka::STATE_CAUGHT)
            return true;
    }
    return false;
}

bool BonusGame1Field::IsDirectionAllowed(int side) const
{
    for (int allowed : m_level.BonusGame1AllowedDirections)
        if (allowed == side)
            return true;
    return false;
}

void BonusGame1Field::LaunchWave()
{
    Vector2 firstPos = ZERO_VECTOR;
    const int firstSide = SpawnFishka(-1, ZERO_VECTOR, &firstPos);
    const float r = RandomUniform(0.0f, 1.0f);
    // The count is read after the first launch: with one good piece left, a good first piece
    // leaves 0 and flies alone, while a bad one leaves 1 and may get a partner.
    if (!(m_level.BonusGame1DoubleProbability > r && m_remaining > 0))
        return;
    int secondSide = firstSide;
    const int opposite = OppositeDirection(firstSide);
    if (IsDirectionAllowed(opposite) && IntRandom(2) == 1)
        secondSide = opposite;
    Vector2 secondPos = ZERO_VECTOR;
    // Opposite sides share a spacing axis, so the distance from the first piece is measured the
    // same way whichever side was chosen.
    SpawnFishka(secondSide, firstPos, &secondPos);
}

// The result can be closer than the minimum. With a distance of 100, a reference at x 60 and a
// segment from x 0 to 150, the ends are only 60 and 90 away: no draw can pass, and after 64 tries
// the end at 150 is used.
Vector2 BonusGame1Field::DrawSpawnPos(const SpawnSide& side, bool horizontal, const Vector2& reference) const
{
    const float minDist = GameCfg().BonusGame1FishkaMinDist;
    for (int draw = 0; draw < MAX_SPAWN_DRAWS; ++draw)
    {
        const Vector2 pos = Lerp(side.spawnPoint1, side.spawnPoint2, RandomUniform(0.0f, 1.0f));
        if (SpacingDistance(pos, reference, horizontal) > minDist)
            return pos;
    }
    // No luck (or no room): the end of the segment farther from the reference.
    const bool firstFarther = SpacingDistance(side.spawnPoint1, reference, horizontal) >=
                              SpacingDistance(side.spawnPoint2, reference, horizontal);
    return firstFarther ? side.spawnPoint1 : side.spawnPoint2;
}

// The direction must be -1 or a valid side, and position must not be null.
int BonusGame1Field::SpawnFishka(int direction, const Vector2& reference, Vector2* position)
{
    const std::vector<int32_t>& allowed = m_level.BonusGame1AllowedDirections;
    const int sideIndex = direction == -1 ? allowed[IntRandom(static_cast<int>(allowed.size()))] : direction;
    const SpawnSide& side = GetSpawnSide(sideIndex);
    const Vector2 pos = DrawSpawnPos(side, IsHorizontalDirection(sideIndex), reference);
    const float speed = RandomUniform(m_level.BonusGame1SpeedLimits.x, m_level.BonusGame1SpeedLimits.y);
    const float angle = RandomUniform(-side.spread, side.spread);
    const Vector2 velocity = side.direction.Rotated(angle) * speed;
    const Vector2& sinCoeffs = m_level.BonusGame1SinCoeffLimits;
    const float sinCoeff = RandomUniform(sinCoeffs.x, sinCoeffs.y);
    const Vector2& amplitudes = m_level.BonusGame1SinAmplitudeLimits;
    const float sinAmplitude = RandomUniform(amplitudes.x, amplitudes.y);
    // Only good pieces use up the level's number; bad ones come on top. With a bad probability of
    // 0.2, a draw of 0.2 or more makes a good piece.
    const bool good = RandomUniform(0.0f, 1.0f) >= m_level.BonusGame1BadProbability;
    if (good)
        --m_remaining;
    const std::vector<int32_t>& colors = m_level.FishkaColors;
    const int color = colors[IntRandom(static_cast<int>(colors.size()))];
    auto* fishka = new BonusGame1Fishka(this, color, good, pos, velocity, sinCoeff, sinAmplitude, side.lifeTime);
    GetContainer()->AddObj(fishka);
    *position = fishka->GetPos();
    return sideIndex;
}

void BonusGame1Field::OnFishkaClicked(BonusGame1Fishka* fishka, const Vector2& point)
{
    // Pieces still take clicks after the end; this guard keeps them from changing the result.
    if (m_finished)
        return;
    if (!fishka->IsGood())
    {
        m_finished = true;
        m_won = false;
        return;
    }
    ++m_caught;
    ++m_bonusCombo;
    const int combosEvery = GameCfg().BonusGame1NumFishkasForAddCombo;
    // With 5, the 5th, 10th and 15th catches carry a combo step; 0 or less turns the steps off and
    // keeps the modulo from dividing by zero.
    if (combosEvery > 0 && m_caught % combosEvery == 0)
    {
        fishka->SetAddsCombo(true);
        // Shows the number one above the present combo; the combo itself is raised in
        // OnFishkaScored, when the piece arrives.
        const int nextCombo = m_stats ? m_stats->GetCombo() + 1 : 1;
        AddBanner(nextCombo, BANNER_COMBO_NUMBER, fishka->GetPos());
    }
    // The streak was raised above, so its first catch scores like a group of 3 and the next like a
    // group of 4.
    const int score = FieldStats::ScoreForGroup(m_bonusCombo + 2);
    fishka->SetScore(score);
    AddBanner(score, BANNER_SCORE, point + SCORE_BANNER_OFFSET);
}

void BonusGame1Field::AddBanner(int value, int kind, const Vector2& pos)
{
    GetFishkaScene().AddGroupScoreBanner(GetContainer(), value, kind, pos);
}

void BonusGame1Field::OnFishkaScored(BonusGame1Fishka* fishka)
{
    if (!m_stats)
        return;
    if (fishka->AddsCombo())
        m_stats->IncCombo();
    m_stats->AddBlownFishka(fishka->GetScore());
}

void BonusGame1Field::OnFishkaEscaped(BonusGame1Fishka* fishka)
{
    // An escaped good piece only breaks the streak: it is not launched again and does not lose the
    // round. An escaped bad piece costs nothing.
    if (fishka->IsGood())
        m_bonusCombo = 0;
}

int BonusGame1Field::ClickFishkas(ObjContainer& container, const Vector2& point)
{
    int clicked = 0;
    for (Obj* o : container)
    {
        auto* fishka = dynamic_cast<BonusGame1Fishka*>(o);
        if (!fishka || !fishka->IsAlive() || !fishka->IsHit(point))
            continue;
        // Overlapping pieces all get the click, so a bad one reached first ends the round and the
        // good ones after it no longer count. Hits on pieces already caught are included in the
        // result, though those ignore the click.
        fishka->OnClicked(point);
        ++clicked;
    }
    return clicked;
}
