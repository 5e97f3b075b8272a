// The last stage of the mix: a master gain that leaves room for many voices,
// and a look-ahead limiter that turns the rare peak that still passes the
// ceiling down smoothly instead of clipping it.
#pragma once

#include <vector>

class MixerLimiter
{
public:
    explicit MixerLimiter(int rate);

    // Scales interleaved stereo frames in place. The output runs the
    // look-ahead behind the input and never passes the ceiling.
    void Process(float* frames, int count);

    static constexpr float MASTER_GAIN = 0.5f;
    static constexpr float CEILING = 0.89f; // -1 dB of full scale
    static constexpr double LOOKAHEAD_SECONDS = 0.0015;
    static constexpr double RELEASE_SECONDS = 0.1;

private:
    // The smallest gain the frames of the look-ahead window ask for.
    float HeldGain(float wanted);
    // The gain for the frame leaving the window, from the one the newest frame asks for.
    float NextGain(float wanted);

    int m_lookahead;
    float m_release;              // share of the way back to full gain made per frame
    int m_slot = 0;               // where the newest frame goes in the rings below
    std::vector<float> m_delayed; // the last look-ahead frames, left and right
    // Gains asked for inside the window, rising from the front, each with the
    // number of frames it has left in the window.
    std::vector<float> m_minGain;
    std::vector<int> m_minExpiry;
    int m_minFront = 0;
    int m_minCount = 0;
    int m_age = 0; // frames since the start, as counted by the expiries
    float m_envelope = 1.0f;
    // The envelope averaged over the look-ahead, so the gain glides into every peak.
    std::vector<float> m_recent;
    double m_recentSum;
};
