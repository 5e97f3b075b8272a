#include "generator/Synth.h"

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

const double TWO_PI = 6.28318530717958647692;

// A sine table with linear interpolation: the notes need millions of sines and this keeps generation quick.
class SineTable
{
public:
    SineTable()
    {
        for (int i = 0; i <= SIZE; ++i)
            m_table[i] = std::sin(TWO_PI * i / SIZE);
    }
    double operator()(double phase) const
    {
        double x = phase * (SIZE / TWO_PI);
        double whole = std::floor(x);
        long i = long(whole) & (SIZE - 1);
        double frac = x - whole;
        return m_table[i] + (m_table[i + 1] - m_table[i]) * frac;
    }

private:
    static const int SIZE = 8192;
    double m_table[SIZE + 1];
};

const SineTable Sin;

double NoteSample(Instrument inst, double phase, double t, double dur)
{
    switch (inst)
    {
    case Instrument::Sine:
        return Sin(phase) * std::exp(-t * 9.0 / std::max(0.05, dur));
    case Instrument::Bell: {
        double mod = Sin(phase * 3.5) * 2.2 * std::exp(-t * 6.0);
        return Sin(phase + mod) * std::exp(-t * 4.5 / std::max(0.1, dur));
    }
    case Instrument::Pluck: {
        double s = Sin(phase) + 0.35 * Sin(2 * phase) * std::exp(-t * 12) + 0.15 * Sin(3 * phase) * std::exp(-t * 20);
        return s * std::exp(-t * 5.0 / std::max(0.1, dur));
    }
    case Instrument::Pad: {
        double env = std::min(1.0, t / std::min(0.4, dur * 0.3)) * std::min(1.0, (dur - t) / std::min(0.4, dur * 0.3));
        return env * (Sin(phase) + 0.3 * Sin(2.003 * phase) + 0.18 * Sin(3.01 * phase)) * 0.7;
    }
    case Instrument::Bass: {
        double env = std::min(1.0, t / 0.01) * std::exp(-t * 2.2);
        return env * (Sin(phase) + 0.25 * Sin(2 * phase));
    }
    case Instrument::Lead: {
        double s = Sin(phase) + Sin(3 * phase) / 5 + Sin(5 * phase) / 14;
        return s * std::min(1.0, t / 0.015) * std::exp(-t * 2.5 / std::max(0.1, dur));
    }
    }
    return 0;
}

class Noise
{
public:
    explicit Noise(unsigned seed) : m_state(seed * 747796405u + 2891336453u) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1 << 23) - 1.0;
    }

private:
    unsigned m_state;
};

size_t Index(double t)
{
    return size_t(std::max(0.0, t) * SAMPLE_RATE + 0.5);
}

void Put(Wave& w, size_t i, double v)
{
    if (i < w.size())
        w[i] += float(v);
}

} // namespace

Wave Silence(double seconds)
{
    return Wave(Index(seconds), 0.0f);
}

double NoteHz(double semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

void AddNote(Wave& w, double t0, double dur, double f0, double f1, double amp, Instrument inst)
{
    size_t start = Index(t0), n = Index(dur);
    double phase = 0, release = std::min(0.01, dur * 0.2);
    // The glide is exponential: the frequency grows by the same factor every sample.
    double f = f0, glide = n > 0 ? std::pow(f1 / f0, 1.0 / double(n)) : 1.0;
    for (size_t k = 0; k < n; ++k, f *= glide)
    {
        double t = double(k) / SAMPLE_RATE;
        phase += TWO_PI * f / SAMPLE_RATE;
        double tail = std::min(1.0, (dur - t) / release);
        Put(w, start + k, amp * tail * NoteSample(inst, phase, t, dur));
    }
}

void AddNoise(Wave& w, double t0, double dur, double amp, double cutoff, bool highPass, unsigned seed, double attack)
{
    Noise noise(seed);
    double a = 1.0 - std::exp(-TWO_PI * cutoff / SAMPLE_RATE), low = 0;
    size_t start = Index(t0), n = Index(dur);
    for (size_t k = 0; k < n; ++k)
    {
        double t = double(k) / SAMPLE_RATE;
        double x = noise.Next();
        low += a * (x - low);
        double env = std::min(1.0, t / attack) * std::exp(-t * 6.0 / dur) * std::min(1.0, (dur - t) / 0.003);
        Put(w, start + k, amp * env * (highPass ? x - low : low * 2.5));
    }
}

void AddKick(Wave& w, double t0, double amp)
{
    size_t start = Index(t0), n = Index(0.25);
    double phase = 0;
    for (size_t k = 0; k < n; ++k)
    {
        double t = double(k) / SAMPLE_RATE;
        phase += TWO_PI * (45 + 90 * std::exp(-t * 30)) / SAMPLE_RATE;
        Put(w, start + k, amp * Sin(phase) * std::exp(-t * 14) * std::min(1.0, t / 0.002));
    }
}

void AddSnare(Wave& w, double t0, double amp, unsigned seed)
{
    AddNoise(w, t0, 0.16, amp * 0.7, 4000, false, seed);
    AddNote(w, t0, 0.08, 220, 180, amp * 0.4, Instrument::Sine);
}

void AddHat(Wave& w, double t0, double amp, unsigned seed)
{
    AddNoise(w, t0, 0.05, amp, 6000, true, seed, 0.001);
}

void MixInto(Wave& dst, const Wave& src, double t0, double gain, bool wrap)
{
    size_t start = Index(t0);
    for (size_t k = 0; k < src.size(); ++k)
    {
        size_t i = start + k;
        if (wrap && !dst.empty())
            i %= dst.size();
        if (i < dst.size())
            dst[i] += float(src[k] * gain);
    }
}

void AddEcho(Wave& w, double delay, double feedback, bool wrap)
{
    size_t n = w.size(), d = Index(delay);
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
            size_t j = (i + n - d) % n;
            echo[i] = float(feedback * (w[j] + echo[j]));
        }
    for (size_t i = 0; i < n; ++i)
        w[i] += echo[i];
}

void Normalize(Wave& w, double peak)
{
    float m = 0;
    for (float v : w)
        m = std::max(m, std::fabs(v));
    if (m <= 0)
        return;
    float k = float(std::min(1.0, peak) / m);
    for (float& v : w)
        v *= k;
}

void FadeEdges(Wave& w, double seconds)
{
    size_t n = std::min(Index(seconds), w.size() / 2);
    for (size_t i = 0; i < n; ++i)
    {
        float k = float(i) / float(n);
        w[i] *= k;
        w[w.size() - 1 - i] *= k;
    }
}

Wave SoftPop(double freq, double dur)
{
    Wave w = Silence(dur + 0.02);
    AddNote(w, 0, dur, freq * 1.6, freq * 0.7, 0.8, Instrument::Sine);
    AddNoise(w, 0, dur * 0.4, 0.25, 3000, false, 7);
    FadeEdges(w);
    Normalize(w, 0.7);
    return w;
}

void WriteOgg(Output& out, const std::string& relPath, const Wave& w, float quality)
{
    std::string path = out.Claim(relPath);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, SAMPLE_RATE, quality) != 0)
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
    while (ogg_stream_flush(&os, &og))
        writePage(og);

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
    const size_t CHUNK = 4096;
    for (size_t pos = 0; pos < w.size(); pos += CHUNK)
    {
        size_t n = std::min(CHUNK, w.size() - pos);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i)
            buffer[0][i] = std::clamp(w[pos + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        writePage(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::ferror(file.get()))
        throw std::runtime_error("cannot write " + path);
}

} // namespace datagen
