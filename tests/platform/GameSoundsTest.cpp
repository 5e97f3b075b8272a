// The built sounds and music as the player hears them: their loudness
// balance, and busy moments of play mixed offline through the real mixer.
// Both print their measures, so the balance can be read after every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "generator/Loudness.h"
#include "platform/AudioSystem.h"
#include "platform/MixerSource.h"

namespace
{
namespace fs = std::filesystem;
using datagen::Loudness;

// The folder comes from the build as a macro, so these tests need the game's data to have been
// built first.
const fs::path DATA = GAME_DATA_DIR;

enum class Role
{
    Board, // what the board does: blows, flights, arrivals, special pieces
    Burst, // the bomb's burst, the loudest thing on the board
    Tick,  // small clicks and loops under the board's sounds
    Jingle,
    Music,
};

struct Sound
{
    const char* path;
    Role role;
};

// The path is also the key of the measurements. A sound's role decides which limits it must meet,
// and a file in the data folders that is not listed here fails EveryBuiltSoundHasARole.
const Sound SOUNDS[] = {
    {"sound/ball_fly.ogg", Role::Board},
    {"sound/ball_finish.ogg", Role::Board},
    {"sound/balls_group.ogg", Role::Board},
    {"sound/block.ogg", Role::Board},
    {"sound/block_born.ogg", Role::Board},
    {"sound/block_die.ogg", Role::Board},
    {"sound/bomb_born.ogg", Role::Board},
    {"sound/bomb_die.ogg", Role::Burst},
    {"sound/golden_born.ogg", Role::Board},
    {"sound/golden_die_bad.ogg", Role::Board},
    {"sound/golden_die_good.ogg", Role::Board},
    {"sound/onecolor_born.ogg", Role::Board},
    {"sound/onecolor_die.ogg", Role::Board},
    {"sound/pig_push.ogg", Role::Board},
    {"sound/rotate_back.ogg", Role::Board},
    {"sound/white_born.ogg", Role::Board},
    {"sound/white_die.ogg", Role::Board},
    {"sound/ball_check.ogg", Role::Tick},
    {"sound/bomb.ogg", Role::Tick},
    {"sound/button_push.ogg", Role::Tick},
    {"sound/button_shake.ogg", Role::Tick},
    {"sound/check.ogg", Role::Tick},
    {"sound/statistics.ogg", Role::Tick},
    {"sound/bonus_game.ogg", Role::Jingle},
    {"sound/congratulations.ogg", Role::Jingle},
    {"sound/go.ogg", Role::Jingle},
    {"sound/idea_found.ogg", Role::Jingle},
    {"sound/ideametr.ogg", Role::Jingle},
    {"sound/mm_flash.ogg", Role::Jingle},
    {"sound/no_moves.ogg", Role::Jingle},
    {"sound/ready.ogg", Role::Jingle},
    {"sound/wow.ogg", Role::Jingle},
    {"music/bonusgame1.ogg", Role::Music},
    {"music/maingame1.ogg", Role::Music},
    {"music/maingame2.ogg", Role::Music},
    {"music/mainmenu1.ogg", Role::Music},
};

// The blow, the arrival and the group: heard over everything but the bomb.
const char* const BOARD_CORE[] = {"sound/ball_fly.ogg", "sound/ball_finish.ogg", "sound/balls_group.ogg"};

std::vector<char> ReadData(const std::string& path)
{
    std::ifstream file(DATA / path, std::ios::binary);
    // A missing file gives an empty vector and no error here. It shows up later as a sound that
    // does not decode.
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct Measured
{
    Loudness loudness;
    double seconds = 0.0;
    double sideDb = -99.0; // how far the difference of the sides lies under their sum
};

Measured Measure(const std::string& path)
{
    const std::vector<char> bytes = ReadData(path);
    std::unique_ptr<EffectSource> sound = EffectSource::Decode(bytes.data(), bytes.size());
    Measured m;
    // Leaves seconds at 0, which LevelsAreBalancedAndNothingClips reports as a sound that does not
    // decode.
    if (sound == nullptr)
        return m;
    MixerSource::Span span;
    // A decoded effect lies in memory as a whole, so the span from frame 0 without looping is
    // taken as the complete sound.
    sound->SpanAt(0, false, span);
    const size_t frames = static_cast<size_t>(span.count);
    m.loudness = datagen::MeasureLoudness(span.frames, frames, 2, sound->GetRate());
    m.seconds = static_cast<double>(frames) / sound->GetRate();
    double sum = 0.0, difference = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double left = span.frames[2 * i], right = span.frames[2 * i + 1];
        // Energy of the sum of the sides against that of their difference. Equal sides give no
        // difference; a sound on one side alone gives equal energies and so 0 dB.
        sum += (left + right) * (left + right);
        difference += (left - right) * (left - right);
    }
    // Mono reads as -99 dB: both sides alike.
    m.sideDb = sum > 0.0 ? std::max(-99.0, 10.0 * std::log10(std::max(difference, 1e-30) / sum)) : -99.0;
    return m;
}

const char* RoleName(Role role)
{
    switch (role)
    {
    case Role::Board:
        return "board";
    case Role::Burst:
        return "burst";
    case Role::Tick:
        return "tick";
    case Role::Jingle:
        return "jingle";
    case Role::Music:
        return "music";
    }
    return "?";
}

class GameSoundsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of this fixture, so the files are decoded a single time and
    // the tests share the results.
    static void SetUpTestSuite()
    {
        for (const Sound& s : SOUNDS)
            s_measured[s.path] = Measure(s.path);
    }

