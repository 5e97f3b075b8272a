// Test sounds: sine tones encoded to Ogg Vorbis in memory, so the mixer's
// tests need no sound files. Header-only: the framework tests use it too.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Files.h"

namespace AudioTestOgg
{
// Interleaved samples of a sine of that many whole periods over the frames,
// so a loop of it is seamless.
inline std::vector<float> Sine(int frames, int channels, int periods, float amplitude)
{
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                amplitude * std::sin(6.2831853f * periods * static_cast<float>(i) / frames + c);
    return samples;
}

inline void AppendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Encodes interleaved samples as an Ogg Vorbis file image.
inline std::vector<unsigned char> Encode(const std::vector<float>& samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<unsigned char> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const int frames = static_cast<int>(samples.size() / channels);
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = samples[static_cast<size_t>(i) * channels + c];
    vorbis_analysis_wrote(&dsp, frames);
    vorbis_analysis_wrote(&dsp, 0);

    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A sine tone file image: frames at the rate, in whole periods.
inline std::vector<unsigned char> SineOgg(int frames, int rate = 44100, int channels = 1, int periods = 10,
                                          float amplitude = 0.5f)
{
    return Encode(Sine(frames, channels, periods, amplitude), channels, rate);
}

// Where a page starts: 0 for the first, the size of the image past the last.
inline size_t PageStart(const std::vector<unsigned char>& ogg, int page)
{
    const unsigned char capture[] = {'O', 'g', 'g', 'S'};
    size_t at = 0;
    for (int found = 0; found < page && at < ogg.size(); ++found)
        at = static_cast<size_t>(std::search(ogg.begin() + at + 1, ogg.end(), capture, capture + 4) - ogg.begin());
    return at;
}

// The file image cut short some bytes into a page.
inline std::vector<unsigned char> Truncated(const std::vector<unsigned char>& ogg, int page, size_t into = 0)
{
    return std::vector<unsigned char>(ogg.begin(), ogg.begin() + std::min(ogg.size(), PageStart(ogg, page) + into));
}

// The file image with one byte flipped 100 bytes into a page, as a damaged
// disk would leave it: pages 0 and 1 hold the headers, audio starts at 2.
inline std::vector<unsigned char> FlipAudioByte(std::vector<unsigned char> ogg, int page = 3)
{
    const size_t at = PageStart(ogg, page) + 100;
    if (at >= ogg.size())
        throw std::runtime_error("the file has too few pages to damage");
    ogg[at] ^= 0x40;
    return ogg;
}

// Writes the file image to the path; throws when it cannot.
inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (!WriteFileBytes(path, std::string(bytes.begin(), bytes.end())))
        throw std::runtime_error("cannot write " + path);
}
} // namespace AudioTestOgg
