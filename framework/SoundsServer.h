// The game's short sound effects, loaded once each by path and played by plain
// int ids. Each id remembers the channel it last played on, so a caller can ask
// whether its sound still sounds or stop it.
#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/hge.h"

// Capacity of the sound table: ids 0 to MAX_SOUNDS - 1.
const int MAX_SOUNDS = 1024;
// The id of a sound never loaded; every operation accepts it and does nothing.
const int NO_SOUND = -1;

class SoundsServer
{
public:
    // An empty table with sounds on.
    explicit SoundsServer(HGE* hge);
    // Frees every loaded effect.
    ~SoundsServer();
    SoundsServer(const SoundsServer&) = delete;
    SoundsServer& operator=(const SoundsServer&) = delete;

    // The id of the sound at "sound/" + name (or at name itself without the
    // folder flag), loaded on first use; a file found nowhere still gets an id that plays silence.
    int LoadSound(const std::string& name, bool inSoundFolder = true);
    // Starts the sound unless sounds are off, or it already sounds and evenIfPlaying is false.
    void PlaySound(int soundId, bool loop = false, bool evenIfPlaying = true, float pitch = 1.0f);
    // Stops the sound's last channel.
    void StopSound(int soundId);
    void StopAllSounds();
    // True while the sound's last channel still sounds.
    bool IsSoundPlaying(int soundId);
    // Holds or lets go every channel of the engine, the music's included (window focus).
    void PauseAllSounds();
    void ResumeAllSounds();
    // The player's switch; turning it off stops every sound first.
    void SetSoundsOn(bool on);
    // The channel the sound last played on, 0 when none is known.
    HCHANNEL GetChannel(int soundId) const;

private:
    struct Sound
    {
        HEFFECT effect = 0;
        HCHANNEL channel = 0; // where it last played; 0 when none is known
    };

    // Throws the caller's text for an id that was never given out; false for NO_SOUND.
    bool CheckId(int soundId, const char* invalidText) const;

    std::array<Sound, MAX_SOUNDS> m_sounds;
    int m_numSounds = 0;
    bool m_soundsOn = true;
    HGE* m_hge;
    std::map<std::string, int> m_idByPath;
};
