// Axis-aligned rectangle used for hit tests and bounding boxes.
#pragma once

class hgeRect
{
public:
    float x1, y1, x2, y2;

    hgeRect(float _x1, float _y1, float _x2, float _y2);
    hgeRect(); // a clean (empty) rectangle

    void Clear() { m_clean = true; }
    bool IsClean() const { return m_clean; }
    void Set(float _x1, float _y1, float _x2, float _y2);
    // A square of half side r around (x, y).
    void SetRadius(float x, float y, float r);
    // Grows the rectangle to hold the point.
    void Encapsulate(float x, float y);
    // Borders included.
    bool TestPoint(float x, float y) const;
    bool Intersect(const hgeRect* rect) const;

private:
    bool m_clean;
};
