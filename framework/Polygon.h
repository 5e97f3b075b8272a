#pragma once

#include "framework/Vector2.h"

#include <vector>

// A closed ring of points with an inside test.
class Polygon
{
public:
    Polygon() = default;
    explicit Polygon(const std::vector<Vector2>& points);

    // Takes the corners; the ring is closed by repeating the first one.
    void Assign(const std::vector<Vector2>& points);
    // True when p lies inside, whichever way the corners run.
    bool Contains(const Vector2& p) const;

private:
    std::vector<Vector2> m_points; // the corners with the first one again at the end
};
