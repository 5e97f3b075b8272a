/*
 * Keeps two corners and a clean flag that marks the rectangle as empty, so a bounding box can be
 * grown point by point after Clear.
 */
#include "platform/hgerect.h"

hgeRect::hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), m_clean(false) {}

hgeRect::hgeRect() : x1(0), y1(0), x2(0), y2(0), m_clean(true) {}

void hgeRect::Set(float _x1, float _y1, float _x2, float _y2)
{
    x1 = _x1;
    y1 = _y1;
    x2 = _x2;
    y2 = _y2;
    m_clean = false;
}

void hgeRect::SetRadius(float x, float y, float r)
{
    Set(x - r, y - r, x + r, y + r);
}

void hgeRect::Encapsulate(float x, float y)
{
    // Clear leaves the old corners in place, so the first point must replace them rather than
    // stretch them.
    if (m_clean)
    {
        Set(x, y, x, y);
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool hgeRect::TestPoint(float x, float y) const
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

bool hgeRect::Intersect(const hgeRect* rect) const
{
    // Rectangles that only share an edge intersect too.
    return x1 <= rect->x2 && rect->x1 <= x2 && y1 <= rect->y2 && rect->y1 <= y2;
}
