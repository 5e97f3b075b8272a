#pragma once

// An int point; board cells are (column, row).
struct Pointi
{
    int x, y;

    // Leaves both components unset.
    Pointi() = default;
    constexpr Pointi(int x_, int y_) : x(x_), y(y_) {}

    constexpr Pointi operator+(const Pointi& p) const { return Pointi(x + p.x, y + p.y); }
    constexpr Pointi operator-(const Pointi& p) const { return Pointi(x - p.x, y - p.y); }
    constexpr bool operator==(const Pointi&) const = default;
};

// No cell.
inline constexpr Pointi INVALID_POINT(-1, -1);
