/*
 * Measures steps and directions between hexagonal cells, and maps the kinds of extra pieces to
 * their tutorial types.
 */
#include "gamelogic/FieldElem.h"

#include <algorithm>
#include <cstdlib>

int HexDistance(const Pointi& a, const Pointi& b)
{
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    // With opposite signs a diagonal step covers both axes at once: an offset of (2, -3) takes 3
    // steps, but (2, 3) takes 5.
    if (dx * dy < 0)
        return std::max(std::abs(dx), std::abs(dy));
    return std::abs(dx) + std::abs(dy);
}

int NeighbourDir(const Pointi& from, const Pointi& to)
{
    for (int d = 0; d < 6; ++d)
        if (from + NEIGHBOURS[d] == to)
            return d;
    return -1;
}

int FishkaFeatureToTutorialType(int kind)
{
    switch (kind)
    {
    case EXTRA_BOMB:
        return FIELD_TUTORIAL_BOMB;
    case EXTRA_BLOCKED:
        return FIELD_TUTORIAL_BLOCKED;
    case EXTRA_WHITE:
        return FIELD_TUTORIAL_WHITE;
    case EXTRA_ONECOLORED:
        return FIELD_TUTORIAL_ONECOLORED;
    case EXTRA_GOLDEN:
        return FIELD_TUTORIAL_GOLDEN;
    default:
        return FIELD_TUTORIAL_NONE;
    }
}
