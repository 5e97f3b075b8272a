// The voices that sound at once and their mix into interleaved stereo floats.
// Not thread-safe: the audio system holds the device lock around every call.
#pragma once

#include <array>
#include <cstdint>

#include "platform/MixerSource.h"
#include "platform/hge.h"

class Mixer
{
public:
    // Starts a voice of the source; the handle names it until it ends.
    // volume 0..100, pan -100..100, pitch a rate factor.
    HCHANNEL Start(MixerSource* source, int volume, int pan, float pitch, bool loop);
    // Ends every voice of the source (before the source goes away).
    void StopSource(const MixerSource* source);
    void StopAll();

    // Stale and unknown handles are ignored.
    void SetVolume(HCHANNEL chn, int volume);
    void SetPan(HCHANNEL chn, int pan);
    void SetPitch(HCHANNEL chn, float pitch);
    void SetPaused(HCHANNEL chn, bool paused);
    void Stop(HCHANNEL chn);
    // Holds every voice where it is (the output goes quiet) or lets them go on.
    void SetAllPaused(bool paused);

    // True while the voice sounds and is not paused on its own.
    bool IsPlaying(HCHANNEL chn) const;
    // 0 for a stale handle.
    int GetVolume(HCHANNEL chn) const;
    float GetPitch(HCHANNEL chn) const;
    // Voices that have not ended, paused ones included.
    int GetVoiceCount() const;
    // In seconds of the source; 0 for a stale handle.
    float GetLength(HCHANNEL chn) const;
    float GetPos(HCHANNEL chn) const;
    void SetPos(HCHANNEL chn, float seconds);

    // Writes the next frames of all voices at the output rate, clipped to [-1, 1].
    void Mix(float* out, int frames, int outputRate);

    static constexpr int MAX_VOICES = 128;

private:
    struct Voice
    {
        MixerSource* source = nullptr; // null when the slot is free
        uint32_t generation = 0;       // bumped on every start, so old handles go stale
        uint64_t startOrder = 0;       // the oldest voice is the one to give up
        double pos = 0.0;              // source frames; runs past the end while looping
        int volume = 100;
        int pan = 0;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    Voice* Find(HCHANNEL chn);
    const Voice* Find(HCHANNEL chn) const;
    int ChooseSlot(const MixerSource* source) const;
    // Adds the voice's next frames to the output; false when it has ended.
    bool MixVoice(Voice& voice, float* out, int frames, int outputRate);
    // Mixes one frame at the end of a decoded run; false when the source has ended.
    bool MixEdgeFrame(Voice& voice, float* out, float leftGain, float rightGain);
    static HCHANNEL MakeHandle(int slot, uint32_t generation);

    std::array<Voice, MAX_VOICES> m_voices;
    int m_nextSlot = 0; // slots are handed out in turn, so a freed one waits before reuse
    uint64_t m_startCount = 0;
    bool m_allPaused = false;
};
