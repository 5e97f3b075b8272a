#pragma once

#include <numbers>

// Pi for the whole tree: the engine's filters and the data generator compute in double,
// the game's angles in float.
inline constexpr double PI = std::numbers::pi;
inline constexpr float PI_F = std::numbers::pi_v<float>;
