// How loud a sound is, measured the way broadcast loudness meters do: the
// signal is weighted like the ear (a high shelf and a low cut), its power is
// taken over 400 ms blocks, and quiet blocks are gated out. The generator
// levels its sounds with it, and the sound tests check the built files with it.
#pragma once

#include <cstddef>

namespace datagen
{

struct Loudness
{
    double integrated = -200.0;   // gated mean over the whole sound, in LUFS
    double maxMomentary = -200.0; // loudest 400 ms block, in LUFS
    double peakDb = -200.0;       // largest sample, in dB of full scale
    size_t clipped = 0;           // samples at or beyond full scale
};

// Measures interleaved samples of one or two channels. A mono sound counts as
// heard on both sides, as the game plays it. A sound shorter than a block is
// one block of its own length.
Loudness MeasureLoudness(const float* samples, size_t frames, int channels, int rate);

// Amplitude to dB of full scale, and back.
double ToDb(double amplitude);
double FromDb(double db);

} // namespace datagen