    // Throws for a path that is not in the table, so names written out in the tests must match
    // SOUNDS exactly.
    static double Lufs(const std::string& path) { return s_measured.at(path).loudness.integrated; }

    static std::map<std::string, Measured> s_measured;
};

std::map<std::string, Measured> GameSoundsTest::s_measured;

TEST(LoudnessMeter, ReadsKnownTonesAndGatesOutSilence)
{
    // A 1 kHz tone passes the ear's weighting nearly unchanged: on both sides
    // at -20 dB of full scale it reads -20 LUFS, on one side 3 dB less.
    auto tone = [](double seconds, double silence, int channels, bool bothSides) {
        const size_t frames = size_t(seconds * 44100), quiet = size_t(silence * 44100);
        std::vector<float> samples((frames + quiet) * channels, 0.0f);
        // A peak of 0.1 * sqrt(2) is an RMS of 0.1, or -20 dB, on each side that sounds. Two sides
        // double the power, which adds 3 dB.
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < (bothSides ? channels : 1); ++c)
                samples[i * channels + c] = float(0.1 * std::sqrt(2.0) * std::sin(6.283185307 * 1000.0 * i / 44100));
        return datagen::MeasureLoudness(samples.data(), frames + quiet, channels, 44100).integrated;
    };
    struct Case
    {
        const char* what;
        double measured;
        double lufs;
        double within;
    };
    // Mono has to read like the same tone on both sides, -17, not like one side alone at -20. The
    // last case makes sure that a sound too short to fill one measuring block still gets a value.
    const Case cases[] = {
        {"mono", tone(2.0, 0.0, 1, true), -17.0, 0.1},
        {"both sides", tone(2.0, 0.0, 2, true), -17.0, 0.1},
        {"one side", tone(2.0, 0.0, 2, false), -20.0, 0.1},
        // Ungated, the silence would take 6 dB off; only the blocks across the end still count.
        {"then silence", tone(2.0, 6.0, 2, true), -17.0, 0.5},
        {"shorter than a block", tone(0.2, 0.0, 1, true), -17.0, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.measured, c.lufs, c.within) << c.what;
}

TEST_F(GameSoundsTest, EveryBuiltSoundHasARole)
{
    for (const char* folder : {"sound", "music"})
        for (const auto& entry : fs::directory_iterator(DATA / folder))
        {
            // Built with a plain slash to match the keys of the table. The opposite mistake, an
            // entry without a file, is caught by the next test.
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            EXPECT_TRUE(s_measured.count(path)) << path << " is not in the table of sounds";
        }
}

