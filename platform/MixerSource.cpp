#include "platform/MixerSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

// The decoder's one copy of its implementation; its own code is not ours to tidy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace
{
// Reads up to the frames asked for as stereo (a mono source goes to both
// sides, channels past two are dropped); 0 at the end of the data.
int DecodeStereo(stb_vorbis* vorbis, int channels, float* out, int frames)
{
    if (channels >= 2)
        return stb_vorbis_get_samples_float_interleaved(vorbis, 2, out, frames * 2);
    const int got = stb_vorbis_get_samples_float_interleaved(vorbis, 1, out, frames);
    for (int i = got - 1; i >= 0; --i)
        out[2 * i] = out[2 * i + 1] = out[i];
    return got;
}

bool FitsDecoder(size_t size)
{
    return size > 0 && size <= static_cast<size_t>(INT_MAX);
}
} // namespace

std::unique_ptr<EffectSource> EffectSource::Decode(const void* data, size_t size)
{
    if (data == nullptr || !FitsDecoder(size))
        return nullptr;
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(static_cast<const unsigned char*>(data), static_cast<int>(size), &error, nullptr);
    if (vorbis == nullptr)
        return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    std::unique_ptr<EffectSource> effect(new EffectSource);
    effect->m_rate = static_cast<int>(info.sample_rate);
    const int piece = StreamSource::PIECE_FRAMES;
    size_t frames = 0;
    for (;;)
    {
        effect->m_frames.resize((frames + piece) * 2);
        const int got = DecodeStereo(vorbis, info.channels, &effect->m_frames[frames * 2], piece);
        if (got <= 0)
            break;
        frames += static_cast<size_t>(got);
    }
    stb_vorbis_close(vorbis);
    effect->m_frames.resize(frames * 2);
    effect->m_frames.shrink_to_fit();
    if (effect->m_rate <= 0)
        return nullptr;
    return effect;
}

bool MixerSource::FrameAt(int64_t index, bool loop, float& left, float& right)
{
    Span span;
    if (!SpanAt(index, loop, span))
        return false;
    const size_t at = static_cast<size_t>(index - span.first) * 2;
    left = span.frames[at];
    right = span.frames[at + 1];
    return true;
}

bool EffectSource::SpanAt(int64_t index, bool loop, Span& span)
{
    const int64_t length = GetLength();
    if (index < 0 || length == 0 || (index >= length && !loop))
        return false;
    // A looping voice's index counts on: each lap starts a whole length further.
    span.frames = m_frames.data();
    span.first = index - index % length;
    span.count = length;
    return true;
}

std::unique_ptr<StreamSource> StreamSource::OpenFile(const std::string& path)
{
    int error = 0;
    std::unique_ptr<StreamSource> stream(new StreamSource);
    if (!stream->Attach(stb_vorbis_open_filename(path.c_str(), &error, nullptr)))
        return nullptr;
    return stream;
}

std::unique_ptr<StreamSource> StreamSource::OpenMemory(const void* data, size_t size)
{
    if (data == nullptr || !FitsDecoder(size))
        return nullptr;
    std::unique_ptr<StreamSource> stream(new StreamSource);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    stream->m_memory.assign(bytes, bytes + size);
    int error = 0;
    if (!stream->Attach(stb_vorbis_open_memory(stream->m_memory.data(), static_cast<int>(size), &error, nullptr)))
        return nullptr;
    return stream;
}

StreamSource::~StreamSource()
{
    if (m_vorbis != nullptr)
        stb_vorbis_close(m_vorbis);
}

bool StreamSource::Attach(stb_vorbis* vorbis)
{
    m_vorbis = vorbis;
    if (m_vorbis == nullptr)
        return false;
    const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis);
    m_channels = info.channels;
    m_rate = static_cast<int>(info.sample_rate);
    m_length = stb_vorbis_stream_length_in_samples(m_vorbis);
    stb_vorbis_seek_start(m_vorbis);
    m_window.resize((PIECE_FRAMES + 1) * 2);
    return m_rate > 0 && m_channels > 0;
}

bool StreamSource::SpanAt(int64_t index, bool loop, Span& span)
{
    if (index < m_windowStart)
        return false;
    while (index >= m_windowStart + m_windowFrames)
    {
        if (!DecodeNextPiece(index, loop))
            return false;
    }
    span.frames = m_window.data();
    span.first = m_windowStart;
    span.count = m_windowFrames;
    return true;
}

void StreamSource::Seek(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(m_length - 1, 0));
    if (frame == 0)
        stb_vorbis_seek_start(m_vorbis);
    else
        stb_vorbis_seek(m_vorbis, static_cast<unsigned>(frame));
    m_windowStart = frame;
    m_windowFrames = 0;
}

bool StreamSource::DecodeNextPiece(int64_t index, bool loop)
{
    const int64_t windowEnd = m_windowStart + m_windowFrames;
    // The mixer may still read the frame before the index, to blend towards it.
    const int64_t keepFrom = std::clamp<int64_t>(index - 1, m_windowStart, windowEnd);
    const int keep = static_cast<int>(windowEnd - keepFrom);
    std::memmove(m_window.data(), m_window.data() + (keepFrom - m_windowStart) * 2,
                 static_cast<size_t>(keep) * 2 * sizeof(float));
    m_windowStart = keepFrom;
    m_windowFrames = keep;

    float* free = m_window.data() + keep * 2;
    int got = DecodeStereo(m_vorbis, m_channels, free, PIECE_FRAMES);
    if (got <= 0 && loop)
    {
        // The loop point: the next frame after the last is the first again.
        stb_vorbis_seek_start(m_vorbis);
        got = DecodeStereo(m_vorbis, m_channels, free, PIECE_FRAMES);
    }
    if (got <= 0)
        return false;
    m_windowFrames += got;
    return true;
}
