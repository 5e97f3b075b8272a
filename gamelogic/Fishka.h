#pragma once

// One piece on the board: a scene object carrying the element of its cell, drawn
// from six animation layers, that stands, falls, rides a rotator, blows (flies to
// the pig or bursts in place) and shows the short swell of a blocked piece.

#include "framework/Obj.h"
#include "framework/Pointi.h"
#include "framework/RenderEntity.h"
#include "gamelogic/FieldHost.h"
#include "gamelogic/ParabolicMover.h"

class Field;
class FieldStats;

// The blink of a white piece: whitening, white, unwhitening, plain, over and over.
class WhitePulse
{
public:
    // Starts the blink (whitened first when fromWhite) or stops it; no change when already so.
    void Set(bool on, bool fromWhite);
    void Update(float dt);
    // The white layer's alpha now, 0..1.
    float GetValue() const { return m_value; }
    bool IsActive() const { return m_mode != MODE_OFF; }

private:
    enum Mode
    {
        MODE_OFF = 0,
        MODE_WHITENING = 1,
        MODE_WHITE = 2,
        MODE_UNWHITENING = 3,
        MODE_PLAIN = 4,
    };

    static float PhaseTime(int mode);
    float PhaseValue() const;

    int m_mode = MODE_OFF;
    float m_timer = 0.0f;
    float m_value = 0.0f;
};

class Fishka : public Obj, public FieldPiece, public ParabolicFlyer
{
public:
    // Effect-layer states (layer 4).
    enum AnimState
    {
        ANIM_IDLE = 0,
        ANIM_TOUCHED = 1,
        ANIM_LANDED = 2,
        ANIM_BLESK = 3,
        ANIM_PRESSED = 4,
        ANIM_GROUP = 5,
    };

    // Layers of the piece's drawing.
    enum Layer
    {
        LAYER_PIECE = 0,
        LAYER_ONECOLORED = 1,
        LAYER_WHITE = 2,
        LAYER_ONECOLORED_WHITE = 3,
        LAYER_EFFECT = 4,
        LAYER_WRAP = 5,
    };

    static constexpr int NUM_PITCHES = 13;
    // Seconds of the timers that never run out.
    static constexpr float NEVER = 1e7f;

    // A standing piece of the code (1..30 a colour, 31 golden) on the board (may be null: nothing is written back).
    Fishka(int code, Field* field);
    ~Fishka() override;

    // Loads the pieces' sounds.
    static void LoadSounds();
    // 2^(k/12) for k = 0..12: the pitch of a piece's arrival by the wave of its cascade.
    static const float* GetPitchTable();

    // Moves the piece with its special-piece animation and pair link.
    void SetPos(const Vector2& pos) override;
    // Sets the depth; the special-piece animation goes just above it.
    void SetZ(float z) override;
    // A golden code becomes the golden kind once the piece is in its container.
    void OnAdded() override;
    // Kills the piece and its special-piece animation.
    void Kill() override;
    void Update(float dt) override;
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override { m_anim.CollectPictures(pictures); }
    void OnAnimationFinished(int layer, int animIndex) override;

    // The board's view of the piece.
    const Vector2& GetPos() const override { return Positionable::GetPos(); }
    FieldElem GetElem() const override { return m_elem; }
    int GetMoveState() const override { return m_moveState; }
    // Kind 0 and an ordinary colour.
    bool IsPlain() const override;
    // After delay seconds the piece flies to the pig, or bursts in place when explode is set;
    // a piece swept by a one-coloured piece shows the ray from that source.
    void Blow(float delay, bool explode, FieldPiece* onecoloredSource) override;
    // The pitch of the arrival sound by the blow wave (steps above 12 play at 2.0).
    void SetSoundPitch(int step) override;
    // Falls in a straight line to the target, accelerating; tells the board on landing.
    void FallTo(const Vector2& target, bool fast) override;
    // Gives the piece a special kind (with its sound and animation) and writes it into its cell.
    void SetKind(int kind) override;
    // Outlines the piece where its group ends and shakes it.
    void ShowGroupLinks() override;
    // Fades the whitened look in or out.
    void SetWhite(bool on) override;
    // What the piece credits when it reaches the pig.
    void SetScoreShare(int share) override { m_scoreShare = share; }

    // The flight to the pig: only a plain colour lights it, a white piece in the white entry;
    // on arrival the blow is finished.
    Obj& GetFlightObj() override { return *this; }
    int GetFlightColor() const override;
    bool LightsPigOnEveryFlight() const override { return false; }
    void OnFlightArrived() override { OnBlowFinished(); }

    int GetCode() const { return m_elem.GetCode(); }
    int GetKind() const { return m_elem.GetKind(); }
    bool IsWhite() const { return m_white; }
    // The code whose entries of the colour lists tint the piece's effects: 8 for a white piece.
    int GetTintCode() const;
    // Held by a rotator.
    bool IsAttached() const { return m_rotatorId != INVALID_ID; }
    // The pair link joining the piece, -1 when none (or it has gone).
    int GetPairId() const;
    Obj* GetPairObj() const;
    void SetPairId(int id) { m_pairId = id; }
    int GetScoreShare() const { return m_scoreShare; }
    // Seconds until the piece sparkles by itself.
    void SetBleskTimeout(float seconds) { m_bleskTimer = seconds; }
    float GetPitch() const { return m_pitch; }