TEST_F(GameSoundsTest, LevelsAreBalancedAndNothingClips)
{
    std::printf("%-26s %-7s %7s %9s %9s %9s %8s\n", "sound", "role", "seconds", "peak dBFS", "LUFS", "max mom.",
                "side dB");
    std::vector<double> effects;
    for (const Sound& s : SOUNDS)
    {
        const Measured& m = s_measured.at(s.path);
        std::printf("%-26s %-7s %7.2f %9.1f %9.1f %9.1f %8.1f\n", s.path, RoleName(s.role), m.seconds,
                    m.loudness.peakDb, m.loudness.integrated, m.loudness.maxMomentary, m.sideDb);
        // Fatal on purpose: the median and the comparisons below mean nothing if a sound is
        // missing.
        ASSERT_GT(m.seconds, 0.0) << s.path << " does not decode";
        EXPECT_LT(m.loudness.peakDb, -0.5) << s.path << " leaves no headroom";
        EXPECT_EQ(m.loudness.clipped, 0u) << s.path;
        if (s.role != Role::Music)
            effects.push_back(m.loudness.integrated);
    }
    std::sort(effects.begin(), effects.end());
    // With an even count this is the upper of the two middle values: for the 32 effects listed,
    // the 17th after sorting.
    const double median = effects[effects.size() / 2];
    std::printf("median effect %.1f LUFS\n", median);

    // Starting values for a minimum and two maxima. 0 lies above the loudness expected of these
    // sounds and -200 far below it, so the first sound compared replaces them.
    double quietestCore = 0.0, loudestTick = -200.0, loudestBoard = -200.0;
    for (const char* path : BOARD_CORE)
        quietestCore = std::min(quietestCore, Lufs(path));
    for (const Sound& s : SOUNDS)
    {
        const double lufs = Lufs(s.path);
        if (s.role == Role::Tick)
            loudestTick = std::max(loudestTick, lufs);
        if (s.role == Role::Board)
            loudestBoard = std::max(loudestBoard, lufs);
        if (s.role == Role::Music)
        {
            // Music must lie 6 to 10 dB under the median effect. With a median of -16 LUFS, that
            // allows -26 to -22.
            EXPECT_LE(lufs, median - 6.0) << s.path << " is too close to the effects";
            EXPECT_GE(lufs, median - 10.0) << s.path << " is lost under the effects";
            EXPECT_GT(s_measured.at(s.path).sideDb, -30.0) << s.path << " is not stereo";
        }
    }
    EXPECT_GT(quietestCore, loudestTick + 1.0) << "a tick is as loud as the board's own sounds";
    EXPECT_GT(Lufs("sound/bomb_die.ogg"), loudestBoard + 1.0) << "the bomb is not the loudest thing on the board";
}

// One moment of play: what starts or stops when, over a music track.
struct Event
{
    // Seconds from the start of the mix, not from the event before.
    double time;
    const char* sound; // null: stop the sound named by stop
    float pitch = 1.0f;
    bool loop = false;
    const char* stop = nullptr;
};

float Semitones(int n)
{
    // Twelve semitones double the pitch, and one gives a factor of about 1.0595.
    return std::pow(2.0f, n / 12.0f);
}

// Six waves of a cascade on a board with a bomb, a blocked, a one-coloured,
// a golden and a white piece: each wave blows, its pieces arrive at the pig
// one after another at the wave's pitch, and the next groups light up.
std::vector<Event> Cascade()
{
    std::vector<Event> events = {{1.0, "bomb.ogg", 1.0f, true}, {1.0, "balls_group.ogg"}};
    for (int wave = 0; wave < 6; ++wave)
    {
        // The waves start 0.8 s apart, from 1.2 to 5.2 s. The last arrivals come at about 5.93 s,
        // well inside the 7 seconds that are mixed.
        const double t = 1.2 + 0.8 * wave;
        events.push_back({t, "ball_fly.ogg"});
        for (int piece = 0; piece < 8; ++piece)
            events.push_back({t + 0.45 + 0.04 * piece, "ball_finish.ogg", Semitones(wave)});
        events.push_back({t + 0.7, "balls_group.ogg"});
    }
    // Appended after the waves although they happen among them, since Render sorts by time. At 2.0
    // s the bomb bursts and its ticking loop, started at 1.0 s, is stopped.
    const Event specials[] = {
        {1.2, "golden_die_bad.ogg"},
        {2.0, "bomb_die.ogg"},
        {2.0, nullptr, 1.0f, false, "bomb.ogg"},
        {2.0, "block_die.ogg"},
        {2.8, "onecolor_die.ogg"},
        {3.6, "white_die.ogg"},
        {3.7, "wow.ogg"},
        {5.3, "wow.ogg", Semitones(1)},
    };
    events.insert(events.end(), std::begin(specials), std::end(specials));
    return events;
}

