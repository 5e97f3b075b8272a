#include "platform/MixerSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/MixerFilter.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace
{
// Rates outside these make no sense for a game sound and would stall or race a voice.
constexpr long MIN_RATE = 1000;
constexpr long MAX_RATE = 384000;

// A compressed file in memory, read through the decoder's callbacks.
struct MemoryFile
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self)
    {
        MemoryFile& file = *static_cast<MemoryFile*>(self);
        if (size == 0)
            return 0;
        const size_t items = std::min(count, (file.size - file.pos) / size);
        std::memcpy(out, file.data + file.pos, items * size);
        file.pos += items * size;
        return items;
    }

    static int Seek(void* self, ogg_int64_t offset, int whence)
    {
        MemoryFile& file = *static_cast<MemoryFile*>(self);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.pos)
                                                      : static_cast<ogg_int64_t>(file.size);
        if (offset < -base || base + offset > static_cast<ogg_int64_t>(file.size))
            return -1;
        file.pos = static_cast<size_t>(base + offset);
        return 0;
    }

    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->pos); }
};
} // namespace

// One open Ogg Vorbis file, read as stereo float frames.
class VorbisReader
{
public:
    // Null when the data is not Ogg Vorbis or not of one rate and channel count.
    // The memory must outlive the reader.
    static std::unique_ptr<VorbisReader> OpenMemory(const unsigned char* data, size_t size)
    {
        std::unique_ptr<VorbisReader> reader(new VorbisReader);
        reader->m_memory = {data, size, 0};
        const ov_callbacks callbacks = {&MemoryFile::Read, &MemoryFile::Seek, nullptr, &MemoryFile::Tell};
        if (ov_open_callbacks(&reader->m_memory, &reader->m_file, nullptr, 0, callbacks) != 0)
            return nullptr;
        return reader->Check() ? std::move(reader) : nullptr;
    }

    static std::unique_ptr<VorbisReader> OpenFile(const std::string& path)
    {
        std::unique_ptr<VorbisReader> reader(new VorbisReader);
        if (ov_fopen(path.c_str(), &reader->m_file) != 0)
            return nullptr;
        return reader->Check() ? std::move(reader) : nullptr;
    }

    ~VorbisReader()
    {
        if (m_open)
            ov_clear(&m_file);
    }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    int GetRate() const { return m_rate; }
    int64_t GetLength() const { return m_length; }

    // Up to that many frames, a mono file on both sides and channels past two
    // dropped; 0 at the end, below 0 where the data is damaged.
    long Read(float* out, int frames)
    {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&m_file, &pcm, frames, &link);
        if (got <= 0)
            return got;
        const float* right = pcm[m_channels >= 2 ? 1 : 0];
        for (long i = 0; i < got; ++i)
        {
            out[2 * i] = pcm[0][i];
            out[2 * i + 1] = right[i];
        }
        return got;
    }

    bool Seek(int64_t frame) { return ov_pcm_seek(&m_file, frame) == 0; }

private:
    VorbisReader() = default;

    bool Check()
    {
        m_open = true;
        const vorbis_info* info = ov_info(&m_file, 0);
        if (info == nullptr || info->channels < 1 || info->rate < MIN_RATE || info->rate > MAX_RATE)
            return false;
        // A chained file plays on only while every link sounds alike.
        for (int link = 1; link < ov_streams(&m_file); ++link)
        {
            const vorbis_info* other = ov_info(&m_file, link);
            if (other == nullptr || other->channels != info->channels || other->rate != info->rate)
                return false;
        }
        m_channels = info->channels;
        m_rate = static_cast<int>(info->rate);
        m_length = std::max<int64_t>(ov_pcm_total(&m_file, -1), 0);
        return true;
    }

    OggVorbis_File m_file{};
    MemoryFile m_memory;
    bool m_open = false; // the decoder clears a file it failed to open by itself
    int m_channels = 0;
    int m_rate = 0;
    int64_t m_length = 0;
};