    // The flight or the burst is over: the statistics are credited and the piece goes.
    void OnBlowFinished();
    // A click on the piece: a standing golden piece blows, any other shows the press.
    void OnClicked();
    // A rotator takes the piece: it rides the ring and its cell is marked held.
    void AttachToRotator(int rotatorId);
    // The rotator lets go: the piece stands, and its cell takes its element again; with
    // notifyField the board's blow timer restarts as after a landing.
    void DetachFromRotator(bool notifyField);
    // A second image at pos, fading in by fraction (0..1): a piece wrapping round an open ring.
    void SetOrbit(const Vector2& pos, float fraction);
    void ClearOrbit();
    // Puts the piece just under the others of a ring grabbed at the cell, nearer ones higher.
    void SetZAroundCell(const Pointi& cell);
    // The blocked piece swells and shrinks back.
    void StartBlockedShake();
    // No moves are left: the piece shakes, then falls off the screen.
    void StartFinalBlesk();
    // The level is complete: the piece falls off the screen.
    void FallOffScreen();
    // Grows from nothing to its size over "EmergeTime" where it stands, then fills the
    // cell of a blown piece as one that has left it (nothing in the game does this).
    void StartEmerge();
    // Sparkles once.
    void ShowBlesk();
    // Shows the touch of a rotator.
    void ShowTouched();
    // Stops shaking and drops the group outline.
    void ResetShake();
    bool IsShaking() const { return m_shakePhase != -1; }
    // Where the current fall ends, and whether it is the fast fall off the board.
    const Vector2& GetFallTarget() const { return m_fallTarget; }
    bool IsFastFall() const { return m_fastFall; }
    // Seconds until a blown piece starts its flight or burst, and whether it bursts.
    float GetBlowDelay() const { return m_blowDelay; }
    bool IsExploding() const { return m_exploding; }
    bool IsOrbitActive() const { return m_orbitActive; }
    const Vector2& GetOrbitPos() const { return m_orbitPos; }
    float GetOrbitFraction() const { return m_orbitFraction; }

private:
    enum SoundSlot
    {
        SOUND_LANDED = 0,
        SOUND_BLESK = 1,
        SOUND_CHECK = 2,
        SOUND_FINISH = 3,
        SOUND_BLOCK_BORN = 4,
        SOUND_BOMB_BORN = 5,
        SOUND_WHITE_BORN = 6,
        SOUND_KIND2_BLOW = 7,
        SOUND_GOLDEN_GOOD = 8,
        SOUND_GOLDEN_BAD = 9,
        NUM_SOUNDS = 10,
    };

    void SetMoveState(int state);
    void SetAnimState(int state);
    void SetLayerLook(int layer, const char* plainModel, const char* goldenModel, int goldenAnim);
    // The kind's sound, effect layers and animation object; no write-back.
    void ApplyKind(int kind);
    void WriteElemToCell(FieldElem elem);
    void NotifyFieldLanded();
    void AddExtraAnim();
    void RemoveExtraAnim();
    void ReleaseExtraAnim();
    void UpdateOneColoredTint(float w);
    Obj* GetCompanion(int id) const;
    // The board's statistics, which the piece credits; null without a board.
    FieldStats* GetStats() const;
    void PlayFishkaSound(int slot, float pitch = 1.0f) const;
    float ScreenHeight() const;

    void UpdateOnecoloredFade(float dt);
    void UpdateEmerging(float dt);
    void UpdateStanding(float dt);
    // A piece of kind EXTRA_ROTATOR keeps the second rotator on its cell while it stands.
    void CheckCell();
    void KeepMainRotator();
    static void DetachMainRotator();
    Pointi CellUnder(const Vector2& pos) const;
    void UpdateFalling(float dt);
    void UpdateBlowing(float dt);
    // A shielded piece keeps its place and loses the shield.
    void SurviveBlow();
    // The flight to the pig or the burst in place, after the delay.
    void StartBlow(float delay, bool explode, FieldPiece* onecoloredSource);
    void StartBlowMotion();
    void ReportBlown();
    void UpdateBlowUp(float dt);
    void UpdateBlockedShake(float dt);
    void UpdateWhitening(float dt);
    void UpdateShake(float dt);

    Field* m_field;
    FieldElem m_elem;
    RenderEntity m_anim;
    int m_moveState = STANDING;
    int m_animState = ANIM_IDLE;
    Vector2 m_fallTarget = ZERO_VECTOR;
    Vector2 m_fallDirection = ZERO_VECTOR;
    float m_fallSpeed = 0.0f;
    float m_blowDelay = 0.0f;
    float m_blownReportTimer = 0.0f;
    float m_blowUpTimer = 0.0f;
    bool m_exploding = false;
    int m_rotatorId = INVALID_ID;
    bool m_orbitActive = false;
    Vector2 m_orbitPos = ZERO_VECTOR;
    float m_orbitFraction = 0.0f;
    int m_shakePhase = -1;
    int m_shakeSteps = 0;
    float m_shakeStepTimer = 0.0f;
    int m_groupOutlineId = INVALID_ID;
    int m_extraAnimId = INVALID_ID;
    Vector2 m_blowPos = ZERO_VECTOR;
    int m_scoreShare = 0;
    bool m_fastFall = false;
    bool m_shakeThenDrop = false;
    bool m_dropOff = false;
    bool m_white = false;
    float m_blockedShowTimer = 0.0f;
    float m_emergeTime = 0.0f;
    float m_whiteningTimer = 0.0f;
    WhitePulse m_pulse;
    float m_pitch = 1.0f;
    int m_pairId = INVALID_ID;
    float m_onecoloredFadeTimer = 0.0f;
    float m_bleskTimer = NEVER;
    bool m_placed = false;        // no cell is written before the piece has a position of its own
    bool m_blownReported = false; // the board hears of the freed cell exactly once

    static int s_sounds[NUM_SOUNDS];
    static float s_pitchTable[NUM_PITCHES];
    static int s_flightDepthCounter; // blowing pieces take depths 15 + counter / 1000
};