// Every effect of the game at the same moment, the arrival four times at the top pitch.
std::vector<Event> EverythingAtOnce()
{
    std::vector<Event> events;
    // The + 6 skips "sound/", because events name files without their folder. This holds as long
    // as effects are listed under that folder.
    for (const Sound& s : SOUNDS)
        if (s.role != Role::Music)
            events.push_back({1.0, s.path + 6});
    for (int i = 0; i < 4; ++i)
        events.push_back({1.0, "ball_finish.ogg", 2.0f});
    return events;
}

// Plays a list of events over looping music and collects the output in one buffer. Each object has
// its own mixer, so nothing from one case sounds on in the next.
class OfflineMix
{
public:
    explicit OfflineMix(const char* music)
    {
        m_music = m_audio.Stream_LoadFile((DATA / music).string());
        m_audio.Stream_Play(m_music, true, 100);
    }

    // Mixes the events in time order and gives the whole output.
    std::vector<float> Render(std::vector<Event> events, double seconds)
    {
        // Stable, so events at the same moment keep the order of the list. The list is taken by
        // value, which leaves the caller's order alone.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
        std::vector<float> out;
        for (const Event& e : events)
        {
            // The output is brought up to the event's time first, so a sound starts on its own
            // frame and not at the start of a block.
            MixUntil(out, e.time);
            // Remembers the latest channel for each name. A stop therefore reaches just the voice
            // of that sound that was started last.
            if (e.sound != nullptr)
                m_channels[e.sound] = m_audio.Effect_PlayEx(Effect(e.sound), 100, 0, e.pitch, e.loop);
            else
                m_audio.Channel_Stop(m_channels[e.stop]);
        }
        MixUntil(out, seconds);
        return out;
    }

private:
    HEFFECT Effect(const std::string& name)
    {
        HEFFECT& effect = m_effects[name];
        // Loads each sound on its first use. A failed load leaves 0 behind and is tried again the
        // next time.
        if (effect == 0)
        {
            const std::vector<char> bytes = ReadData("sound/" + name);
            effect = m_audio.Effect_Load(bytes.data(), bytes.size());
        }
        return effect;
    }

    void MixUntil(std::vector<float>& out, double seconds)
    {
        // Worked out from the start of the mix and not from the last event, so rounding does not
        // add up. Events at the same moment find nothing left to mix.
        const size_t frames = static_cast<size_t>(seconds * m_audio.GetSampleRate());
        const size_t done = out.size() / 2;
        if (frames <= done)
            return;
        // Grown before the pointer is taken, because resizing may move the buffer.
        out.resize(frames * 2);
        m_audio.MixForTest(out.data() + done * 2, static_cast<int>(frames - done));
    }

    AudioSystem m_audio;
    HSTREAM m_music = 0;
    std::map<std::string, HEFFECT> m_effects;
    std::map<std::string, HCHANNEL> m_channels;
};

TEST(GameSoundsMix, BusyMomentsOverTheMusicNeverReachFullScale)
{
    struct Case
    {
        const char* name;
        const char* music;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"cascade over maingame1", "music/maingame1.ogg", Cascade()},
        {"cascade over bonusgame1", "music/bonusgame1.ogg", Cascade()},
        {"every effect at once", "music/maingame2.ogg", EverythingAtOnce()},
    };
    for (const Case& c : cases)
    {
        OfflineMix mix(c.music);
        const std::vector<float> out = mix.Render(c.events, 7.0);
        // The rate given here has to agree with the mixer's own, by which MixUntil turns seconds
        // into frames.
        const Loudness l = datagen::MeasureLoudness(out.data(), out.size() / 2, 2, 44100);
        std::printf("%-26s peak %6.2f dBFS, %5zu samples at full scale, %6.1f LUFS\n", c.name, l.peakDb, l.clipped,
                    l.integrated);
        // The two checks complement each other: no sample may reach full scale, and the peak must
        // stay a little below it.
        EXPECT_EQ(l.clipped, 0u) << c.name;
        EXPECT_LT(l.peakDb, -0.1) << c.name;
    }
}
} // namespace
