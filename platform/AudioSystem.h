// Sound output: the SDL audio device and our own mixer. The engine forwards
// its Effect_*, Stream_* and Channel_* calls here one to one. With no device
// nothing is heard and every call is harmless; the mixer still keeps its
// voices, so tests drive it with MixForTest.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/hge.h"

class AudioSystem
{
public:
    AudioSystem();
    ~AudioSystem();

    // Opens the default output device (44100 Hz stereo); false leaves the system silent.
    bool Open();
    void Close();
    // True while no device is open.
    bool IsSilent() const;

    // Decodes a whole Ogg Vorbis file from memory; 0 when it is not one, or
    // when it is one that cannot be decoded to its end (then damaged is set).
    HEFFECT Effect_Load(const void* data, size_t size, bool* damaged = nullptr);
    void Effect_Free(HEFFECT eff);
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop);

    // A stream decodes as it plays: from a file it reads in pieces, from a
    // memory block it keeps a copy. 0 when the data is not Ogg Vorbis.
    HSTREAM Stream_LoadFile(const std::string& path);
    HSTREAM Stream_LoadMemory(const void* data, size_t size);
    void Stream_Free(HSTREAM stream);
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume);

    // The volume (0..100) over every effect, or every stream, playing or to come.
    void SetEffectsVolume(int volume);
    void SetStreamsVolume(int volume);

    // Stale or zero handles are ignored.
    void Channel_SetPanning(HCHANNEL chn, int pan);
    void Channel_SetVolume(HCHANNEL chn, int volume);
    void Channel_SetPitch(HCHANNEL chn, float pitch);
    void Channel_Pause(HCHANNEL chn);
    void Channel_Resume(HCHANNEL chn);
    void Channel_Stop(HCHANNEL chn);
    // Holds the whole output where it is (focus loss) and lets it go on; a
    // channel paused on its own stays paused.
    void Channel_PauseAll();
    void Channel_ResumeAll();
    void Channel_StopAll();
    // True while the channel sounds and is not paused on its own.
    bool Channel_IsPlaying(HCHANNEL chn);
    // Length and position in seconds of the sound; 0 for a stale handle.
    float Channel_GetLength(HCHANNEL chn);
    float Channel_GetPos(HCHANNEL chn);
    void Channel_SetPos(HCHANNEL chn, float seconds);
    // The channel's volume, 0..100; 0 for a stale handle.
    int Channel_GetVolume(HCHANNEL chn);
    // The channel's rate factor; 0 for a stale handle.
    float Channel_GetPitch(HCHANNEL chn);
    // Voices that have not ended yet, paused ones included.
    int GetVoiceCount();

    // Mixes the next frames (interleaved stereo floats) as the device would;
    // tests drive the mixer through this without a sound card.
    void MixForTest(float* out, int frames);
    int GetSampleRate() const;

    // Back to a new system's state (device closed, nothing loaded, nothing
    // sounding or paused, full volumes), for an engine started afresh.
    // Handles from before stay stale.
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
