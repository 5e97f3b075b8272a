#pragma once

// One flying piece of the bonus game: it crosses the screen on a wavy path from
// its side, escapes when its life runs out, and reacts to a click - a good piece
// flies to the pig and scores on arrival, a bad one swells, fades and ends the game.

#include "framework/RenderEntity.h"
#include "framework/Vector2.h"
#include "gamelogic/ParabolicMover.h"

class BonusGame1Field;

class BonusGame1Fishka : public SimpleAnimatedObj, public ParabolicFlyer
{
public:
    enum State
    {
        STATE_FLYING = 0,
        STATE_CAUGHT = 1,
        STATE_BLOWING_UP = 2,
    };

    // A piece of the colour (1..30) at start, reporting to the controller (which must
    // already be in the container the piece goes into; null reports to nobody).
    BonusGame1Fishka(BonusGame1Field* field, int color, bool good, const Vector2& start, const Vector2& velocity,
                     float sinCoeff, float sinAmplitude, float lifeTime);
    ~BonusGame1Fishka() override;

    // Loads the click and arrival sounds from the current sounds server.
    static void LoadSounds();

    // Moves the flying piece, runs its life out, or swells and fades a blown bad piece.
    void Update(float dt) override;
    // True when the point lies within "BonusGame1FishkaRadius" of the piece.
    bool IsHit(const Vector2& point) const;
    // A click at the point: only a flying piece reacts.
    void OnClicked(const Vector2& point);
    // The caught piece has reached the pig: it scores and goes.
    void Die();

    int GetState() const { return m_state; }
    int GetColor() const { return m_color; }
    bool IsGood() const { return m_good; }
    bool AddsCombo() const { return m_addsCombo; }
    void SetAddsCombo(bool addsCombo) { m_addsCombo = addsCombo; }
    int GetScore() const { return m_score; }
    void SetScore(int score) { m_score = score; }

    // The flight to the pig: every caught piece lights it in its colour.
    Obj& GetFlightObj() override { return *this; }
    int GetFlightColor() const override { return m_color; }
    bool LightsPigOnEveryFlight() const override { return true; }
    void OnFlightArrived() override { Die(); }

    // Sets the depth counter of the next caught piece (for tests of the wrap).
    static void SetCaughtDepthCounter(int counter) { s_caughtDepthCounter = counter; }

private:
    enum Sound
    {
        SOUND_GOOD = 0,
        SOUND_BAD = 1,
        SOUND_FINISH = 2,
        NUM_SOUNDS = 3,
    };

    // The controller while it lives, else null: it may be killed before its last pieces.
    BonusGame1Field* GetField() const;
    void UpdateFlying(float dt);
    void UpdateBlowingUp(float dt);
    void Catch();
    void StartBlowUp();
    static void PlayFishkaSound(int sound);

    int m_state = STATE_FLYING;
    int m_fieldId; // by id, not pointer: the controller may go first
    int m_color;
    bool m_good;
    Vector2 m_start;
    Vector2 m_velocity;
    float m_sinCoeff;
    float m_sinAmplitude;
    Vector2 m_side; // the velocity turned a quarter turn, normalised: the wave's direction
    float m_t = 0.0f;
    float m_timer; // life left while flying, blow-up left while blowing up
    bool m_addsCombo = false;
    int m_score = 0;

    static int s_sounds[NUM_SOUNDS];
    static int s_caughtDepthCounter;
};
