/*
 * Keeps one quad per sprite and hands it to the engine on each draw. Texture coordinates, colours
 * and depth stay in the quad between draws, while every render method first overwrites all four
 * corner positions. Texel rectangles become coordinates by division by the texture size, and a
 * flip is held as swapped coordinates, so SetTexture, SetTextureRect and SetFlip all depend on the
 * stored size and flip flags.
 */
#include "platform/hgesprite.h"

#include <cmath>
#include <utility>

#include "platform/SdlEngine.h"

// Not a counted reference: sprites outlive the game's last Release at exit.
HGE* hgeSprite::s_hge = nullptr;

namespace
{
// The four corners of a rectangle given relative to a point, turned and moved onto (x, y).
void PlaceCorners(hgeQuad* quad, float x, float y, float left, float top, float right, float bottom, float rot)
{
    // Corners run top left, top right, bottom right, bottom left, the order in which
    // SetTextureRect assigns the texture coordinates; both must change together.
    const float px[4] = {left, right, right, left};
    const float py[4] = {top, top, bottom, bottom};
    const float c = std::cos(rot), s = std::sin(rot);
    for (int i = 0; i < 4; ++i)
    {
        // A quarter turn (rot = pi / 2) takes the relative corner (10, 0) to about (0, 10) before
        // (x, y) is added.
        quad->v[i].x = rot == 0.0f ? px[i] + x : px[i] * c - py[i] * s + x;
        quad->v[i].y = rot == 0.0f ? py[i] + y : px[i] * s + py[i] * c + y;
    }
}
} // namespace

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : m_tx(x), m_ty(y), m_width(w), m_height(h), m_hotX(0), m_hotY(0), m_xFlip(false), m_yFlip(false), m_hsFlip(false)
{
    // The pointer is shared by all sprites, and the drawing methods use it without a check, so it
    // has to be set here.
    if (!s_hge)
        s_hge = &SdlEngine::Instance();
    m_quad.tex = tex;
    m_quad.blend = BLEND_DEFAULT;
    m_texWidth = m_texHeight = 1.0f;
    if (tex)
    {
        const int tw = s_hge->Texture_GetWidth(tex), th = s_hge->Texture_GetHeight(tex);
        // A size of zero or less becomes 1, because SetTextureRect and SetTexture divide by it.
        m_texWidth = tw > 0 ? float(tw) : 1.0f;
        m_texHeight = th > 0 ? float(th) : 1.0f;
    }
    for (hgeVertex& v : m_quad.v)
    {
        v.col = 0xFFFFFFFF;
        v.z = 0.5f;
    }
    // Comes after the texture size and the flip flags are set, since it reads both.
    SetTextureRect(x, y, w, h);
}

hgeSprite::hgeSprite(const hgeSprite& spr) = default;

hgeSprite::~hgeSprite() = default;

void hgeSprite::Render(float x, float y)
{
    const float x1 = x - m_hotX, y1 = y - m_hotY;
    PlaceCorners(&m_quad, x1, y1, 0, 0, m_width, m_height, 0.0f);
    s_hge->Gfx_RenderQuad(&m_quad);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    // Zero stands for "same as hscale", so a sprite cannot be squashed to no height through vscale
    // alone.
    if (vscale == 0.0f)
        vscale = hscale;
    // The corners are taken relative to the hot spot, which makes it the centre of both scaling
    // and turning. With width 10, hot spot x 4 and hscale 2 they span -8 to 12 around x.
    PlaceCorners(&m_quad, x, y, -m_hotX * hscale, -m_hotY * vscale, (m_width - m_hotX) * hscale,
                 (m_height - m_hotY) * vscale, rot);
    s_hge->Gfx_RenderQuad(&m_quad);
}

void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    // The corners are already screen positions, hence the zero offset.
    PlaceCorners(&m_quad, 0, 0, x1, y1, x2, y2, 0.0f);
    s_hge->Gfx_RenderQuad(&m_quad);
}

void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float xs[4] = {x0, x1, x2, x3};
    const float ys[4] = {y0, y1, y2, y3};
    for (int i = 0; i < 4; ++i)
    {
        m_quad.v[i].x = xs[i];
        m_quad.v[i].y = ys[i];
    }
    s_hge->Gfx_RenderQuad(&m_quad);
}

