#include "framework/Polygon.h"

#include "framework/Helpers.h"

#include <cmath>

namespace
{
// A full turn is about 6.283; a point outside sums to about 0.
const float INSIDE_ANGLE_SUM = 6.0f;
} // namespace

Polygon::Polygon(const std::vector<Vector2>& points)
{
    Assign(points);
}

void Polygon::Assign(const std::vector<Vector2>& points)
{
    m_points = points;
    if (!m_points.empty())
        m_points.push_back(m_points.front());
}

// Sums the angles the edges span as seen from p.
bool Polygon::Contains(const Vector2& p) const
{
    if (m_points.size() < 4)
        return false;
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
    {
        const Vector2 a = (m_points[i] - p).Normalized();
        const Vector2 b = (m_points[i + 1] - p).Normalized();
        // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN.
        const float angle = std::acos(Clamp(Dot(a, b), -1.0f, 1.0f));
        sum += Cross(a, b) > 0 ? angle : -angle;
    }
    return std::fabs(sum) > INSIDE_ANGLE_SUM;
}
