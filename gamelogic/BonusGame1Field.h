#pragma once

// The bonus game after each sublevel, as an invisible scene object: it reads the
// four spawn sides of "bonusgame1.cfg", launches the level's pieces wave by wave
// (a new wave once the screen is empty of them), counts the catches and the bonus
// combo into the board's statistics, and says when the game is over and whether
// it was won. The in-game screen adds it to its container and polls it.

#include "framework/Config.h"
#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "gamelogic/LevelProps.h"

class BonusGame1Fishka;
class FieldStats;
class ObjContainer;

class BonusGame1Field : public Obj
{
public:
    enum Side
    {
        SIDE_TOP = 0,
        SIDE_BOTTOM = 1,
        SIDE_LEFT = 2,
        SIDE_RIGHT = 3,
        NUM_SIDES = 4,
    };

    // Where the pieces of one side enter and how they fly.
    struct SpawnSide
    {
        Vector2 direction = ZERO_VECTOR; // unit vector, or zero
        Vector2 spawnPoint1 = ZERO_VECTOR;
        Vector2 spawnPoint2 = ZERO_VECTOR;
        float spread = 0.0f;   // radians: half-width of the random turn of the direction
        float lifeTime = 2.0f; // seconds before a piece escapes
    };

    // Reads "bonusgame1.cfg" and the level's bonus values; the catches score into
    // stats (null: nothing is scored). Throws on a bad file (naming the side and key)
    // or a bad level value.
    BonusGame1Field(FieldStats* stats, const LevelProps& level);
    ~BonusGame1Field() override;

    // Launches a wave when no piece is left on screen, or wins once all are launched;
    // after the end it counts down to IsOver.
    void Update(float dt) override;
    // The game has ended, its last half second has run out and every counted catch has
    // reached the pig, so the statistics hold the whole bonus.
    bool IsOver() const { return m_finished && m_postFinishTimer < 0.0f && !HasScoresInFlight(); }
    bool IsWon() const { return m_won; }
    bool IsFinished() const { return m_finished; }
    // Good pieces still to launch.
    int GetRemaining() const { return m_remaining; }
    // Good pieces clicked.
    int GetCaught() const { return m_caught; }
    // Good pieces clicked since the last good one escaped.
    int GetBonusCombo() const { return m_bonusCombo; }
    const SpawnSide& GetSpawnSide(int side) const;

    // Launches one piece from the side (-1: any allowed one) at least "BonusGame1FishkaMinDist"
    // from reference along the side's spacing axis; its position goes to *position. The side used.
    int SpawnFishka(int direction, const Vector2& reference, Vector2* position);
    // A flying piece was clicked at the point: a catch, or the end when it is bad.
    void OnFishkaClicked(BonusGame1Fishka* fishka, const Vector2& point);
    // A caught piece reached the pig.
    void OnFishkaScored(BonusGame1Fishka* fishka);
    // A piece's life ran out before it was clicked.
    void OnFishkaEscaped(BonusGame1Fishka* fishka);

    // Clicks every bonus piece of the container under the point, oldest first; how many were hit.
    static int ClickFishkas(ObjContainer& container, const Vector2& point);
    // One side's three keys, the direction normalised.
    static SpawnSide LoadSpawnSide(const ConfigSection& section);
    // Reads "bonusgame1.cfg" and its four sides, throwing as the game would at a bonus game's
    // start: the loader calls it so a broken file is named at start-up, not in play.
    static void CheckConfig();
    // Top and bottom swap, left and right swap; -1 for anything else.
    static int OppositeDirection(int side);
    // Left and right: pieces that fly across, spaced along y.
    static bool IsHorizontalDirection(int side);

private:
    void LaunchWave();
    bool HasFishkasOnScreen() const;
    bool HasScoresInFlight() const;
    bool IsDirectionAllowed(int side) const;
    // Loads "bonusgame1.cfg"; throws "Cannot load configuration" with the reason.
    static void LoadConfig(Config& config);
    // A point of the side's segment far enough from the reference, in a bounded number of draws.
    Vector2 DrawSpawnPos(const SpawnSide& side, bool horizontal, const Vector2& reference) const;
    void CheckLevel() const;
    void AddBanner(int value, int kind, const Vector2& pos);

    Config m_config;
    FieldStats* m_stats; // not owned
    LevelProps m_level;  // copied: the caller's level may be a temporary
    SpawnSide m_sides[NUM_SIDES];
    int m_remaining;
    int m_caught = 0;
    int m_bonusCombo = 0;
    bool m_finished = false;
    float m_postFinishTimer = 0.5f;
    bool m_won = false;
};