void hgeSprite::SetTexture(HTEXTURE tex)
{
    float tw = 1.0f, th = 1.0f;
    if (tex)
    {
        const int w = s_hge->Texture_GetWidth(tex), h = s_hge->Texture_GetHeight(tex);
        tw = w > 0 ? float(w) : 1.0f;
        th = h > 0 ? float(h) : 1.0f;
    }
    m_quad.tex = tex;
    // Keep the same texel rectangle on a texture of another size.
    if (tw != m_texWidth || th != m_texHeight)
    {
        for (hgeVertex& v : m_quad.v)
        {
            // Texel 64 on a 128 wide texture is 0.5; on a 256 wide one it becomes 0.5 * 128 / 256
            // = 0.25, which is texel 64 again.
            v.tx *= m_texWidth / tw;
            v.ty *= m_texHeight / th;
        }
        m_texWidth = tw;
        m_texHeight = th;
    }
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    m_tx = x;
    m_ty = y;
    if (adjSize)
    {
        m_width = w;
        m_height = h;
    }
    float tx1 = x / m_texWidth, ty1 = y / m_texHeight;
    float tx2 = (x + w) / m_texWidth, ty2 = (y + h) / m_texHeight;
    // The fresh coordinates are unflipped, so a flip set earlier is applied again here.
    if (m_xFlip)
        std::swap(tx1, tx2);
    if (m_yFlip)
        std::swap(ty1, ty2);
    m_quad.v[0].tx = tx1;
    m_quad.v[0].ty = ty1;
    m_quad.v[1].tx = tx2;
    m_quad.v[1].ty = ty1;
    m_quad.v[2].tx = tx2;
    m_quad.v[2].ty = ty2;
    m_quad.v[3].tx = tx1;
    m_quad.v[3].ty = ty2;
}

void hgeSprite::SetColor(DWORD col, int i)
{
    // An index outside 0 to 3, not just -1, falls through to all corners.
    if (i >= 0 && i < 4)
    {
        m_quad.v[i].col = col;
        return;
    }
    for (hgeVertex& v : m_quad.v)
        v.col = col;
}

void hgeSprite::SetZ(float z, int i)
{
    if (i >= 0 && i < 4)
    {
        m_quad.v[i].z = z;
        return;
    }
    for (hgeVertex& v : m_quad.v)
        v.z = z;
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // Undo the hot spot mirror of the old flip, then mirror for the new one.
    if (m_hsFlip && m_xFlip)
        m_hotX = m_width - m_hotX;
    if (m_hsFlip && m_yFlip)
        m_hotY = m_height - m_hotY;
    m_hsFlip = bHotSpot;
    // With width 10 a hot spot at x 3 moves to 7. Repeating the same call first restores 3 and
    // mirrors it to 7 again, so the result does not drift.
    if (m_hsFlip && bX)
        m_hotX = m_width - m_hotX;
    if (m_hsFlip && bY)
        m_hotY = m_height - m_hotY;
    // The coordinates already carry the old flip, so they are swapped only when the flag changes;
    // swapping on each call would toggle the picture.
    if (bX != m_xFlip)
    {
        std::swap(m_quad.v[0].tx, m_quad.v[1].tx);
        std::swap(m_quad.v[3].tx, m_quad.v[2].tx);
    }
    if (bY != m_yFlip)
    {
        std::swap(m_quad.v[0].ty, m_quad.v[3].ty);
        std::swap(m_quad.v[1].ty, m_quad.v[2].ty);
    }
    m_xFlip = bX;
    m_yFlip = bY;
}

void hgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = m_tx;
    *y = m_ty;
    *w = m_width;
    *h = m_height;
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    rect->Set(x - m_hotX, y - m_hotY, x - m_hotX + m_width, y - m_hotY + m_height);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const
{
    if (vscale == 0.0f)
        vscale = hscale;
    // Works on a copy, so the sprite's own quad keeps its positions and the method can be const.
    hgeQuad corners = m_quad;
    PlaceCorners(&corners, x, y, -m_hotX * hscale, -m_hotY * vscale, (m_width - m_hotX) * hscale,
                 (m_height - m_hotY) * vscale, rot);
    // Needed so that the first corner starts the box afresh instead of extending whatever the
    // caller's rectangle held.
    rect->Clear();
    for (const hgeVertex& v : corners.v)
        rect->Encapsulate(v.x, v.y);
    return rect;
}
