#pragma once

#include <cmath>

// A position, size or direction in design pixels; angles are in radians.
struct Vector2
{
    float x, y;

    // Leaves both components unset; use ZERO_VECTOR for a zero start.
    Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    bool operator==(const Vector2&) const = default;

    // x*x + y*y.
    float LengthSq() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSq()); }
    // The unit vector, or the zero vector for a (nearly) zero one.
    Vector2 Normalized() const
    {
        if (!(LengthSq() > 1e-5f))
            return Vector2(0.0f, 0.0f);
        const float inv = 1.0f / Length();
        return Vector2(x * inv, y * inv);
    }
    // Turned by the angle; a positive angle turns clockwise on the screen (y grows downwards).
    Vector2 Rotated(float angle) const
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        return Vector2(x * c - y * s, x * s + y * c);
    }
    void SetZero() { x = y = 0.0f; }

    Vector2& operator+=(const Vector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator/=(float s)
    {
        const float inv = 1.0f / s;
        x *= inv;
        y *= inv;
        return *this;
    }
    Vector2 operator+(const Vector2& v) const { return Vector2(x + v.x, y + v.y); }
    Vector2 operator-(const Vector2& v) const { return Vector2(x - v.x, y - v.y); }
    Vector2 operator*(float s) const { return Vector2(x * s, y * s); }

    // Per-component product: every screen-to-design conversion.
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
};

inline constexpr Vector2 ZERO_VECTOR(0.0f, 0.0f);

inline Vector2 operator*(float s, const Vector2& v)
{
    return v * s;
}
inline Vector2 operator/(const Vector2& v, float s)
{
    return v * (1.0f / s);
}
inline float Dot(const Vector2& a, const Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}
inline float Cross(const Vector2& a, const Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}
// a + (b - a) * t; t is not clamped.
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t)
{
    return a + (b - a) * t;
}
