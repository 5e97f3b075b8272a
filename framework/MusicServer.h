// The background music: one looping stream at a time, chosen by a music type
// ("MainMenu", "MainGame", "BonusGame") and a track within it, with a fade-out
// of the old track before the new one fades in. The types and their files come
// from "music.cfg".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/hge.h"

// The music types of "music.cfg" that the game plays.
const char* const MUSIC_MAIN_MENU = "MainMenu";
const char* const MUSIC_MAIN_GAME = "MainGame";
const char* const MUSIC_BONUS_GAME = "BonusGame";

class MusicServer
{
public:
    enum State
    {
        STATE_STOPPED = 0,
        STATE_FADING_IN = 1,
        STATE_PLAYING = 2,
        STATE_FADING_OUT = 3,
    };

    // Stopped and disabled; knows only the empty type "".
    explicit MusicServer(HGE* hge);
    // Frees every stream.
    ~MusicServer();
    MusicServer(const MusicServer&) = delete;
    MusicServer& operator=(const MusicServer&) = delete;

    // Reads "music.cfg" and loads its streams (once the engine has started).
    void Init();
    // Runs the fades; called every frame.
    void Update(float dt);
    // Plays the type's track that started last (the first when none did).
    void Play(const std::string& type, float fadeOutTime, float fadeInTime);
    // Plays track n of the type, counted round the type's tracks.
    void PlayNumber(const std::string& type, int n, float fadeOutTime, float fadeInTime);
    // Plays the track after the type's last one, wrapping to the first.
    void PlayNext(const std::string& type, float fadeInTime, float fadeOutTime);
    // Fades the running track out and the given one in; the playing type goes on untouched.
    void PlayTrack(const std::string& type, int index, float fadeOutTime, float fadeInTime);
    // Fades the playing track out to silence.
    void FadeOut(float time);
    // Silences the music at once.
    void Stop();
    // The player's switch: on plays the type asked for last, off stops; force acts even when nothing changes.
    void SetEnabled(bool on, bool force);
    // Starts the queued track, or stops when none is queued.
    void StartNext();

    State GetState() const { return m_state; }
    // The type that started last, or that was asked for while disabled.
    const std::string& GetCurrentType() const { return m_currentType; }
    // The current track's channel, 0 when none.
    HCHANNEL GetChannel() const { return m_channel; }

private:
    // The type's tracks; an unknown type throws.
    const std::vector<HSTREAM>& GetTracks(const std::string& type) const;
    // The index of the type's track that started last, 0 when none did.
    int GetLastTrack(const std::string& type) const;
    void LoadType(const std::string& type, const std::string& value);
    // Throws unless every type the game plays is there with a track.
    void CheckPlayedTypes() const;
    void ClearQueue();

    State m_state = STATE_STOPPED;
    std::map<std::string, std::vector<HSTREAM>> m_tracks;
    std::map<std::string, int> m_lastTrack; // -1 until the type has started
    HGE* m_hge;
    HCHANNEL m_channel = 0;
    bool m_enabled = false;
    std::string m_currentType;
    std::string m_queuedType; // the track to start when the fade-out ends; empty for silence
    int m_queuedIndex = -1;
    float m_timeLeft = 0.0f; // of the running fade
    float m_fadeOutTime = 0.0f;
    float m_fadeInTime = 0.0f;
};
