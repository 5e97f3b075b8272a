#pragma once

// The link drawn between the two pieces of a pair: it hangs from the first piece
// towards the second, fades in, follows them while they move and fades out when one
// of them is blown.

#include "framework/RenderEntity.h"

class Fishka;
class ObjContainer;

class PairedFishkas : public SimpleAnimatedObj
{
public:
    enum State
    {
        STATE_APPEARING = 0,
        STATE_SHOWN = 1,
        STATE_DISAPPEARING = 2,
    };

    // The link from first to second, appearing.
    PairedFishkas(Fishka* first, Fishka* second);

    // Tells both pieces the link's id; the link must be in their container.
    void Attach();
    // A piece of the pair moved.
    void OnFishkaMoved() { UpdatePlacement(); }
    // Lets go of both pieces and fades out.
    void StartDisappear();
    // At the first piece, turned towards the second.
    void UpdatePlacement();
    int GetState() const { return m_state; }

    // The fades; a link whose piece has gone without blowing (a level reset) goes too.
    void Update(float dt) override;

private:
    // The live piece of the id, or null.
    Fishka* GetFishka(int id) const;
    void UpdateAppearing(float dt);
    void UpdateDisappearing(float dt);

    // By id: pieces die by blows, drops and level resets, and the link must never hold a dead one.
    int m_firstId;
    int m_secondId;
    ObjContainer* m_pieces; // the pieces' container, which the link joins
    int m_state = STATE_APPEARING;
    float m_timer;
};
