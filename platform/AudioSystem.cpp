#include "platform/AudioSystem.h"

// Silent for now: every call is harmless until the mixer lands.
struct AudioSystem::Impl
{
};

AudioSystem::AudioSystem() : m_impl(std::make_unique<Impl>()) {}
AudioSystem::~AudioSystem() = default;

bool AudioSystem::Open() { return false; }
void AudioSystem::Close() {}
bool AudioSystem::IsSilent() const { return true; }

HEFFECT AudioSystem::Effect_Load(const void*, size_t) { return 0; }
void AudioSystem::Effect_Free(HEFFECT) {}
HCHANNEL AudioSystem::Effect_PlayEx(HEFFECT, int, int, float, bool) { return 0; }

HSTREAM AudioSystem::Stream_LoadFile(const std::string&) { return 0; }
HSTREAM AudioSystem::Stream_LoadMemory(const void*, size_t) { return 0; }
void AudioSystem::Stream_Free(HSTREAM) {}
HCHANNEL AudioSystem::Stream_Play(HSTREAM, bool, int) { return 0; }

void AudioSystem::Channel_SetPanning(HCHANNEL, int) {}
void AudioSystem::Channel_SetVolume(HCHANNEL, int) {}
void AudioSystem::Channel_SetPitch(HCHANNEL, float) {}
void AudioSystem::Channel_Pause(HCHANNEL) {}
void AudioSystem::Channel_Resume(HCHANNEL) {}
void AudioSystem::Channel_Stop(HCHANNEL) {}
void AudioSystem::Channel_PauseAll() {}
void AudioSystem::Channel_ResumeAll() {}
void AudioSystem::Channel_StopAll() {}
bool AudioSystem::Channel_IsPlaying(HCHANNEL) { return false; }
float AudioSystem::Channel_GetLength(HCHANNEL) { return 0.0f; }
float AudioSystem::Channel_GetPos(HCHANNEL) { return 0.0f; }
void AudioSystem::Channel_SetPos(HCHANNEL, float) {}

void AudioSystem::MixForTest(float* out, int frames)
{
    for (int i = 0; i < frames * 2; ++i)
        out[i] = 0.0f;
}

int AudioSystem::GetSampleRate() const { return 44100; }
