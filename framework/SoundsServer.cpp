/*
 * Keeps a fixed table of loaded effects in which an id is simply an index, so ids stay valid until
 * the destructor frees the effects. LoadSound fills the table and records the path; the play and
 * stop calls pass their id through CheckId first, then read or replace the channel stored in that
 * entry. One on/off flag gates both starting and stopping, which makes the order inside
 * SetSoundsOn matter.
 */
#include "framework/SoundsServer.h"

#include <cmath>
#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/FileServer.h"

namespace
{
// Pitches this close to 1 leave the channel at its natural rate.
constexpr float PITCH_TOLERANCE = 0.001f;
} // namespace

SoundsServer::SoundsServer(HGE* hge) : m_hge(hge) {}

SoundsServer::~SoundsServer()
{
    for (int id = 0; id < m_numSounds; ++id)
        m_hge->Effect_Free(m_sounds[id].effect);
}

int SoundsServer::LoadSound(const std::string& name, bool inSoundFolder)
{
    const std::string path = inSoundFolder ? "sound/" + name : name;
    const auto known = m_idByPath.find(path);
    if (known != m_idByPath.end())
        return known->second;
    ASSERT(m_numSounds < MAX_SOUNDS);
    const int id = m_numSounds;
    m_sounds[id] = Sound{g_fileServer->LoadEffect(path), 0};
    // The count and the path are recorded after LoadEffect returns, so a load that throws leaves
    // the table as it was.
    ++m_numSounds;
    m_idByPath[path] = id;
    return id;
}

bool SoundsServer::CheckId(int soundId, const char* invalidText) const
{
    // NO_SOUND is -1, so it has to be let out here or the range test below would throw for it.
    if (soundId == NO_SOUND)
        return false;
    if (soundId < 0 || soundId >= m_numSounds)
        throw std::out_of_range(invalidText);
    return true;
}

void SoundsServer::PlaySound(int soundId, bool loop, bool evenIfPlaying, float pitch)
{
    if (!CheckId(soundId, "SoundsServer::PlaySound(): soundId invalid") || !m_soundsOn)
        return;
    if (!evenIfPlaying && IsSoundPlaying(soundId))
        return;
    Sound& sound = m_sounds[soundId];
    // A voice still sounding from an earlier play is forgotten and plays to its end.
    sound.channel = m_hge->Effect_PlayEx(sound.effect, 100, 0, 1.0f, loop);
    if (sound.channel != 0 && std::fabs(pitch - 1.0f) > PITCH_TOLERANCE)
        m_hge->Channel_SetPitch(sound.channel, pitch);
}

void SoundsServer::StopSound(int soundId)
{
    if (!CheckId(soundId, "SoundsServer::StopSound(): soundId invalid") || !m_soundsOn)
        return;
    if (!IsSoundPlaying(soundId))
        return;
    m_hge->Channel_Stop(m_sounds[soundId].channel);
    m_sounds[soundId].channel = 0;
}

void SoundsServer::StopAllSounds()
{
    for (int id = 0; id < m_numSounds; ++id)
        StopSound(id);
}

bool SoundsServer::IsSoundPlaying(int soundId)
{
    if (!CheckId(soundId, "SoundsServer::IsSoundPlaying(): soundId invalid"))
        return false;
    Sound& sound = m_sounds[soundId];
    if (m_hge->Channel_IsPlaying(sound.channel))
        return true;
    // GetChannel does not ask the engine, so it can return a finished channel until this line has
    // cleared it.
    sound.channel = 0;
    return false;
}

void SoundsServer::PauseAllSounds()
{
    m_hge->Channel_PauseAll();
}

void SoundsServer::ResumeAllSounds()
{
    m_hge->Channel_ResumeAll();
}

void SoundsServer::SetSoundsOn(bool on)
{
    // StopSound does nothing while m_soundsOn is false, so the flag changes last; the other order
    // would leave the sounds playing.
    if (!on)
        StopAllSounds();
    m_soundsOn = on;
}

HCHANNEL SoundsServer::GetChannel(int soundId) const
{
    return soundId >= 0 && soundId < m_numSounds ? m_sounds[soundId].channel : 0;
}
