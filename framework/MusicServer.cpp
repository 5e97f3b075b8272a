/*
 * Plays one music stream at a time and fades between tracks with a small state machine. Play,
 * PlayNumber and PlayNext choose an index and hand it to PlayTrack, which queues the track and
 * either starts a fade-out or calls StartNext at once. Update counts m_timeLeft down and calls
 * StartNext when the fade-out is over. Init has to load the types before they are asked for,
 * because an unknown type throws. While the music is disabled, PlayTrack only remembers the type.
 */
#include "framework/MusicServer.h"

#include "base/FormattedException.h"
#include "framework/Config.h"
#include "framework/FileServer.h"
#include "framework/Helpers.h"

namespace
{
// Fades shorter than this are no fade: the change happens at once.
constexpr float MIN_FADE_TIME = 0.001f;
const char MUSIC_FILE[] = "music.cfg";
const char* const SERIES_MARK = "%d";

// Takes file and line as parameters so that the error names the place that throws, not this
// helper.
FormattedExceptionWithFileLineInfo InvalidType(const char* file, int line, const std::string& type)
{
    FormattedExceptionWithFileLineInfo error(file, line);
    error.Format("Invalid music type: '%s'", type.c_str());
    return error;
}
} // namespace

MusicServer::MusicServer(HGE* hge) : m_hge(hge)
{
    // Registers the empty type without tracks. It stands for silence, and GetTracks must know it
    // so that Play("") and enabling the music before anything was asked for do not throw.
    m_tracks[""];
    m_lastTrack[""] = -1;
}

MusicServer::~MusicServer()
{
    // The streams are freed through m_hge, so the engine object must outlive this server.
    for (const auto& [type, streams] : m_tracks)
        for (HSTREAM stream : streams)
            m_hge->Stream_Free(stream);
}

void MusicServer::Init()
{
    Config config;
    if (!config.Load(MUSIC_FILE))
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Cannot load music configuration: %s", config.GetLoadProblem().c_str());
    // Without a started engine the file is still read, so a bad one is reported, but no type is
    // loaded.
    if (!m_hge->System_IsInitiated())
        return;
    ReadNamingFile(MUSIC_FILE, [&] {
        std::vector<std::string> types;
        config.GetKeys(types);
        for (const std::string& type : types)
            LoadType(type, config.GetString(type));
        CheckPlayedTypes();
    });
}

// A type the game plays, missing or with no track left, would fail only when its turn
// comes, deep in a game; say so while loading instead.
void MusicServer::CheckPlayedTypes() const
{
    for (const char* played : {MUSIC_MAIN_MENU, MUSIC_MAIN_GAME, MUSIC_BONUS_GAME})
    {
        const auto it = m_tracks.find(played);
        if (it == m_tracks.end())
            throw InvalidType(__FILE__, __LINE__, played);
        if (it->second.empty())
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("Invalid music index: %d for music '%s'", 0, played);
    }
}

void MusicServer::LoadType(const std::string& type, const std::string& value)
{
    std::vector<std::string> rawMusicValues;
    Tokenize(value, rawMusicValues, " \t");
    ASSERT(!rawMusicValues.empty());
    m_lastTrack[type] = -1;
    std::vector<HSTREAM>& tracks = m_tracks[type];
    // Tracks keep the order of the names in the value, with a "%d" name replaced by the files
    // found for it. Track indices therefore count the files, not the names.
    for (const std::string& name : rawMusicValues)
    {
        std::vector<std::string> names;
        if (name.find(SERIES_MARK) == std::string::npos)
            names.push_back(name);
        else
            g_fileServer->FindNumberedFiles(names, name, 1);
        for (const std::string& file : names)
            tracks.push_back(g_fileServer->LoadStream(file));
    }
}

const std::vector<HSTREAM>& MusicServer::GetTracks(const std::string& type) const
{
    const auto it = m_tracks.find(type);
    if (it == m_tracks.end())
        throw InvalidType(__FILE__, __LINE__, type);
    return it->second;
}

int MusicServer::GetLastTrack(const std::string& type) const
{
    const auto it = m_lastTrack.find(type);
    // A type not in the map and one that has not started yet (-1) both give the first track.
    return it != m_lastTrack.end() && it->second >= 0 ? it->second : 0;
}

void MusicServer::Update(float dt)
{
    switch (m_state)
    {
    case STATE_STOPPED:
    case STATE_PLAYING:
        break;
    case STATE_FADING_IN:
        m_timeLeft -= dt;
        // The ratio of time left to fade time falls from 1 to 0, so the volume rises: with 0.5 s
        // left of 2 s it is 75. This state is entered only with a fade time above zero, so the
        // division is sound.
        if (m_timeLeft < 0.0f)
        {
            m_hge->Channel_SetVolume(m_channel, 100);
            m_state = STATE_PLAYING;
        }
        else
            m_hge->Channel_SetVolume(m_channel, RoundToInt(Lerp(100.0f, 0.0f, m_timeLeft / m_fadeInTime)));
        break;
    case STATE_FADING_OUT:
        m_timeLeft -= dt;
        // The mirror of the fade-in: with 0.5 s left of 2 s the volume is 25. Both places that
        // enter this state first sort out times below MIN_FADE_TIME, so the divisor is not zero.
        // StartNext then plays the queued track, or stops if the queue is empty.
        if (m_timeLeft < 0.0f)
        {
            m_hge->Channel_SetVolume(m_channel, 0);
            StartNext();
        }
        else
            m_hge->Channel_SetVolume(m_channel, RoundToInt(Lerp(0.0f, 100.0f, m_timeLeft / m_fadeOutTime)));
        break;
    default:
        ASSERT(false);
    }
}

