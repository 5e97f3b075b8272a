#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int SLOT_BITS = 8;
static_assert(Mixer::MAX_VOICES <= (1 << SLOT_BITS));

// Keeps a step usable: NaN plays at the natural rate, and the rate stays within reason.
float SanePitch(float pitch)
{
    if (!(pitch == pitch))
        return 1.0f;
    return std::clamp(pitch, 1.0f / 64.0f, 64.0f);
}
} // namespace

HCHANNEL Mixer::MakeHandle(int slot, uint32_t generation)
{
    // The generation starts at 1, so no handle is ever 0 or the silent 1.
    return (static_cast<HCHANNEL>(generation) << SLOT_BITS) | static_cast<HCHANNEL>(slot);
}

Mixer::Voice* Mixer::Find(HCHANNEL chn)
{
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->Find(chn));
}

const Mixer::Voice* Mixer::Find(HCHANNEL chn) const
{
    const size_t slot = chn & ((1u << SLOT_BITS) - 1);
    if (slot >= m_voices.size())
        return nullptr;
    const Voice& voice = m_voices[slot];
    if (voice.source == nullptr || MakeHandle(static_cast<int>(slot), voice.generation) != chn)
        return nullptr;
    return &voice;
}

int Mixer::ChooseSlot(const MixerSource* source) const
{
    int playing = 0;
    int oldestOwn = -1;
    int oldest = -1;
    int firstFree = -1;
    for (int i = 0; i < MAX_VOICES; ++i)
    {
        const int slot = (m_nextSlot + i) % MAX_VOICES;
        const Voice& voice = m_voices[slot];
        if (voice.source == nullptr)
        {
            if (firstFree < 0)
                firstFree = slot;
            continue;
        }
        if (oldest < 0 || voice.startOrder < m_voices[oldest].startOrder)
            oldest = slot;
        if (voice.source == source)
        {
            ++playing;
            if (oldestOwn < 0 || voice.startOrder < m_voices[oldestOwn].startOrder)
                oldestOwn = slot;
        }
    }
    if (playing >= source->GetMaxVoices())
        return oldestOwn;
    return firstFree >= 0 ? firstFree : oldest;
}

HCHANNEL Mixer::Start(MixerSource* source, int volume, int pan, float pitch, bool loop)
{
    if (source == nullptr)
        return 0;
    const int slot = ChooseSlot(source);
    Voice& voice = m_voices[slot];
    const uint32_t generation = voice.generation + 1;
    voice = Voice();
    voice.source = source;
    voice.generation = generation;
    voice.startOrder = ++m_startCount;
    voice.volume = std::clamp(volume, 0, 100);
    voice.pan = std::clamp(pan, -100, 100);
    voice.pitch = SanePitch(pitch);
    voice.loop = loop;
    m_nextSlot = (slot + 1) % MAX_VOICES;
    return MakeHandle(slot, generation);
}

void Mixer::StopSource(const MixerSource* source)
{
    for (Voice& voice : m_voices)
        if (voice.source == source)
            voice.source = nullptr;
}

void Mixer::StopAll()
{
    for (Voice& voice : m_voices)
        voice.source = nullptr;
}

void Mixer::SetVolume(HCHANNEL chn, int volume)
{
    if (Voice* voice = Find(chn))
        voice->volume = std::clamp(volume, 0, 100);
}

void Mixer::SetPan(HCHANNEL chn, int pan)
{
    if (Voice* voice = Find(chn))
        voice->pan = std::clamp(pan, -100, 100);
}

void Mixer::SetPitch(HCHANNEL chn, float pitch)
{
    if (Voice* voice = Find(chn))
        voice->pitch = SanePitch(pitch);
}

void Mixer::SetPaused(HCHANNEL chn, bool paused)
{
    if (Voice* voice = Find(chn))
        voice->paused = paused;
}

void Mixer::Stop(HCHANNEL chn)
{
    if (Voice* voice = Find(chn))
        voice->source = nullptr;
}

void Mixer::SetAllPaused(bool paused)
{
    m_allPaused = paused;
}

