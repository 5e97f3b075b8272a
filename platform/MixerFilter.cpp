#include "platform/MixerFilter.h"

#include <algorithm>
#include <cmath>

#include "base/MathConstants.h"

namespace
{
// The quality of each second-order stage of an eighth-order Butterworth filter.
constexpr double STAGE_Q[] = {0.50979557910415918, 0.60134488693504529, 0.89997622313641570, 2.5629154477415055};
// Frames of the end the filter runs through before the start, so a looping
// voice finds the copy seamless; long enough for the filter to settle.
constexpr size_t WARM_UP = 4096;

// One second-order low-pass stage of the audio cookbook.
class Stage
{
public:
    Stage(double cutoff, double q)
    {
        const double w = 2.0 * PI * cutoff, cosw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        m_b0 = (1.0 - cosw) / 2.0 / a0;
        m_b1 = (1.0 - cosw) / a0;
        m_a1 = -2.0 * cosw / a0;
        m_a2 = (1.0 - alpha) / a0;
    }

    // Filters one side of the frames, as if they followed their own end.
    void Run(float* frames, size_t count, int side) const
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        auto next = [&](double x) {
            const double y = m_b0 * (x + x2) + m_b1 * x1 - m_a1 * y1 - m_a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        };
        for (size_t i = count - std::min(count, WARM_UP); i < count; ++i)
            next(frames[2 * i + side]);
        for (size_t i = 0; i < count; ++i)
            frames[2 * i + side] = static_cast<float>(next(frames[2 * i + side]));
    }

private:
    double m_b0, m_b1, m_a1, m_a2; // b2 equals b0
};
} // namespace

void LowPassForStep(float* frames, size_t count, double step)
{
    const double cutoff = 0.5 * LOW_PASS_PASSBAND / step;
    for (double q : STAGE_Q)
    {
        const Stage stage(cutoff, q);
        stage.Run(frames, count, 0);
        stage.Run(frames, count, 1);
    }
}
