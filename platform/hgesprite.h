// A textured rectangle with a hot spot, a colour per corner and a blend mode.
#pragma once

#include "platform/hge.h"
#include "platform/hgerect.h"

class hgeSprite
{
public:
    // The texture rectangle in texels; tex 0 draws a plain coloured rectangle.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr);
    virtual ~hgeSprite();

    // Drawn with the hot spot at (x, y).
    void Render(float x, float y);
    // Turned by rot radians around the hot spot and scaled; vscale 0 takes hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // Stretched over the rectangle, hot spot ignored.
    void RenderStretch(float x1, float y1, float x2, float y2);
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    // One corner (0..3 clockwise from top left) or all with i = -1.
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { m_quad.blend = blend; }
    void SetHotSpot(float x, float y)
    {
        m_hotX = x;
        m_hotY = y;
    }
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    HTEXTURE GetTexture() const { return m_quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    DWORD GetColor(int i = 0) const { return m_quad.v[i].col; }
    float GetZ(int i = 0) const { return m_quad.v[i].z; }
    int GetBlendMode() const { return m_quad.blend; }
    void GetHotSpot(float* x, float* y) const
    {
        *x = m_hotX;
        *y = m_hotY;
    }
    void GetFlip(bool* bX, bool* bY) const
    {
        *bX = m_xFlip;
        *bY = m_yFlip;
    }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;

protected:
    static HGE* s_hge; // the engine, set by the first sprite; not a counted reference

    hgeQuad m_quad;
    float m_tx, m_ty, m_width, m_height;
    float m_texWidth, m_texHeight;
    float m_hotX, m_hotY;
    bool m_xFlip, m_yFlip, m_hsFlip;
};
