#pragma once

// The flight of a blown piece to the pig: a parabola under "Gravity" from where the
// piece was to the target, reached exactly at the end of the flight time. The mover
// only places the flown object; on arrival it tells it, may light the pig with a flash
// in the piece's colour, and goes.

#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "platform/hge.h"

// A flown object other than a board piece (a caught bonus piece): it lights the pig on
// every arrival and hears of its arrival.
class ParabolicFlyer
{
public:
    virtual ~ParabolicFlyer() = default;
    // The colour code (1..30) whose "PigLightColors" entry tints the flash.
    virtual int GetFlightColor() const = 0;
    // The flight has reached its target.
    virtual void OnFlightArrived() = 0;
};

class ParabolicMover : public Obj
{
public:
    // Flies the object (already in a container) from its position to the target in time
    // seconds (none or less arrives on the first frame); the caller adds the mover to the
    // object's container.
    ParabolicMover(Obj* flown, const Vector2& target, float time);

    // Moves the object along the parabola; on arrival tells it and goes. A flown object
    // that has gone meanwhile (the level was reset) ends the flight quietly.
    void Update(float dt) override;

    // The mover's place among the flights since the board was last idle.
    int GetSequenceNumber() const { return m_sequenceNumber; }
    const Vector2& GetVelocity() const { return m_velocity; }
    // The object's position after elapsed seconds of the flight.
    Vector2 PositionAt(float elapsed) const;

    // The next flight counts from 0 again.
    static void ResetSequence() { s_nextSequenceNumber = 0; }
    // A flash on the pig in the ARGB colour, added to the mover's container.
    void SpawnPigLight(DWORD color);

private:
    void OnArrived(Obj* flown);
    // The flash for the colour code (1..30) when the colour list has it.
    void SpawnPigLightForCode(int code);

    int m_flownId; // by id: the flown object may be killed by a level reset before it arrives
    Vector2 m_start;
    Vector2 m_target; // where the flight ends exactly, whatever the rounding on the way
    Vector2 m_velocity;
    float m_elapsed = 0.0f;
    float m_flightTime;
    int m_sequenceNumber;

    static int s_nextSequenceNumber;
};
