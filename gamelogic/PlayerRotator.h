#pragma once

// The ring the player turns with the mouse: horizontal motion past a threshold turns
// it one sector at a fixed speed, a blocked ring bumps instead, a ring held still
// lets go once the board has a group, and a release without a group turns it back.

#include "gamelogic/BaseRotator.h"

class PlayerRotator : public BaseRotator
{
public:
    enum State
    {
        STATE_ARMING = 0,
        STATE_READY = 1,
        STATE_TURNING = 2,
        STATE_TURNING_BACK = 3,
        STATE_DETACHED = 4,
        STATE_BUMP_OUT = 5,
        STATE_BUMP_PAUSE = 6,
        STATE_BUMP_BACK = 7,
    };

    // A hidden, detached rotator; loads its sounds.
    explicit PlayerRotator(Field* field);

    void Update(float dt) override;
    // Takes the ring around the rotator's own position (pos is not used); ready on success.
    bool Attach(const Vector2& pos) override;
    void Show() override;
    void Detach(bool notifyField) override;

    // Mouse motion while the button is held; only a ready ring listens.
    void OnMouseMove(const Vector2& delta);
    // No group was made: the ring turns back to where it was taken, the short way.
    void RotateBack();
    // Moves the angle towards the target at the current speed; true (and exactly on the
    // target) once it is reached or passed.
    bool StepAngle(float dt);
    void SetTargetAngle(const char* label, float angle);
    void SetState(int state);
    int GetState() const { return m_state; }
    float GetTargetAngle() const { return m_targetAngle; }

private:
    void StartTurn(bool allowed);
    void UpdateReady(float dt);
    void UpdateBumpPause(float dt);
    void FinishBump();
    void PlayRotatorSound(int id) const;

    int m_state = STATE_DETACHED;
    float m_mouseSum = 0.0f; // horizontal motion since the ring was last ready
    float m_targetAngle = 0.0f;
    float m_speed = 0.0f; // signed, radians per second
    float m_standTimer = 0.0f;
    float m_armTimer = 0.0f;
    float m_pauseTimer = 0.0f;
    int m_rotateBackSound = -1;
    int m_blockSound = -1;
};

// The ring under the mouse and the second ring the screen turns with it; null outside the in-game screen.
extern PlayerRotator* g_cursorRotator;
extern PlayerRotator* g_mainRotator;
