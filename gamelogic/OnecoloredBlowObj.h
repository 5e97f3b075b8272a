#pragma once

// The short ray from a one-coloured piece to a piece of its colour that it sweeps away,
// stretched between the two where they stood, for one run of its animation.

#include "framework/Obj.h"
#include "framework/RenderEntity.h"

class Fishka;

class OnecoloredBlowObj : public Obj
{
public:
    // The ray between the blown piece and its one-coloured source, in the blown piece's colour.
    OnecoloredBlowObj(const Fishka* blown, const Fishka* source);

    DWORD GetColor() const { return m_animation.GetAnimColor(0); }

    void Update(float dt) override;
    // Stretched along its length only, fully opaque.
    void Render() override;
    void OnAnimationFinished(int layer, int animIndex) override;

private:
    float m_frameWidth; // the ray's drawn length at scale 1
    RenderEntity m_animation;
};
