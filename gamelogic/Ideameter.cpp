/*
 * Draws a picture cut off at a movable top edge. The constructor fills in the parts of the quad
 * that stay fixed, and each Render sets the corners and the upper texture coordinates from the
 * position and the value.
 */
#include "gamelogic/Ideameter.h"

#include "framework/FileServer.h"
#include "framework/Helpers.h"

Ideameter::Ideameter(HGE* hge, const std::string& texturePath)
    : m_hge(hge), m_texture(g_fileServer->LoadTexture(texturePath, false)), m_quad()
{
    m_size = Vector2(float(m_hge->Texture_GetWidth(m_texture)), float(m_hge->Texture_GetHeight(m_texture)));
    for (hgeVertex& vertex : m_quad.v)
    {
        vertex.z = 0.5f;
        vertex.col = 0xFFFFFFFF;
    }
    m_quad.v[2].tx = 1.0f;
    m_quad.v[2].ty = 1.0f;
    m_quad.v[3].tx = 0.0f;
    m_quad.v[3].ty = 1.0f;
    m_quad.tex = m_texture;
    m_quad.blend = BLEND_DEFAULT;
}

Ideameter::~Ideameter() = default;

void Ideameter::SetValue(float value)
{
    m_value = Clamp(value, 0.0f, 1.0f);
}

void Ideameter::Render()
{
    const Vector2& p = GetPos();
    // Screen y grows downwards, so a smaller value lowers the top edge: 0.25 on a picture 200 high
    // starts 150 below p.y, and the texture at 0.75, which keeps the picture unstretched.
    const float top = p.y + m_size.y * (1.0f - m_value);
    const float bottom = p.y + m_size.y;
    const float right = p.x + m_size.x;
    m_quad.v[0].x = p.x;
    m_quad.v[0].y = top;
    m_quad.v[0].tx = 0.0f;
    m_quad.v[0].ty = 1.0f - m_value;
    m_quad.v[1].x = right;
    m_quad.v[1].y = top;
    m_quad.v[1].tx = 1.0f;
    m_quad.v[1].ty = 1.0f - m_value;
    m_quad.v[2].x = right;
    m_quad.v[2].y = bottom;
    m_quad.v[3].x = p.x;
    m_quad.v[3].y = bottom;
    m_hge->Gfx_RenderQuad(&m_quad);
}
