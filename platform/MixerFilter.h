// The low-pass an effect is read through while a voice plays it faster than
// the output rate: what the output cannot hold would otherwise fold back
// into the hearing range as a whistle.
#pragma once

#include <cstddef>

// Filters interleaved stereo frames in place for a voice that reads step
// source frames per output frame (more than 1). The frames are taken as a
// loop, so a copy loops as seamlessly as the sound; a sound that ends in
// silence starts in silence as well.
void LowPassForStep(float* frames, size_t count, double step);

// Of the output's half rate, the share the low-pass keeps.
constexpr double LOW_PASS_PASSBAND = 0.85;
