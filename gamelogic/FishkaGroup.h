#pragma once

// The outline of a group of one colour, drawn on one piece of it: the hexagon edges
// that face a piece of another colour (or no piece), for one run of its animation.

#include "framework/Obj.h"
#include "framework/RenderEntity.h"

#include <cstdint>
#include <vector>

class FishkaGroup : public Obj
{
public:
    // The outline in the colour (8 for a white piece); edges[i] draws the edge towards
    // the neighbour in direction i.
    FishkaGroup(int color, const bool (&edges)[6]);

    // The tint of the outline.
    DWORD GetColor() const { return m_animation.GetAnimColor(0); }

    // Goes when its animation has run once.
    void Update(float dt) override;
    // The animation once for each edge, turned onto it.
    void Render() override;

private:
    bool m_edges[6];
    RenderEntity m_animation;
};

// The colour list's entry for the colour code (1-based), opaque white when the list has none.
DWORD ColorOfCode(const std::vector<uint32_t>& colors, int code);