bool Mixer::IsPlaying(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr && !voice->paused;
}

int Mixer::GetVolume(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr ? voice->volume : 0;
}

float Mixer::GetPitch(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr ? voice->pitch : 0.0f;
}

int Mixer::GetVoiceCount() const
{
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.source != nullptr; }));
}

float Mixer::GetLength(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    if (voice == nullptr)
        return 0.0f;
    return static_cast<float>(voice->source->GetLength()) / static_cast<float>(voice->source->GetRate());
}

float Mixer::GetPos(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    if (voice == nullptr)
        return 0.0f;
    const double length = static_cast<double>(voice->source->GetLength());
    const double pos = length > 0.0 ? std::fmod(voice->pos, length) : voice->pos;
    return static_cast<float>(pos / voice->source->GetRate());
}

void Mixer::SetPos(HCHANNEL chn, float seconds)
{
    Voice* voice = Find(chn);
    if (voice == nullptr || !(seconds >= 0.0f))
        return;
    const int64_t length = voice->source->GetLength();
    int64_t frame = static_cast<int64_t>(static_cast<double>(seconds) * voice->source->GetRate());
    if (length > 0)
        frame = std::min(frame, length - 1);
    voice->source->Seek(frame);
    voice->pos = static_cast<double>(frame);
}

void Mixer::Mix(float* out, int frames, int outputRate)
{
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (m_allPaused)
        return;
    for (Voice& voice : m_voices)
        if (voice.source != nullptr && !voice.paused && !MixVoice(voice, out, frames, outputRate))
            voice.source = nullptr;
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool Mixer::MixVoice(Voice& voice, float* out, int frames, int outputRate)
{
    MixerSource& source = *voice.source;
    const double step = static_cast<double>(source.GetRate()) / outputRate * voice.pitch;
    const float gain = voice.volume / 100.0f;
    const float leftGain = gain * (voice.pan > 0 ? 1.0f - voice.pan / 100.0f : 1.0f);
    const float rightGain = gain * (voice.pan < 0 ? 1.0f + voice.pan / 100.0f : 1.0f);
    const double end = voice.loop ? -1.0 : static_cast<double>(source.GetLength());
    int i = 0;
    while (i < frames)
    {
        MixerSource::Span span;
        if (!source.SpanAt(static_cast<int64_t>(voice.pos), voice.loop, span))
            return false;
        // Inside the run both frames to blend lie side by side.
        const double lastInSpan = static_cast<double>(span.first + span.count - 1);
        for (; i < frames && voice.pos < lastInSpan; ++i)
        {
            const int64_t at = static_cast<int64_t>(voice.pos);
            const float t = static_cast<float>(voice.pos - static_cast<double>(at));
            const float* f = span.frames + (at - span.first) * 2;
            out[2 * i] += (f[0] + (f[2] - f[0]) * t) * leftGain;
            out[2 * i + 1] += (f[1] + (f[3] - f[1]) * t) * rightGain;
            voice.pos += step;
            if (end > 0.0 && voice.pos >= end)
                return false;
        }
        if (i == frames)
            return true;
        // The last frame of a run blends with the first of the next one.
        if (!MixEdgeFrame(voice, out + 2 * i, leftGain, rightGain))
            return false;
        voice.pos += step;
        ++i;
        if (end > 0.0 && voice.pos >= end)
            return false;
    }
    return true;
}

bool Mixer::MixEdgeFrame(Voice& voice, float* out, float leftGain, float rightGain)
{
    const int64_t at = static_cast<int64_t>(voice.pos);
    const float t = static_cast<float>(voice.pos - static_cast<double>(at));
    float left0 = 0.0f, right0 = 0.0f;
    if (!voice.source->FrameAt(at, voice.loop, left0, right0))
        return false;
    float left1 = left0, right1 = right0;
    if (t > 0.0f)
        voice.source->FrameAt(at + 1, voice.loop, left1, right1);
    out[0] += (left0 + (left1 - left0) * t) * leftGain;
    out[1] += (right0 + (right1 - right0) * t) * rightGain;
    return true;
}
