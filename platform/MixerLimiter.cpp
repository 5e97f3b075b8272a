#include "platform/MixerLimiter.h"

#include <algorithm>
#include <cmath>

MixerLimiter::MixerLimiter(int rate)
    : m_lookahead(std::max(1, static_cast<int>(std::lround(LOOKAHEAD_SECONDS * rate)))),
      m_release(static_cast<float>(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * rate)))),
      m_delayed(static_cast<size_t>(m_lookahead) * 2, 0.0f), m_minGain(static_cast<size_t>(m_lookahead) + 1),
      m_minExpiry(m_minGain.size()), m_recent(static_cast<size_t>(m_lookahead), 1.0f), m_recentSum(m_lookahead)
{
}

float MixerLimiter::HeldGain(float wanted)
{
    // A window minimum: a queue of gains rising from front to back, where a
    // new gain drops every larger one before it, as they can never be the least.
    const int size = static_cast<int>(m_minGain.size());
    auto at = [&](int i) { return i >= size ? i - size : i; };
    if (m_minCount > 0 && m_minExpiry[m_minFront] == m_age)
    {
        m_minFront = at(m_minFront + 1);
        --m_minCount;
    }
    while (m_minCount > 0 && m_minGain[at(m_minFront + m_minCount - 1)] >= wanted)
        --m_minCount;
    const int back = at(m_minFront + m_minCount);
    m_minGain[back] = wanted;
    m_minExpiry[back] = m_age + size;
    ++m_minCount;
    // The count restarts well before it could run over; expiries move with it.
    if (++m_age == 1 << 30)
    {
        for (int& expiry : m_minExpiry)
            expiry -= m_age;
        m_age = 0;
    }
    return m_minGain[m_minFront];
}

float MixerLimiter::NextGain(float wanted)
{
    // Down at once to what the window needs, back up slowly.
    const float target = HeldGain(wanted);
    m_envelope = std::min(target, m_envelope + (1.0f - m_envelope) * m_release);
    m_recentSum += m_envelope - m_recent[m_slot];
    m_recent[m_slot] = m_envelope;
    return static_cast<float>(m_recentSum / m_lookahead);
}

void MixerLimiter::Process(float* frames, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float left = frame[0] * MASTER_GAIN, right = frame[1] * MASTER_GAIN;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const float gain = NextGain(peak > CEILING ? CEILING / peak : 1.0f);
        // The frame that leaves the window gets the gain that covers every peak it saw.
        float* delayed = &m_delayed[static_cast<size_t>(m_slot) * 2];
        frame[0] = std::clamp(delayed[0] * gain, -CEILING, CEILING);
        frame[1] = std::clamp(delayed[1] * gain, -CEILING, CEILING);
        delayed[0] = left;
        delayed[1] = right;
        if (++m_slot == m_lookahead)
            m_slot = 0;
    }
}
