#pragma once

// The flight of a blown piece to the pig: a parabola under "Gravity" from where the
// piece was to the target, reached exactly at the end of the flight time. The mover
// only places the flown object; on arrival it tells it, may light the pig with a flash
// in the piece's colour, and goes.

#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "platform/hge.h"

// What the mover flies: a blown board piece or a caught bonus piece.
class ParabolicFlyer
{
public:
    virtual ~ParabolicFlyer() = default;
    // The scene object that the flight moves.
    virtual Obj& GetFlightObj() = 0;
    // The colour code whose "PigLightColors" entry tints the pig's flash on arrival (8 for a
    // white piece); 0 for no flash.
    virtual int GetFlightColor() const = 0;
    // True when every arrival may light the pig; otherwise only every fourth flight of a turn does.
    virtual bool LightsPigOnEveryFlight() const = 0;
    // The flight has reached its target.
    virtual void OnFlightArrived() = 0;
};

class ParabolicMover : public Obj
{
public:
    // Flies the flyer's object (already in a container) from its position to the target in
    // time seconds (none or less arrives on the first frame); the caller adds the mover to
    // the object's container.
    ParabolicMover(ParabolicFlyer& flyer, const Vector2& target, float time);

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
    void OnArrived();
    // The flash for the colour code when the colour list has it.
    void SpawnPigLightForCode(int code);

    // By id: the flown object may be killed by a level reset before it arrives; the flyer is
    // only reached once the id has found it alive.
    int m_flownId;
    ParabolicFlyer* m_flyer;
    Vector2 m_start;
    Vector2 m_target; // where the flight ends exactly, whatever the rounding on the way
    Vector2 m_velocity;
    float m_elapsed = 0.0f;
    float m_flightTime;
    int m_sequenceNumber;

    static int s_nextSequenceNumber;
};
