/*
 * Draws a progress bar as one textured quad whose corners are rebuilt on each Render from the
 * value and the maximum. SetValue also drives the star, a separate object in the same container
 * that is remembered by id only. SetMax touches neither value nor star, so it has to come before
 * SetValue: with a maximum of 0, a value of 0 already counts as full.
 */
#include "gamelogic/NumBlownFishkasDisplayer.h"

#include "framework/FileServer.h"
#include "framework/ObjContainer.h"
#include "framework/RenderEntity.h"
#include "gamelogic/TextDisplayer.h"

NumBlownFishkasDisplayer* g_numBlownFishkasDisplayer = nullptr;

namespace
{
// A value this close below the maximum counts as full: the shown count creeps up in float steps.
const float FULL_MARGIN = 0.0001f;
const float STAR_Z = 13.0f;
const float QUAD_Z = 0.5f;
const DWORD QUAD_COLOR = 0xFFFFFFFF;
} // namespace

NumBlownFishkasDisplayer::NumBlownFishkasDisplayer(HGE* hge, const std::string& texturePath, const Vector2& size,
                                                   const Vector2& starPos)
    : m_hge(hge), m_size(size), m_starPos(starPos), m_texture(g_fileServer->LoadTexture(texturePath, false)), m_quad{}
{
    SetZ(DISPLAYER_Z);
    for (hgeVertex& v : m_quad.v)
    {
        v.z = QUAD_Z;
        v.col = QUAD_COLOR;
    }
    m_quad.tex = m_texture;
    m_quad.blend = BLEND_DEFAULT;
}

void NumBlownFishkasDisplayer::SetValue(float value)
{
    m_value = value;
    if (m_value >= static_cast<float>(m_max) - FULL_MARGIN)
    {
        m_value = static_cast<float>(m_max);
        ShowStar();
    }
    else
    {
        HideStar();
    }
}

void NumBlownFishkasDisplayer::ShowStar()
{
    // The id guards against a second star on repeated full values. Outside a container no star
    // appears, and a later SetValue has to bring it.
    if (m_starId != INVALID_ID || !GetContainer())
        return;
    auto* star = new SimpleAnimatedObj("ShiningStar");
    star->SetZ(STAR_Z);
    star->SetPos(m_starPos);
    m_starId = GetContainer()->AddObj(star);
}

void NumBlownFishkasDisplayer::HideStar()
{
    if (m_starId == INVALID_ID)
        return;
    // Looked up by id, as the star may already have left the container.
    if (Obj* star = GetContainer()->GetEntityByObjId(m_starId))
        star->Kill();
    m_starId = INVALID_ID;
}

void NumBlownFishkasDisplayer::Render()
{
    if (m_max <= 0)
        return;
    // The same t cuts both width and texture, so the picture is uncovered, not stretched: 12 of 30
    // on a width of 200 draws 80 units with tx up to 0.4.
    const float t = m_value / static_cast<float>(m_max);
    const Vector2& p = GetPos();
    const float right = p.x + m_size.x * t;
    const float bottom = p.y + m_size.y;
    const float corners[4][4] = {
        {p.x, p.y, 0.0f, 0.0f}, {right, p.y, t, 0.0f}, {right, bottom, t, 1.0f}, {p.x, bottom, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        m_quad.v[i].x = corners[i][0];
        m_quad.v[i].y = corners[i][1];
        m_quad.v[i].tx = corners[i][2];
        m_quad.v[i].ty = corners[i][3];
    }
    m_hge->Gfx_RenderQuad(&m_quad);
}
