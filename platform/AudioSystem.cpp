/*
 * Plays effects and streams by mixing them in software and feeding the result to one SDL audio
 * device. Loading puts a decoded source in a table under a number; playing looks that number up
 * and starts a voice on it in the mixer, and the channel calls then steer that voice. SDL's audio
 * thread pulls sound from the same mixer through the callback, so calls that touch the mixer hold
 * the device lock, except in Reset, which closes the device first. The source tables have no lock
 * of their own, so loading, freeing and playing must stay on one thread. Without an open device
 * everything still works, only unheard.
 */
#include "platform/AudioSystem.h"

#include <SDL.h>

#include <map>

#include "platform/Mixer.h"
#include "platform/MixerSource.h"

namespace
{
constexpr int OUTPUT_RATE = 44100;
// At 44100 Hz, 1024 frames are about 23 ms of sound for each callback.
constexpr int DEVICE_BUFFER_FRAMES = 1024;
// 0 is "none" and 1 the silent handle, so loaded sounds count from 2.
constexpr uintptr_t FIRST_HANDLE = 2;
} // namespace

struct AudioSystem::Impl
{
    // Holds the device's callback off while the main thread changes what it reads.
    class Lock
    {
    public:
        explicit Lock(const Impl& impl) : m_device(impl.device)
        {
            // Device 0 means not open: no callback can run then, so there is nothing to hold off.
            if (m_device != 0)
                SDL_LockAudioDevice(m_device);
        }
        ~Lock()
        {
            if (m_device != 0)
                SDL_UnlockAudioDevice(m_device);
        }
        // A copy would unlock the device a second time.
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID m_device;
    };

    // Runs on SDL's audio thread with the device lock already held by SDL, so it takes no Lock. A
    // frame is two floats, 8 bytes: 8192 bytes ask for 1024 frames.
    static void SDLCALL Callback(void* user, Uint8* stream, int bytes)
    {
        Impl* impl = static_cast<Impl*>(user);
        impl->mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    template <class Source>
    static Source* Lookup(const std::map<uintptr_t, std::unique_ptr<Source>>& table, uintptr_t handle)
    {
        const auto it = table.find(handle);
        return it != table.end() ? it->second.get() : nullptr;
    }

    // A null source, from a failed load, gives 0 and uses up no number. Effects and streams count
    // separately, so the same number can name one of each.
    template <class Source>
    static uintptr_t Add(std::map<uintptr_t, std::unique_ptr<Source>>& table, uintptr_t& next,
                         std::unique_ptr<Source> source)
    {
        if (source == nullptr)
            return 0;
        const uintptr_t handle = next++;
        table[handle] = std::move(source);
        return handle;
    }

    // Silences the source's voices first: the callback must never read a freed one.
    template <class Source> void Free(std::map<uintptr_t, std::unique_ptr<Source>>& table, uintptr_t handle)
    {
        const auto it = table.find(handle);
        if (it == table.end())
            return;
        {
            Lock lock(*this);
            mixer.StopSource(it->second.get());
        }
        // Erasing can wait until the lock is gone, since the callback reads the mixer and not the
        // tables.
        table.erase(it);
    }

    SDL_AudioDeviceID device = 0;
    Mixer mixer{OUTPUT_RATE};
    std::map<HEFFECT, std::unique_ptr<EffectSource>> effects;
    std::map<HSTREAM, std::unique_ptr<StreamSource>> streams;
    // Handles are never handed out twice, so a freed one stays harmless.
    uintptr_t nextEffect = FIRST_HANDLE;
    uintptr_t nextStream = FIRST_HANDLE;
};

AudioSystem::AudioSystem() : m_impl(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem()
{
    // The callback holds a bare pointer to the Impl, so the device must be closed before the Impl
    // is destroyed.
    Close();
}

void AudioSystem::Reset()
{
    // Once closed, no callback runs, so the rest needs no lock. The mixer is reset before the
    // sources its voices use are destroyed. The handle counters run on, so handles from before the
    // reset find nothing.
    Close();
    m_impl->mixer.Reset();
    m_impl->effects.clear();
    m_impl->streams.clear();
}

// Opening twice is harmless. On failure the device stays 0 and the subsystem is released again, so
// a later call can retry.
bool AudioSystem::Open()
{
    if (m_impl->device != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    // Must stay float and stereo, because the callback casts and counts its buffer that way.
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = &Impl::Callback;
    want.userdata = m_impl.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card takes.
    m_impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_impl->device == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts only here, after the id is stored for Lock to
    // use.
    SDL_PauseAudioDevice(m_impl->device, 0);
    return true;
}

void AudioSystem::Close()
{
    if (m_impl->device == 0)
        return;
    SDL_CloseAudioDevice(m_impl->device);
    m_impl->device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::IsSilent() const
{
    return m_impl->device == 0;
}

HEFFECT AudioSystem::Effect_Load(const void* data, size_t size, bool* damaged)
{
    return Impl::Add(m_impl->effects, m_impl->nextEffect, EffectSource::Decode(data, size, damaged));
}

void AudioSystem::Effect_Free(HEFFECT eff)
{
    m_impl->Free(m_impl->effects, eff);
}

// Earlier voices of the same effect are left playing. Returns 0 for an unknown handle.
HCHANNEL AudioSystem::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop)
{
    EffectSource* effect = Impl::Lookup(m_impl->effects, eff);
    if (effect == nullptr)
        return 0;
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.Start(effect, Mixer::GROUP_EFFECT, volume, pan, pitch, loop);
}

HSTREAM AudioSystem::Stream_LoadFile(const std::string& path)
{
    return Impl::Add(m_impl->streams, m_impl->nextStream, StreamSource::OpenFile(path));
}

HSTREAM AudioSystem::Stream_LoadMemory(const void* data, size_t size)
{
    return Impl::Add(m_impl->streams, m_impl->nextStream, StreamSource::OpenMemory(data, size));
}

void AudioSystem::Stream_Free(HSTREAM stream)
{
    m_impl->Free(m_impl->streams, stream);
}

HCHANNEL AudioSystem::Stream_Play(HSTREAM stream, bool loop, int volume)
{
    StreamSource* source = Impl::Lookup(m_impl->streams, stream);
    if (source == nullptr)
        return 0;
    // A stream has one voice: playing it again starts it over from the top.
    Impl::Lock lock(*m_impl);
    // Stop, rewind and start share one lock, so the callback can't read the stream halfway through
    // the change.
    m_impl->mixer.StopSource(source);
    source->Seek(0);
    return m_impl->mixer.Start(source, Mixer::GROUP_STREAM, volume, 0, 1.0f, loop);
}

void AudioSystem::SetEffectsVolume(int volume)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetGroupVolume(Mixer::GROUP_EFFECT, volume);
}

void AudioSystem::SetStreamsVolume(int volume)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetGroupVolume(Mixer::GROUP_STREAM, volume);
}

void AudioSystem::Channel_SetPanning(HCHANNEL chn, int pan)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetPan(chn, pan);
}

