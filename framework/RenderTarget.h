// An off-screen square picture: a scene drawn in design coordinates is captured
// into it and later drawn over the design area with an alpha.
#pragma once

#include "framework/Vector2.h"
#include "platform/hge.h"

class hgeSprite;

class RenderTarget
{
public:
    // A target of side x side pixels standing for drawSize (usually the design screen).
    RenderTarget(float side, const Vector2& drawSize);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Starts capturing: clears to black and maps the draw area onto the square.
    void BeginRender();
    void EndRender();
    // Alpha (0..1) of the captured picture when drawn.
    void SetAlpha(float alpha);
    // Draws the captured picture stretched over the draw area.
    void Render();

private:
    // Held while the target lives, given back with it: a hold for the rest of the run
    // would keep the engine from starting afresh after its user's last release.
    HGE* m_hge;
    HTARGET m_target;
    hgeSprite* m_sprite; // owned, over the target's texture
    float m_side;
    Vector2 m_drawSize;
};
