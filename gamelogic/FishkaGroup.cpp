#include "gamelogic/FishkaGroup.h"

#include "base/MathConstants.h"
#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"

#include <vector>

namespace
{
const float BASE_Z = 7.0f;
// Outlines of different colours lie at depths of their own, so they never tie.
const float COLORS_PER_Z = 100.0f;
// The model draws the top edge; edge i lies this many sixths of a turn further round.
const int FIRST_EDGE_TURNS = 2;
} // namespace

DWORD ColorOfCode(const std::vector<uint32_t>& colors, int code)
{
    return code >= 1 && code <= static_cast<int>(colors.size()) ? colors[code - 1] : 0xFFFFFFFF;
}

FishkaGroup::FishkaGroup(int color, const bool (&edges)[6])
{
    for (int i = 0; i < 6; ++i)
        m_edges[i] = edges[i];
    m_animation.SetOwner(this);
    m_animation.SetModel(0, "FishkaGroups");
    m_animation.SetAnimation(0, 0, false);
    m_animation.SetAnimColor(0, ColorOfCode(GameCfg().FishkaGroupColors, color));
    SetZ(BASE_Z + static_cast<float>(color) / COLORS_PER_Z);
}

void FishkaGroup::Update(float dt)
{
    Obj::Update(dt);
    m_animation.Update(dt);
    if (!m_animation.IsAnimationPlaying(0))
        Kill();
}

void FishkaGroup::Render()
{
    for (int i = 0; i < 6; ++i)
        if (m_edges[i])
            m_animation.Render(GetPos(), static_cast<float>(i + FIRST_EDGE_TURNS) * PI_F / 3.0f, GetScale(), GetAlpha(),
                               GetScale());
}