void MusicServer::Play(const std::string& type, float fadeOutTime, float fadeInTime)
{
    // Called only for its exception: PlayTrack stores the type unchecked while the music is
    // disabled, and an unknown name would then surface much later.
    GetTracks(type);
    PlayTrack(type, GetLastTrack(type), fadeOutTime, fadeInTime);
}

// With 3 tracks n = 7 gives index 1. A negative n is converted to unsigned before the remainder,
// so its index also stays within the tracks.
void MusicServer::PlayNumber(const std::string& type, int n, float fadeOutTime, float fadeInTime)
{
    const size_t count = GetTracks(type).size();
    // With no track at all there is nothing to count round: the index is refused below.
    const int index = count != 0 ? static_cast<int>(static_cast<unsigned>(n) % count) : n;
    PlayTrack(type, index, fadeOutTime, fadeInTime);
}

// Takes the fade-in time before the fade-out time, the reverse of the other play methods. Both are
// floats, so the compiler does not notice a swap. After index 2 of 3 tracks comes (2 + 1) % 3 = 0.
void MusicServer::PlayNext(const std::string& type, float fadeInTime, float fadeOutTime)
{
    const size_t count = GetTracks(type).size();
    const int index = count != 0 ? static_cast<int>((static_cast<size_t>(GetLastTrack(type)) + 1) % count) : 0;
    PlayTrack(type, index, fadeOutTime, fadeInTime);
}

void MusicServer::PlayTrack(const std::string& type, int index, float fadeOutTime, float fadeInTime)
{
    if (!m_enabled)
    {
        // Only the type is kept; the index and fade times are dropped, and SetEnabled later plays
        // the type's last started track.
        m_currentType = type;
        return;
    }
    if (!m_hge->System_IsInitiated())
        return;
    if (type.empty())
    {
        FadeOut(fadeOutTime);
        return;
    }
    // The cast turns a negative index into a huge one, so a single comparison refuses both ends.
    if (static_cast<unsigned>(index) >= GetTracks(type).size())
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Invalid music index: %d for music '%s'", index, type.c_str());
    // Compares the type alone, so another index of the type already playing does not change the
    // track.
    if (m_state == STATE_PLAYING && type == m_currentType)
        return;
    // The queue holds one track, so a request made during a fade-out replaces the one waiting. It
    // must be filled before StartNext, which reads it.
    m_queuedType = type;
    m_queuedIndex = index;
    m_fadeOutTime = fadeOutTime;
    m_fadeInTime = fadeInTime;
    if (m_state == STATE_STOPPED || fadeOutTime < MIN_FADE_TIME)
        StartNext();
    else
    {
        m_timeLeft = m_fadeOutTime;
        m_state = STATE_FADING_OUT;
    }
}

void MusicServer::FadeOut(float time)
{
    if (!m_hge->System_IsInitiated() || m_state != STATE_PLAYING)
        return;
    // An empty queue is what makes StartNext stop at the end of the fade instead of starting a
    // track.
    ClearQueue();
    m_fadeOutTime = time;
    m_fadeInTime = 0.0f;
    if (time <= MIN_FADE_TIME)
    {
        Stop();
        return;
    }
    m_timeLeft = time;
    m_state = STATE_FADING_OUT;
}

// m_currentType is left as it is, so switching the music on again can return to it.
void MusicServer::Stop()
{
    m_hge->Channel_Stop(m_channel);
    m_channel = 0;
    m_state = STATE_STOPPED;
}

void MusicServer::SetEnabled(bool on, bool force)
{
    if (on == m_enabled && !force)
        return;
    // Set before Play, since PlayTrack would otherwise still see the music as disabled and only
    // store the type.
    m_enabled = on;
    if (on)
        Play(m_currentType, 0.0f, 0.0f);
    else
        Stop();
}

void MusicServer::StartNext()
{
    if (m_queuedType.empty())
    {
        Stop();
        return;
    }
    const std::vector<HSTREAM>& tracks = GetTracks(m_queuedType);
    ASSERT(m_queuedIndex >= 0 && static_cast<size_t>(m_queuedIndex) < tracks.size());
    int volume = 100;
    m_state = STATE_PLAYING;
    if (m_fadeInTime > 0.0f)
    {
        // Passed to Stream_Play below, so the track starts silent rather than sounding at full
        // volume until the next Update.
        volume = 0;
        m_timeLeft = m_fadeInTime;
        m_state = STATE_FADING_IN;
    }
    // Only one track ever sounds: the one before goes, whether it had faded
    // out or was cut short by a change without fade.
    m_hge->Channel_Stop(m_channel);
    m_channel = m_hge->Stream_Play(tracks[m_queuedIndex], true, volume);
    m_currentType = m_queuedType;
    // Recorded at the start, not at the request, so a track replaced while waiting in the queue
    // does not count as the last one.
    m_lastTrack[m_queuedType] = m_queuedIndex;
    // Comes last, because the lines above still read the queued type and index.
    ClearQueue();
}

void MusicServer::ClearQueue()
{
    m_queuedType.clear();
    m_queuedIndex = -1;
}
