// Decoded sound the mixer reads frame by frame: stereo float frames at the
// source's own rate. A looping voice keeps counting frames past the end, so
// the index runs on and the source wraps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VorbisReader;

class MixerSource
{
public:
    virtual ~MixerSource() = default;

    // Frames per second of the decoded data.
    virtual int GetRate() const = 0;
    // Length in frames (0 when the decoder cannot tell).
    virtual int64_t GetLength() const = 0;
    // A run of decoded frames: the one at index i is frames[2 * (i - first)],
    // for first <= i < first + count.
    struct Span
    {
        const float* frames = nullptr;
        int64_t first = 0;
        int64_t count = 0;
    };
    // The run that holds the frame at this index; false past the end. Indices
    // of one play only grow, one at a time, apart from a Seek.
    virtual bool SpanAt(int64_t index, bool loop, Span& span) = 0;
    // Makes the frame at this index the next one to read.
    virtual void Seek(int64_t frame) = 0;
    // What a voice that reads step source frames per output frame reads:
    // an effect low-passed for that step, so nothing folds back (see
    // MixerFilter.h); the source itself at a step of 1 or less, and always
    // for a stream, which has only its one voice and never keeps a copy.
    virtual MixerSource* ForStep(double step);
    // How many voices may sound it at once.
    virtual int GetMaxVoices() const = 0;
};

// A sound effect decoded whole; several voices read it at once.
class EffectSource : public MixerSource
{
public:
    // Decodes an Ogg Vorbis file in memory; null when it is not one, or when
    // it is one that cannot be decoded to its end (then damaged is set).
    static std::unique_ptr<EffectSource> Decode(const void* data, size_t size, bool* damaged = nullptr);

    int GetRate() const override { return m_rate; }
    int64_t GetLength() const override { return static_cast<int64_t>(m_frames.size() / 2); }
    bool SpanAt(int64_t index, bool loop, Span& span) override;
    void Seek(int64_t) override {}
    int GetMaxVoices() const override { return MAX_VOICES; }
    MixerSource* ForStep(double step) override;

    // Simultaneous plays of one effect; a further play takes over the oldest.
    static constexpr int MAX_VOICES = 4;

private:
    int m_rate = 0;
    std::vector<float> m_frames; // interleaved left, right
    // The low-passed copies made so far, by the semitone of their step (the
    // copy of a semitone is made for its top, so it serves the whole of it).
    std::map<int, std::unique_ptr<EffectSource>> m_lowPassed;
};

// A stream decoded as it plays, a piece at a time; one voice at a time.
class StreamSource : public MixerSource
{
public:
    // Opens an Ogg Vorbis file that stays open for reading while the stream lives.
    static std::unique_ptr<StreamSource> OpenFile(const std::string& path);
    // Keeps a copy of the compressed block and decodes from it.
    static std::unique_ptr<StreamSource> OpenMemory(const void* data, size_t size);
    ~StreamSource() override;

    int GetRate() const override;
    int64_t GetLength() const override;
    bool SpanAt(int64_t index, bool loop, Span& span) override;
    void Seek(int64_t frame) override;
    int GetMaxVoices() const override { return 1; }

    // Frames decoded ahead at a time; all a stream ever holds decoded.
    static constexpr int PIECE_FRAMES = 4096;

private:
    StreamSource() = default;
    bool Attach(std::unique_ptr<VorbisReader> reader);
    // Decodes the piece that follows the window in its place.
    bool DecodeNextPiece(bool loop);

    std::vector<unsigned char> m_memory; // the compressed block of a memory stream
    std::unique_ptr<VorbisReader> m_reader;
    std::vector<float> m_window; // decoded frames from m_windowStart on
    int64_t m_windowStart = 0;
    int m_windowFrames = 0;
};