void AudioSystem::Channel_SetVolume(HCHANNEL chn, int volume)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetVolume(chn, volume);
}

void AudioSystem::Channel_SetPitch(HCHANNEL chn, float pitch)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetPitch(chn, pitch);
}

void AudioSystem::Channel_Pause(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetPaused(chn, true);
}

void AudioSystem::Channel_Resume(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetPaused(chn, false);
}

void AudioSystem::Channel_Stop(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.Stop(chn);
}

void AudioSystem::Channel_PauseAll()
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetAllPaused(true);
}

void AudioSystem::Channel_ResumeAll()
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetAllPaused(false);
}

void AudioSystem::Channel_StopAll()
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.StopAll();
}

// Queries take the lock too, since the audio thread may be mixing at that moment.
bool AudioSystem::Channel_IsPlaying(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.IsPlaying(chn);
}

float AudioSystem::Channel_GetLength(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.GetLength(chn);
}

float AudioSystem::Channel_GetPos(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.GetPos(chn);
}

void AudioSystem::Channel_SetPos(HCHANNEL chn, float seconds)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.SetPos(chn, seconds);
}

int AudioSystem::Channel_GetVolume(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.GetVolume(chn);
}

float AudioSystem::Channel_GetPitch(HCHANNEL chn)
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.GetPitch(chn);
}

int AudioSystem::GetVoiceCount()
{
    Impl::Lock lock(*m_impl);
    return m_impl->mixer.GetVoiceCount();
}

// Mixes on the caller's thread, with or without a device. The buffer needs two floats a frame: 512
// frames take 1024 floats.
void AudioSystem::MixForTest(float* out, int frames)
{
    Impl::Lock lock(*m_impl);
    m_impl->mixer.Mix(out, frames);
}

// The fixed mixing rate, which can differ from the card's own, as SDL converts between them.
int AudioSystem::GetSampleRate() const
{
    return OUTPUT_RATE;
}
