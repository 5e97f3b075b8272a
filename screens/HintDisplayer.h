// The arrow over a ring that shows the player a turn making a group: one play of
// its animation (by the turn's steps), held at its end, for a limited time.
#pragma once

#include "framework/RenderEntity.h"

class HintDisplayer : public SimpleAnimatedObj
{
public:
    // steps: the ring's turn in sectors (brought into -3..3); direction: the ring
    // direction (0..5) the arrow starts from.
    HintDisplayer(float lifeTime, int rotationSteps, int direction);

    // Plays the arrow; at the end of its life the in-game screen takes it away.
    void Update(float dt) override;
    // The turn as shown, -3..3.
    static int WrapSteps(int steps);

private:
    float m_lifeTime;
};