namespace
{
// Decodes the whole file. False when it breaks off or comes out shorter than
// its last page claims (a page was lost on the way), or holds no frame at all.
bool ReadWhole(VorbisReader& reader, std::vector<float>& out)
{
    const int piece = StreamSource::PIECE_FRAMES;
    size_t frames = 0;
    long got = 0;
    do
    {
        frames += static_cast<size_t>(got);
        out.resize((frames + piece) * 2);
        got = reader.Read(&out[frames * 2], piece);
    } while (got > 0);
    out.resize(frames * 2);
    out.shrink_to_fit();
    return got == 0 && frames > 0 && static_cast<int64_t>(frames) == reader.GetLength();
}
} // namespace

std::unique_ptr<EffectSource> EffectSource::Decode(const void* data, size_t size, bool* damaged)
{
    if (damaged != nullptr)
        *damaged = false;
    if (data == nullptr || size == 0)
        return nullptr;
    std::unique_ptr<VorbisReader> reader = VorbisReader::OpenMemory(static_cast<const unsigned char*>(data), size);
    if (reader == nullptr)
        return nullptr;
    std::unique_ptr<EffectSource> effect(new EffectSource);
    effect->m_rate = reader->GetRate();
    if (!ReadWhole(*reader, effect->m_frames))
    {
        if (damaged != nullptr)
            *damaged = true;
        return nullptr;
    }
    return effect;
}

MixerSource* MixerSource::ForStep(double)
{
    return this;
}

MixerSource* EffectSource::ForStep(double step)
{
    if (!(step > 1.0))
        return this;
    // A step a hair above a whole semitone still counts as that semitone.
    const int semitone = static_cast<int>(std::ceil(12.0 * std::log2(step) - 1e-6));
    std::unique_ptr<EffectSource>& copy = m_lowPassed[semitone];
    if (copy == nullptr)
    {
        copy.reset(new EffectSource);
        copy->m_rate = m_rate;
        copy->m_frames = m_frames;
        LowPassForStep(copy->m_frames.data(), copy->m_frames.size() / 2, std::exp2(semitone / 12.0));
    }
    return copy.get();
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
    std::unique_ptr<StreamSource> stream(new StreamSource);
    if (!stream->Attach(VorbisReader::OpenFile(path)))
        return nullptr;
    return stream;
}

std::unique_ptr<StreamSource> StreamSource::OpenMemory(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    std::unique_ptr<StreamSource> stream(new StreamSource);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    stream->m_memory.assign(bytes, bytes + size);
    if (!stream->Attach(VorbisReader::OpenMemory(stream->m_memory.data(), size)))
        return nullptr;
    return stream;
}

StreamSource::~StreamSource() = default;

int StreamSource::GetRate() const
{
    return m_reader->GetRate();
}

int64_t StreamSource::GetLength() const
{
    return m_reader->GetLength();
}

bool StreamSource::Attach(std::unique_ptr<VorbisReader> reader)
{
    m_reader = std::move(reader);
    if (m_reader == nullptr)
        return false;
    m_window.resize(PIECE_FRAMES * 2);
    return true;
}

bool StreamSource::SpanAt(int64_t index, bool loop, Span& span)
{
    if (index < m_windowStart)
        return false;
    while (index >= m_windowStart + m_windowFrames)
    {
        if (!DecodeNextPiece(loop))
            return false;
    }
    span.frames = m_window.data();
    span.first = m_windowStart;
    span.count = m_windowFrames;
    return true;
}

void StreamSource::Seek(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(GetLength() - 1, 0));
    m_reader->Seek(frame);
    m_windowStart = frame;
    m_windowFrames = 0;
}

bool StreamSource::DecodeNextPiece(bool loop)
{
    m_windowStart += m_windowFrames;
    m_windowFrames = 0;
    long got = 0;
    // A gap in damaged data is passed over; the decoder goes on at the next whole page.
    while ((got = m_reader->Read(m_window.data(), PIECE_FRAMES)) == OV_HOLE)
    {
    }
    if (got == 0 && loop)
    {
        // The loop point: the next frame after the last is the first again.
        m_reader->Seek(0);
        got = m_reader->Read(m_window.data(), PIECE_FRAMES);
    }
    if (got <= 0)
        return false;
    m_windowFrames = static_cast<int>(got);
    return true;
}
