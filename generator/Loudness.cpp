/*
 * Measures a clip's peak, clipped samples and loudness from interleaved float samples. The raw
 * samples give the peak and clip count; the same samples then pass through two filters per channel
 * into running power sums. Overlapping blocks are cut from those sums, and their mean powers give
 * the loudest block and a twice-gated average. Powers stay linear until the end, because decibel
 * values cannot be averaged directly.
 */
#include "generator/Loudness.h"

#include "base/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen
{

namespace
{

const double ABSOLUTE_GATE = -70.0;
const double RELATIVE_GATE = -10.0;
// A 16-bit output holds nothing above its largest step.
const double FULL_SCALE = 1.0 - 1.0 / 32768.0;

struct Biquad
{
    // Already divided by a0; z1 and z2 carry over between samples, so each channel needs its own
    // copy, fed in order.
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double operator()(double x)
    {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The ear's weighting: a +4 dB shelf above about 1.7 kHz, then a low cut at 38 Hz.
Biquad HighShelf(int rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(PI * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad LowCut(int rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The feed-forward terms 1, -2, 1 sum to zero, so a constant offset adds no lasting power.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double PowerToLufs(double power)
{
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0;
}

// Running sums of the weighted power of every frame, both sides added.
std::vector<double> WeightedPowerSums(const float* samples, size_t frames, int channels, int rate)
{
    std::vector<Biquad> shelves(channels, HighShelf(rate)), cuts(channels, LowCut(rate));
    // Mono counts twice, as if both sides played it, which adds about 3 dB.
    const double sides = channels == 1 ? 2.0 : 1.0;
    // One entry longer than the clip, so sums[b] - sums[a] is the power of frames a to b - 1.
    std::vector<double> sums(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i)
    {
        double power = 0.0;
        for (int c = 0; c < channels; ++c)
        {
            const double y = cuts[c](shelves[c](samples[i * channels + c]));
            power += y * y;
        }
        sums[i + 1] = sums[i] + power * sides;
    }
    return sums;
}

// Mean power of the blocks louder than the gate.
double GatedMean(const std::vector<double>& blocks, double gateLufs)
{
    double sum = 0.0;
    size_t count = 0;
    for (double power : blocks)
        if (PowerToLufs(power) > gateLufs)
        {
            sum += power;
            ++count;
        }
    return count > 0 ? sum / count : 0.0;
}

} // namespace

Loudness MeasureLoudness(const float* samples, size_t frames, int channels, int rate)
{
    Loudness result;
    if (frames == 0 || channels < 1)
        return result;
    double peak = 0.0;
    for (size_t i = 0; i < frames * channels; ++i)
    {
        const double v = std::fabs(samples[i]);
        peak = std::max(peak, v);
        if (v >= FULL_SCALE)
            ++result.clipped;
    }
    result.peakDb = ToDb(peak);

    const std::vector<double> sums = WeightedPowerSums(samples, frames, channels, rate);
    // At 48000 Hz a block is 19200 frames and the hop 4800; a shorter clip becomes one block of
    // its full length. A hop of at least 1 lets the loop end.
    const size_t block = std::min(frames, size_t(0.4 * rate)), hop = std::max<size_t>(1, size_t(0.1 * rate));
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= frames; start += hop)
        blocks.push_back((sums[start + block] - sums[start]) / double(block));
    for (double power : blocks)
        result.maxMomentary = std::max(result.maxMomentary, PowerToLufs(power));

    // The second gate follows the first pass: -20 gives a gate of -30, while -65 would give -75
    // and is held at -70.
    const double ungated = GatedMean(blocks, ABSOLUTE_GATE);
    if (ungated > 0.0)
        result.integrated =
            PowerToLufs(GatedMean(blocks, std::max(ABSOLUTE_GATE, PowerToLufs(ungated) + RELATIVE_GATE)));
    return result;
}

double ToDb(double amplitude)
{
    // Zero has no logarithm, so silence reads -200; FromDb turns that into 1e-10, not zero.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

double FromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace datagen
