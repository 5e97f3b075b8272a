/*
 * Synthesises sounds into float sample buffers, then levels them and encodes them as Ogg Vorbis. A
 * caller makes a silent buffer, and the note, noise, thump and crackle functions add their samples
 * on top of what is there, dropping whatever runs past its end, so the buffer needs room for the
 * tails from the start. Echo and room then work on the finished mix, followed by trimming, fading,
 * levelling and writing. Random parts run from seeds passed in or fixed here, so the same calls
 * give the same samples. The state the notes share is one sine table that stays constant once
 * built.
 */
#include "generator/Synth.h"

#include "base/MathConstants.h"
#include "generator/Loudness.h"
#include "generator/Recipe.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace datagen
{

namespace
{

const double TWO_PI = 2.0 * PI;
const double NYQUIST = SAMPLE_RATE / 2.0;

// A sine table with linear interpolation: the notes need millions of sines and this keeps generation quick.
class SineTable
{
public:
    SineTable()
    {
        // Runs to SIZE inclusive: the extra entry closes the cycle, so a lookup at index 8191 can
        // interpolate towards 8192 without wrapping.
        for (int i = 0; i <= SIZE; ++i)
            m_table[i] = std::sin(TWO_PI * i / SIZE);
    }
    double operator()(double phase) const
    {
        double x = phase * (SIZE / TWO_PI);
        double whole = std::floor(x);
        // The mask wraps by whole cycles and needs SIZE to be a power of two. With floor it also
        // serves negative phases: x = -0.25 gives whole -1, index 8191 and frac 0.75.
        long i = long(whole) & (SIZE - 1);
        double frac = x - whole;
        return m_table[i] + (m_table[i + 1] - m_table[i]) * frac;
    }

private:
    static const int SIZE = 8192;
    double m_table[SIZE + 1];
};

// Filled during static initialisation, so code in other files that runs before main must not make
// notes. NoteHz, which Sounds.cpp calls for its constants, does not touch the table.
const SineTable Sin;

// 0 to 1 with a gentle start and end.
double Smooth(double x)
{
    // The clamp lets callers pass an unbounded ratio such as t / attack: it holds at 0 before the
    // ramp and at 1 after it. A quarter of the way in gives 0.156.
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Seconds to the nearest sample, for positions and lengths alike. Negative times become 0.
size_t Index(double t)
{
    return size_t(std::max(0.0, t) * SAMPLE_RATE + 0.5);
}

// Adds rather than overwrites, so sounds can overlap, and ignores positions past the end.
void Put(Wave& w, size_t i, double v)
{
    if (i < w.size())
        w[i] += float(v);
}

// A linear congruential generator on 32-bit wraparound. Equal seeds replay equal noise, and each
// draw moves the state on, so adding or reordering draws changes the sound that follows.
class Noise
{
public:
    explicit Noise(unsigned seed) : m_state(seed * 747796405u + 2891336453u) {}
    // White noise in -1..1.
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The 24 left give 0 to
        // just under 2, shifted to -1 to just under 1.
        return (m_state >> 8) / double(1 << 23) - 1.0;
    }
    // 0..1.
    double Uniform() { return 0.5 * (Next() + 1.0); }
    // Noise falling 3 dB an octave, which sounds even rather than hissing.
    double Pink()
    {
        // Three one-pole low-passes with different corners, fed by the same white sample, add up
        // to an approximation of the slope. The last factor brings the sum back to a modest level.
        const double white = Next();
        m_b0 = 0.99765 * m_b0 + white * 0.0990460;
        m_b1 = 0.96300 * m_b1 + white * 0.2965164;
        m_b2 = 0.57000 * m_b2 + white * 1.0526913;
        return (m_b0 + m_b1 + m_b2 + white * 0.1848) * 0.2;
    }

private:
    unsigned m_state;
    double m_b0 = 0, m_b1 = 0, m_b2 = 0;
};

// A state-variable filter that stays well-behaved while its cutoff moves.
class Svf
{
public:
    // Changes the coefficients and leaves the filter's memory alone, so a sweep can retune in
    // mid-sound. Call it before the first Run: until then low and band stay at 0. q must not be
    // zero.
    void Tune(double hz, double q)
    {
        // The clamp keeps the tangent finite, as it grows without limit when the cutoff nears half
        // the sample rate.
        const double g = std::tan(PI * std::clamp(hz, 10.0, NYQUIST * 0.95) / SAMPLE_RATE);
        m_k = 1.0 / q;
        m_a1 = 1.0 / (1.0 + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    // Takes one sample and leaves the three outputs in low, band and high until the next call.
    // m_s1 and m_s2 are the memories of the two integrators, updated after v1 and v2 have used
    // their old values.
    void Run(double x)
    {
        const double v3 = x - m_s2;
        const double v1 = m_a1 * m_s1 + m_a2 * v3;
        const double v2 = m_s2 + m_a2 * m_s1 + m_a3 * v3;
        m_s1 = 2.0 * v1 - m_s1;
        m_s2 = 2.0 * v2 - m_s2;
        low = v2;
        band = v1 * m_k; // peaks at 1 at the centre, whatever the width
        high = x - m_k * v1 - v2;
    }
    double low = 0, band = 0, high = 0;

private:
    double m_k = 1, m_a1 = 0, m_a2 = 0, m_a3 = 0, m_s1 = 0, m_s2 = 0;
};

// One resonance of a vowel. The width is the distance from the centre at which its gain has
// halved.
struct Formant
{
    double hz, width, gain;
};
const Formant VOWEL_OO[] = {{320, 80, 1.0}, {800, 90, 0.35}, {2300, 140, 0.08}};
const Formant VOWEL_OH[] = {{500, 80, 1.0}, {880, 90, 0.55}, {2500, 140, 0.1}};
const Formant VOWEL_AH[] = {{760, 90, 1.0}, {1150, 100, 0.7}, {2500, 150, 0.15}};

// How strongly the vowel between a and b (mix 0..1) lets a harmonic at hz through.
double VowelGain(const Formant* a, const Formant* b, double mix, double hz)
{
    // Blends the two vowels formant by formant, so both tables need three entries in matching
    // order. For a pure VOWEL_AH at 850 Hz the first formant is one width (90) off its 760 centre
    // and adds 0.5.
    double g = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double centre = a[i].hz + (b[i].hz - a[i].hz) * mix;
        const double width = a[i].width + (b[i].width - a[i].width) * mix;
        const double gain = a[i].gain + (b[i].gain - a[i].gain) * mix;
        const double d = (hz - centre) / width;
        g += gain / (1.0 + d * d);
    }
    return g;
}

// A sung tone: harmonics of the pitch shaped by the vowel it moves through.
class Voice
{
public:
    // Keeps the pointers, so the tables must outlive the voice. The cached weights and countdown
    // belong to one note: use a new Voice for each.
    Voice(const Formant* from, const Formant* to) : m_from(from), m_to(to) {}
    double Sample(double phase, double f, double t, double dur)
    {
        // The harmonics' weights change slowly: work them out now and then.
        if (m_countdown-- <= 0)
        {
            // The countdown starts at 0, so the very first sample works out the weights before
            // they are used.
            m_countdown = 64;
            const double mix = Smooth(t / std::max(0.05, dur));
            // Stops the harmonics near 5 kHz or at the array's end: a 200 Hz tone gets 25, a 100
            // Hz tone would get 50 and is held to 40. A pitch above 5000 Hz gets none and is
            // silent.
            m_count = std::min(HARMONICS, int(5000.0 / f));
            for (int k = 1; k <= m_count; ++k)
                m_weights[k] = VowelGain(m_from, m_to, mix, k * f) / k;
        }
        double s = 0;
        for (int k = 1; k <= m_count; ++k)
            s += m_weights[k] * Sin(k * phase);
        return s * 1.2;
    }

private:
    static const int HARMONICS = 40;
    const Formant* m_from;
    const Formant* m_to;
    // Indexed by harmonic number from 1; entry 0 is unused.
    double m_weights[HARMONICS + 1] = {};
    int m_count = 0;
    int m_countdown = 0;
};

// How fast a note of the instrument speaks, and how long it rings on after its end.
struct Edges
{
    // Seconds. Both must stay above zero because AddNote divides by them. The release comes on top
    // of the note's duration.
    double attack, release;
};

Edges EdgesOf(Instrument inst)
{
    switch (inst)
    {
    case Instrument::Bell:
    case Instrument::Metal:
        return {0.0015, 0.15};
    case Instrument::Pluck:
        return {0.002, 0.07};
    case Instrument::Sine:
        return {0.004, 0.03};
    case Instrument::Bass:
        return {0.008, 0.07};
    case Instrument::Glass:
        return {0.01, 0.25};
    case Instrument::Lead:
        return {0.012, 0.07};
    case Instrument::VoiceOo:
    case Instrument::VoiceAh:
        return {0.025, 0.07};
    case Instrument::Pad: // its attack grows with the note
        return {0.35, 0.4};
    }
    return {0.005, 0.07};
}

// The instrument's sound at phase, t seconds into a note of dur, before its envelope.
double Timbre(Instrument inst, double phase, double f, double t, double dur, Voice* voice)
{
    // Mutes a partial that would come close to half the sample rate, where it would fold back as a
    // false lower tone. Multiplying the phase by ratios such as 2.92 is smooth only because
    // AddNote never wraps the phase to one turn.
    auto harmonic = [&](double k, double amp) { return k * f < NYQUIST * 0.9 ? amp * Sin(k * phase) : 0.0; };
    switch (inst)
    {
    case Instrument::Sine:
        // Decay is tied to the duration, so short and long notes fade alike, to e^-9 at their end.
        // The minimum of 0.05 s keeps very short notes from vanishing at once.
        return Sin(phase) * std::exp(-t * 9.0 / std::max(0.05, dur));
    case Instrument::Bell: {
        // The partials of a small bell, the higher ones dying sooner; none past the top of the band.
        const double ratios[] = {1.0, 2.0, 2.92, 4.16, 5.43, 7.3}, amps[] = {1.0, 0.5, 0.35, 0.2, 0.12, 0.1},
                     decays[] = {4.5, 7, 10, 14, 18, 40};
        double s = 0;
        for (int i = 0; i < 6; ++i)
            s += harmonic(ratios[i], amps[i] * std::exp(-t * decays[i] / std::max(0.1, dur)));
        return s * 0.8;
    }
    case Instrument::Pluck: {
        // The overtones fade in absolute time while the whole note fades relative to its duration,
        // so a long pluck starts bright and rings on as nearly a plain sine.
        double s = Sin(phase) + harmonic(2, 0.35 * std::exp(-t * 12)) + harmonic(3, 0.15 * std::exp(-t * 20));
        return s * std::exp(-t * 5.0 / std::max(0.1, dur));
    }
    case Instrument::Pad: {
        // Two voices a few cents apart beat slowly against each other.
        double s = 0;
        // The two copies differ by 0.46 percent, so at 440 Hz they beat about twice a second.
        for (double detune : {0.9977, 1.0023})
            s += Sin(phase * detune) + harmonic(2.0 * detune, 0.3) + harmonic(3.0 * detune, 0.12) +
                 harmonic(4.0 * detune, 0.05);
        return s * 0.4;
    }
    case Instrument::Bass:
        // This decay ignores dur: after one second the bass is at about 17 percent, however long
        // the note is held.
        return (Sin(phase) + harmonic(2, 0.3) + harmonic(3, 0.08)) * std::exp(-t * 1.8);
    case Instrument::Lead: {
        double s = Sin(phase) + harmonic(3, 0.2) + harmonic(5, 0.07) + harmonic(7, 0.03);
        return s * std::exp(-t * 1.5 / std::max(0.2, dur));
    }
    case Instrument::Metal: {
        // The modes of a free bar, each dying on its own.
        const double ratios[] = {1.0, 2.756, 5.404, 8.933}, amps[] = {1.0, 0.55, 0.3, 0.15}, decays[] = {3, 5, 9, 14};
        double s = 0;
        for (int i = 0; i < 4; ++i)
            s += harmonic(ratios[i], amps[i] * std::exp(-t * decays[i] / std::max(0.2, dur)));
        return s;
    }
    case Instrument::Glass: {
        // A tremolo of 15 percent, five times a second.
        double shimmer = 1.0 + 0.15 * Sin(TWO_PI * 5.0 * t);
        return (Sin(phase) + harmonic(2, 0.25) + harmonic(3, 0.08)) * shimmer * std::exp(-t * 2.0 / std::max(0.2, dur));
    }
    case Instrument::VoiceOo:
    case Instrument::VoiceAh:
        return voice->Sample(phase, f, t, dur);
    }
    return 0;
}

// The pan law: the same loudness anywhere between the sides.
void PanGains(double pan, double& left, double& right)
{
    // Maps pan -1..1 to an angle of 0..90 degrees. The squares of the gains always sum to 2: the
    // centre gives 1 and 1, leaving the signal as it was, and a hard side gives 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
    left = std::cos(angle) * std::sqrt(2.0);
    right = std::sin(angle) * std::sqrt(2.0);
}

void Scale(Wave& w, double gain)
{
    for (float& v : w)
        v = float(v * gain);
}

double Peak(const Wave& w)
{
    float m = 0;
    for (float v : w)
        m = std::max(m, std::fabs(v));
    return m;
}

// Rounds off whatever passes half the ceiling, so nothing reaches the ceiling itself.
void SoftLimit(Wave& w, double ceiling)
{
    // Below the knee samples pass unchanged, and the curve leaves the knee at slope 1, so there is
    // no corner. With a ceiling of 0.8 the knee is 0.4, and a sample of 1.2 becomes 0.4 + 0.4 *
    // tanh(2), about 0.786. The ceiling must be above zero.
    const double knee = ceiling * 0.5, room = ceiling - knee;
    for (float& v : w)
    {
        const double a = std::fabs(v);
        if (a > knee)
            v = float(std::copysign(knee + room * std::tanh((a - knee) / room), v));
    }
}

// A Schroeder room: four damped combs side by side, then two all-passes.
class Room
{
public:
    Room(double size, int spread)
    {
        // Delay lengths in samples. They differ so that the echoes do not pile up on one beat.
        // Size stretches only the combs, spread lengthens all six lines. No line may come out
        // empty, since Run takes the position modulo its length.
        const int combs[] = {1116, 1188, 1277, 1356}, passes[] = {556, 441};
        for (int i = 0; i < 4; ++i)
            m_combs[i].line.assign(size_t(combs[i] * size) + spread, 0.0f);
        for (int i = 0; i < 2; ++i)
            m_passes[i].line.assign(size_t(passes[i]) + spread, 0.0f);
    }
    float Run(float x)
    {
        float out = 0;
        for (Comb& c : m_combs)
        {
            float& slot = c.line[c.at];
            // A low-pass inside the feedback loop: each trip round loses more treble, as in a real
            // room. The slot must be read here and for the output before the new value overwrites
            // it.
            c.low = slot * (1.0f - DAMP) + c.low * DAMP;
            out += slot;
            // The input is split four ways over the combs. FEEDBACK has to stay below 1 for the
            // tail to die away.
            slot = x * 0.25f + c.low * FEEDBACK;
            c.at = (c.at + 1) % c.line.size();
        }
        for (Pass& p : m_passes)
        {
            float& slot = p.line[p.at];
            // Takes the delayed value before the slot is overwritten, while out still holds this
            // stage's input for the next line.
            const float y = slot - out;
            slot = out + slot * 0.5f;
            out = y;
            p.at = (p.at + 1) % p.line.size();
        }
        return out;
    }

private:
    static constexpr float FEEDBACK = 0.8f, DAMP = 0.35f;
    struct Comb
    {
        std::vector<float> line;
        size_t at = 0;
        float low = 0;
    };
    struct Pass
    {
        std::vector<float> line;
        size_t at = 0;
    };
    Comb m_combs[4];
    Pass m_passes[2];
};

// Runs the room over the input: once around first for a loop, so its end rings into its start.
Wave Reverberate(const Wave& in, double size, int spread, bool wrap)
{
    // The first lap's output is thrown away; it only fills the delay lines with the end of the
    // loop. Without wrap the room starts empty, and as the result is as long as the input, a tail
    // needs silence at the input's end to ring in.
    Room room(size, spread);
    if (wrap)
        for (float v : in)
            room.Run(v);
    Wave out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = room.Run(in[i]);
    return out;
}

// Expects at least one channel and equal lengths, since the frame count comes from the first.
// Throws if the file cannot be opened or written or the encoder rejects its settings.
void WriteOggChannels(Output& out, const std::string& relPath, const std::vector<const Wave*>& channels, float quality)
{
    std::string path = out.Claim(relPath);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);

    vorbis_info vi;
    vorbis_info_init(&vi);
    // Variable bitrate, with quality on the encoder's own scale, which tops out at 1.
    if (vorbis_encode_init_vbr(&vi, long(channels.size()), SAMPLE_RATE, quality) != 0)
        throw std::runtime_error("vorbis encoder refused its settings for " + path);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps two builds byte for byte the same.
    ogg_stream_init(&os, 0x51554C4C);

    auto writePage = [&](const ogg_page& og) {
        std::fwrite(og.header, 1, og.header_len, file.get());
        std::fwrite(og.body, 1, og.body_len, file.get());
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    // Flushing pushes out the header pages even when they are not full, because a Vorbis stream
    // must start its audio on a fresh page.
    while (ogg_stream_flush(&os, &og))
        writePage(og);

    // Moves everything the encoder has ready into the file: blocks to packets, packets to pages.
    // It has to run after each vorbis_analysis_wrote. Unlike the flush, pageout holds a page back
    // until it has gathered enough data.
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    writePage(og);
            }
        }
    };
    const size_t CHUNK = 4096, frames = channels[0]->size();
    for (size_t pos = 0; pos < frames; pos += CHUNK)
    {
        size_t n = std::min(CHUNK, frames - pos);
        // The encoder lends a buffer for n frames per channel, and vorbis_analysis_wrote then
        // reports how many were filled. A sound of 10000 frames goes in as 4096, 4096 and 1808.
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (size_t c = 0; c < channels.size(); ++c)
            for (size_t i = 0; i < n; ++i)
                buffer[c][i] = std::clamp((*channels[c])[pos + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Zero frames tells the encoder the sound has ended. The drain after it fetches the last
    // blocks, and the flush writes the final page, which may be partly full.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        writePage(og);

    // Torn down in reverse order of set-up: the block and the encoder state refer to vi, so that
    // goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The error flag stays set, so an fwrite that failed on an early page is still noticed here.
    if (std::ferror(file.get()))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// The release lies inside dur, counted back from its end, unlike a note's, which is added after
// it. A stage of zero length is skipped. With attack 0.08, hold 0.1, decay 0.1, release 0.08 and
// dur 0.35, t = 0.28 gives 1 * e^-1 * 0.957, about 0.35.
double Envelope::At(double t, double dur) const
{
    if (t < 0 || t > dur)
        return 0;
    double a = attack > 0 ? Smooth(t / attack) : 1.0;
    double d = decay > 0 && t > attack + hold ? std::exp(-(t - attack - hold) / decay) : 1.0;
    double r = release > 0 ? Smooth((dur - t) / release) : 1.0;
    return a * d * r;
}

Wave Silence(double seconds)
{
    return Wave(Index(seconds), 0.0f);
}

Stereo StereoSilence(double seconds)
{
    return {Silence(seconds), Silence(seconds)};
}

// Equal temperament: 12 gives 880 Hz, 3 gives about 523 Hz. Fractions of a semitone work too.
double NoteHz(double semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Both frequencies must be above zero, as the glide uses their ratio. The note sounds for dur plus
// the instrument's release, so the buffer needs that much room after t0.
void AddNote(Wave& w, double t0, double dur, double f0, double f1, double amp, Instrument inst)
{
    const Edges edges = EdgesOf(inst);
    // A short pad would end before its slow attack had finished, so the attack is held to 30
    // percent of the note: 0.15 s for a note of 0.5 s.
    const double release = edges.release,
                 attack = inst == Instrument::Pad ? std::min(edges.attack, dur * 0.3) : edges.attack;
    size_t start = Index(t0), n = Index(dur + release), held = Index(dur);
    Voice voice(inst == Instrument::VoiceAh ? VOWEL_AH : VOWEL_OO, VOWEL_OH);
    double phase = 0;
    // The glide is exponential: the frequency grows by the same factor every sample.
    double f = f0, glide = held > 0 ? std::pow(f1 / f0, 1.0 / double(held)) : 1.0;
    for (size_t k = 0; k < n; ++k)
    {
        double t = double(k) / SAMPLE_RATE;
        // A singing or melody voice wavers a little once the note has settled.
        double vibrato = 1.0;
        // The wavering sets in from 0.15 s to 0.35 s and reaches 0.4 percent of the pitch either
        // way, about 7 cents.
        if (inst == Instrument::Lead || inst == Instrument::VoiceOo || inst == Instrument::VoiceAh)
            vibrato += 0.004 * Smooth((t - 0.15) / 0.2) * Sin(TWO_PI * 5.5 * t);
        // Summing the phase step by step keeps the wave continuous while the frequency moves;
        // computing it as f * t would distort a glide.
        phase += TWO_PI * f * vibrato / SAMPLE_RATE;
        // The glide ends with the held part, so the release rings on at f1.
        if (k < held)
            f *= glide;
        // Attack and release multiply, so a note shorter than its attack fades out from wherever
        // it had got to, without a jump.
        double env = Smooth(t / attack) * (t > dur ? Smooth(1.0 - (t - dur) / release) : 1.0);
        Put(w, start + k, amp * env * Timbre(inst, phase, f, t, dur, &voice));
    }
}

void AddNote(Stereo& s, double t0, double dur, double f, double amp, Instrument inst, double pan)
{
    // A buffer of exactly the note's length including its release, so nothing is cut before it is
    // panned into the mix.
    Wave note = Silence(dur + EdgesOf(inst).release);
    AddNote(note, 0, dur, f, amp, inst);
    MixInto(s, note, t0, 1.0, pan);
}

void AddNoiseBand(Wave& w, double t0, double dur, double amp, double fromHz, double toHz, double q, const Envelope& env,
                  unsigned seed, Band band)
{
    Noise noise(seed);
    Svf filter;
    size_t start = Index(t0), n = Index(dur);
    for (size_t k = 0; k < n; ++k)
    {
        double t = double(k) / SAMPLE_RATE;
        // Retuning costs a tangent and a power, so it happens every 16 samples; k = 0 is among
        // them, which tunes the filter before its first Run. The sweep is even in pitch: from 450
        // to 2600 Hz it passes about 1082 Hz halfway. Both ends must be above zero.
        if (k % 16 == 0)
            filter.Tune(fromHz * std::pow(toHz / fromHz, t / dur), q);
        filter.Run(noise.Pink());
        // Pink noise is soft; the band brings it up to about the level of a tone.
        Put(w, start + k, amp * env.At(t, dur) * (band == Band::Pass ? filter.band * 4.0 : filter.low * 2.0));
    }
}

void AddThump(Wave& w, double t0, double amp, double fromHz, double toHz, double decay)
{
    // Seven decay times, by when the level is below a thousandth. A kick with decay 0.07 thus
    // needs 0.49 s of buffer.
    size_t start = Index(t0), n = Index(decay * 7);
    double phase = 0;
    for (size_t k = 0; k < n; ++k)
    {
        double t = double(k) / SAMPLE_RATE;
        // The pitch falls faster than the level, with a time constant of 0.3 * decay. For the
        // kick, 140 Hz has dropped to about 82 Hz after 21 ms, on its way to 48.
        phase += TWO_PI * (toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.3))) / SAMPLE_RATE;
        // The last factor fades the final 10 ms to zero so that the cut at n does not click. k
        // stays below n, so the unsigned difference cannot wrap.
        double env = Smooth(t / 0.002) * std::exp(-t / decay) * Smooth((n - k) / (SAMPLE_RATE * 0.01));
        Put(w, start + k, amp * env * Sin(phase));
    }
}

void AddCrackle(Wave& w, double t0, double dur, double amp, double perSecond, double centreHz, unsigned seed)
{
    Noise random(seed);
    for (double t = 0; t < dur;)
    {
        // Clicks thin out over time, to about 8 percent of perSecond at the end.
        const double density = perSecond * std::exp(-2.5 * t / dur);
        // Random waiting times with an exponential spread, which makes the clicks independent of
        // each other: a draw of 0.5 at 100 clicks a second waits 6.9 ms. The lower bound keeps the
        // logarithm finite when the draw is 0.
        t += -std::log(std::max(1e-6, random.Uniform())) / density;
        if (t >= dur)
            break;
        // One click: a few milliseconds of a damped ring.
        const double level = amp * (0.3 + 0.7 * random.Uniform()) * std::exp(-2.0 * t / dur);
        const double hz = centreHz * (0.6 + random.Uniform()), decay = 0.0006 + 0.002 * random.Uniform();
        const double phase = random.Uniform() * TWO_PI;
        const size_t start = Index(t0 + t), n = Index(decay * 5);
        for (size_t k = 0; k < n; ++k)
        {
            const double s = double(k) / SAMPLE_RATE;
            // The ring starts at a random phase, so a rise of 0.2 ms softens the jump at its first
            // sample.
            Put(w, start + k, level * std::exp(-s / decay) * Sin(phase + TWO_PI * hz * s) * Smooth(s / 0.0002));
        }
    }
}

void AddKick(Wave& w, double t0, double amp)
{
    AddThump(w, t0, amp, 140, 48, 0.07);
    AddNoiseBand(w, t0, 0.012, amp * 0.15, 3000, 1500, 0.7, {0.0005, 0, 0.003, 0.003}, 17);
}

void AddSnare(Wave& w, double t0, double amp, unsigned seed)
{
    AddNoiseBand(w, t0, 0.2, amp * 0.8, 5000, 2500, 0.6, {0.001, 0, 0.05, 0.03}, seed);
    AddThump(w, t0, amp * 0.5, 260, 180, 0.04);
}

void AddHat(Wave& w, double t0, double amp, unsigned seed)
{
    AddNoiseBand(w, t0, 0.06, amp, 9000, 8000, 0.9, {0.0005, 0, 0.015, 0.01}, seed);
}

void MixInto(Wave& dst, const Wave& src, double t0, double gain, bool wrap)
{
    size_t start = Index(t0);
    for (size_t k = 0; k < src.size(); ++k)
    {
        size_t i = start + k;
        // A source that runs past the end goes on at the start: with 1000 samples in dst, 30
        // samples placed at 990 fill 990..999 and then 0..19. The check for an empty dst avoids a
        // division by zero.
        if (wrap && !dst.empty())
            i %= dst.size();
        if (i < dst.size())
            dst[i] += float(src[k] * gain);
    }
}

void MixInto(Stereo& dst, const Wave& src, double t0, double gain, double pan, bool wrap)
{
    double left, right;
    PanGains(pan, left, right);
    MixInto(dst.left, src, t0, gain * left, wrap);
    MixInto(dst.right, src, t0, gain * right, wrap);
}

void AddEcho(Wave& w, double delay, double feedback, bool wrap)
{
    size_t n = w.size(), d = Index(delay);
    // A delay that rounds to no samples, or is as long as the buffer or longer, leaves the sound
    // unchanged.
    if (d == 0 || d >= n)
        return;
    Wave echo(n, 0.0f);
    // Around a loop the echo is periodic too: a few laps settle it.
    int laps = wrap ? 4 : 1;
    for (int lap = 0; lap < laps; ++lap)
        for (size_t i = 0; i < n; ++i)
        {
            if (!wrap && i < d)
                continue;
            // Adding n first keeps the unsigned subtraction from going below zero when i < d.
            size_t j = (i + n - d) % n;
            // Taking in earlier echo as well as sound makes the repeats go on: feedback 0.3 gives
            // 0.3, 0.09, 0.027 and so on. It must be below 1 to die out.
            echo[i] = float(feedback * (w[j] + echo[j]));
        }
    for (size_t i = 0; i < n; ++i)
        w[i] += echo[i];
}

void AddRoom(Wave& w, double size, double wet, bool wrap)
{
    const Wave tail = Reverberate(w, size, 0, wrap);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] += float(tail[i] * wet);
}

void AddRoom(Stereo& s, double size, double wet, bool wrap)
{
    // Both sides feed the room as one mono sum, so left and right must be of equal length.
    Wave sum(s.left.size());
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = 0.5f * (s.left[i] + s.right[i]);
    // The two sides ring through rooms of slightly different lengths, which spreads the sound.
    const Wave left = Reverberate(sum, size, 0, wrap), right = Reverberate(sum, size, 23, wrap);
    for (size_t i = 0; i < sum.size(); ++i)
    {
        s.left[i] += float(left[i] * wet);
        s.right[i] += float(right[i] * wet);
    }
}

void FadeEdges(Wave& w, double start, double end)
{
    // Each fade takes at most half the sound, so in a very short one they meet without
    // overlapping. A fade of zero samples skips its loop and with it the division.
    const size_t in = std::min(Index(start), w.size() / 2), out = std::min(Index(end), w.size() / 2);
    for (size_t i = 0; i < in; ++i)
        w[i] *= float(Smooth(double(i) / in));
    for (size_t i = 0; i < out; ++i)
        w[w.size() - 1 - i] *= float(Smooth(double(i) / out));
}

void TrimTail(Wave& w, double floorDb)
{
    // The floor is relative to the peak, so the result does not depend on how loud the sound is
    // yet. Trim before fading, or the fade-out would land on the silence that is cut away.
    const double floor = Peak(w) * FromDb(floorDb);
    size_t last = w.size();
    while (last > 0 && std::fabs(w[last - 1]) <= floor)
        --last;
    // Keeps up to 10 ms past the last sample above the floor. A silent buffer shrinks to those 10
    // ms at most.
    w.resize(std::min(w.size(), last + Index(0.01)));
}

void LevelTo(Wave& w, double lufs, double ceilingDb)
{
    const double ceiling = FromDb(ceilingDb);
    // Rounding off the peaks costs a little loudness, which the next pass makes up.
    for (int pass = 0; pass < 4; ++pass)
    {
        const Loudness now = MeasureLoudness(w.data(), w.size(), 1, SAMPLE_RATE);
        // Near silence there is nothing to level, and the gain would be enormous.
        if (now.integrated < -150)
            return;
        // A difference in LUFS is a gain in dB: going from -26 to -20 multiplies the samples by
        // about 2.
        Scale(w, FromDb(lufs - now.integrated));
        if (Peak(w) <= ceiling)
            return;
        // Also ends the last pass, so the ceiling holds even where the target loudness is not
        // quite reached.
        SoftLimit(w, ceiling);
    }
}

void LevelTo(Stereo& s, double lufs, double ceilingDb)
{
    const double ceiling = FromDb(ceilingDb);
    for (int pass = 0; pass < 4; ++pass)
    {
        // The meter wants interleaved samples. Measuring both sides together and giving them one
        // gain keeps the balance between them.
        Wave both(s.left.size() * 2);
        for (size_t i = 0; i < s.left.size(); ++i)
        {
            both[2 * i] = s.left[i];
            both[2 * i + 1] = s.right[i];
        }
        const Loudness now = MeasureLoudness(both.data(), s.left.size(), 2, SAMPLE_RATE);
        if (now.integrated < -150)
            return;
        Scale(s.left, FromDb(lufs - now.integrated));
        Scale(s.right, FromDb(lufs - now.integrated));
        if (std::max(Peak(s.left), Peak(s.right)) <= ceiling)
            return;
        SoftLimit(s.left, ceiling);
        SoftLimit(s.right, ceiling);
    }
}

Wave SoftPop(double freq, double dur)
{
    Wave w = Silence(dur + 0.3);
    // The pitch drops through freq: 500 Hz starts at 800 and ends at 350. The 0.3 s of spare
    // buffer holds the release, and TrimTail removes what stays silent.
    AddNote(w, 0, dur, freq * 1.6, freq * 0.7, 0.8, Instrument::Sine);
    AddNoiseBand(w, 0, dur * 0.4, 0.2, 3000, 1500, 1.0, {0.001, 0, dur * 0.1, 0.01}, 7);
    TrimTail(w);
    FadeEdges(w);
    LevelTo(w, -20);
    return w;
}

void WriteOgg(Output& out, const std::string& relPath, const Wave& w, float quality)
{
    WriteOggChannels(out, relPath, {&w}, quality);
}

void WriteOgg(Output& out, const std::string& relPath, const Stereo& s, float quality)
{
    WriteOggChannels(out, relPath, {&s.left, &s.right}, quality);
}

} // namespace datagen
