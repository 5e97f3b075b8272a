/*
 * Owns an engine reference, a render target and a sprite over its texture. Drawing goes between
 * BeginRender and EndRender; Render then stretches the result over m_drawSize.
 */
#include "framework/RenderTarget.h"

#include "framework/Helpers.h"
#include "framework/SpritesServer.h"
#include "platform/hgesprite.h"

RenderTarget::RenderTarget(float side, const Vector2& drawSize)
    : m_hge(hgeCreate(HGE_VERSION)), m_target(0), m_sprite(nullptr), m_side(side), m_drawSize(drawSize)
{
    m_target = m_hge->Target_Create(RoundToInt(side), RoundToInt(side), false);
    m_sprite = new hgeSprite(m_hge->Target_GetTexture(m_target), 0.0f, 0.0f, side, side);
}

RenderTarget::~RenderTarget()
{
    if (m_target)
        m_hge->Target_Free(m_target);
    delete m_sprite;
    // Comes last, as freeing the target still needs the engine.
    m_hge->Release();
}

void RenderTarget::BeginRender()
{
    m_hge->Gfx_BeginScene(m_target);
    m_hge->Gfx_Clear(0xFF000000);
    // A side of 512 for 1024 x 768 scales by 0.5 and about 0.667. Both draw sizes must be nonzero.
    m_hge->Gfx_SetTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, m_side / m_drawSize.x, m_side / m_drawSize.y);
}

void RenderTarget::EndRender()
{
    m_hge->Gfx_EndScene();
}

void RenderTarget::SetAlpha(float alpha)
{
    m_sprite->SetColor(ColorWithAlpha(m_sprite->GetColor(), alpha));
}

void RenderTarget::Render()
{
    m_sprite->RenderStretch(0.0f, 0.0f, m_drawSize.x, m_drawSize.y);
}
