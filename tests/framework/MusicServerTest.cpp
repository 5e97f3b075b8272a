/*
 * Drives the music server through an audio system and checks state, volume, track and number of
 * sounding voices after each call. The suite writes short tones of different lengths and a
 * configuration into a shared data folder; each test then gets a new server, which loads that
 * configuration and is enabled. Time passes only through Update, so fades are exact and need no
 * waiting. Tests that change the configuration or the data folder put it back and restart the file
 * server, since later tests use the same engine.
 */
#include "framework/MusicServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SoundTestEngine.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrownMessage.h"

namespace
{
using S = MusicServer;

// Each track's length tells which one a channel plays.
struct Track
{
    const char* file;
    float seconds;
    const char* name;
};
// The lengths differ by at least 0.1 s, far more than the 0.001 s tolerance used to recognise
// them, and a new track has to keep that distance.
const Track TRACKS[] = {
    {"music/menu.ogg", 0.5f, "menu"},   {"music/game1.ogg", 0.2f, "game1"}, {"music/game2.ogg", 0.3f, "game2"},
    {"music/game3.ogg", 0.4f, "game3"}, {"music/bonus.ogg", 0.6f, "bonus"},
};

// A "%d" name stands for a numbered series, so MainGame gets the indices 0 to 2 for game1 to
// game3. A series with no files leaves its type without tracks, while the plain missing name under
// Silent still counts as one track.
const char* const MUSIC_CFG = "MainMenu = music/menu.ogg\n"
                              "MainGame = music/game%d.ogg\n"
                              "BonusGame = music/bonus.ogg\n"
                              "# every file of the series missing: a type with no track\n"
                              "Empty = music/none%d.ogg\n"
                              "Silent = music/missing.ogg\n";

class MusicServerTest : public SoundEngineSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The files are written before Start launches the file server, which it does once this
        // function returns.
        Start([](SoundTestEngine& engine) {
            for (const Track& t : TRACKS)
                engine.WriteTone(t.file, t.seconds);
            engine.WriteText("music.cfg", MUSIC_CFG);
        });
    }
    void SetUp() override
    {
        SoundEngineSuite::SetUp();
        StartServer();
    }
    void TearDown() override { StopServer(); }

    // A server over the suite's "music.cfg", loaded and enabled.
    void StartServer()
    {
        // Init comes first because enabling may start music, which needs the loaded types. Nothing
        // has been requested yet, so the server stays stopped here.
        m_music = std::make_unique<MusicServer>(s_engine->Hge());
        m_music->Init();
        m_music->SetEnabled(true, false);
    }
    void StopServer()
    {
        // The server has to be destroyed before the count, as its streams are expected to end with
        // it.
        m_music.reset();
        EXPECT_EQ(SoundTestEngine::Audio()->GetVoiceCount(), 0) << "the streams go with the server";
    }

    static std::string TrackOf(HCHANNEL chn)
    {
        // A stopped channel or a missing file has a length that matches no tone, and so gives "-".
        const float length = SoundTestEngine::Audio()->Channel_GetLength(chn);
        for (const Track& t : TRACKS)
            if (std::fabs(length - t.seconds) < 0.001f)
                return t.name;
        return "-";
    }

    // A fresh server's Init over another "music.cfg" (none when null); gives what it throws.
    static std::string InitError(const char* config)
    {
        if (config != nullptr)
            s_engine->WriteText("music.cfg", config);
        else
            s_engine->Remove("music.cfg");
        // The file server is restarted after each change to the folder, both before Init and after
        // the configuration is put back. The server under test is a temporary inside the lambda,
        // so it is gone before the restoring begins.
        s_engine->StartFileServer();
        const std::string message = ThrownMessage([] { MusicServer(s_engine->Hge()).Init(); });
        s_engine->WriteText("music.cfg", MUSIC_CFG);
        s_engine->StartFileServer();
        return message;
    }

    std::unique_ptr<MusicServer> m_music;
};

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check comes first; without it the subtraction would wrap round for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

TEST_F(MusicServerTest, StateMachine)
{
    // One call and what must hold right after it. Steps of a case build on each other, so changing
    // one affects those that follow.
    struct Step
    {
        std::function<void(MusicServer&)> action;
        MusicServer::State state;
        int volume;        // of the current channel
        const char* track; // that the current channel plays, "-" for none
        int voices;        // sounding in the mixer, so a forgotten track shows
    };
    // The builders capture by value, since the returned actions run long after the builders'
    // parameters are gone. The type names are string literals and outlive them.
    auto play = [](const char* type, float out, float in) { return [=](MusicServer& m) { m.Play(type, out, in); }; };
    // The number is counted round the tracks of the type: of MainGame's three, 4 gives index 4 % 3
    // = 1, game2. A negative number gives the first track, not the last.
    auto number = [](const char* type, int n, float out, float in) {
        return [=](MusicServer& m) { m.PlayNumber(type, n, out, in); };
    };
    // A fade ends only when its time left falls below zero. Four updates of 0.25 s bring a
    // one-second fade-in to volume 100 with the state still fading, and the fifth changes it to
    // playing. Quarters and halves are exact in binary, so the time left really meets zero.
    auto update = [](float dt) { return [=](MusicServer& m) { m.Update(dt); }; };
    // FadeOut acts on music that plays. During a fade-in it is ignored and the fade-in runs on to
    // full volume.
    auto fadeOut = [](float t) { return [=](MusicServer& m) { m.FadeOut(t); }; };
    // Switching off stops at once and drops a queued track: with MainGame waiting behind a fading
    // MainMenu, switching on again brings back MainMenu. Requests made while disabled change only
    // the type, so a number asked for then is lost and the track last really started returns.
    auto enable = [](bool on) { return [=](MusicServer& m) { m.SetEnabled(on, false); }; };
    // An explicit stop is needed between requests for the same type, because a type that is
    // already playing ignores the new number and goes on.
    auto stop = [](MusicServer& m) { m.Stop(); };
    // The next track is counted from the one the type played last, so after game3 comes game1; a
    // type not played before starts with its first.
    auto next = [](const char* type) { return [=](MusicServer& m) { m.PlayNext(type, 0.0f, 0.0f); }; };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // In a fade-out the volume follows the time left, not the volume it began at. In the
    // replaced-queue case the volume stands at 50 when the second request restarts the one-second
    // fade; 0.75 s later it is 25, for the 0.25 s left, and not half of that. Time beyond the end
    // of a fade isn't carried over: after the fade-out of the queued case ends within a 0.25 s
    // update, game2 starts at 0 and needs a full 0.25 s to reach 50 of its 0.5 s fade-in.
    const std::vector<Case> cases = {
        {"no fades start at full volume at once",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
         }},
        {"a fade-in rises in steps and ends below zero time left",
         {
             {play("MainMenu", 0, 1), S::STATE_FADING_IN, 0, "menu", 1},
             {update(0.25f), S::STATE_FADING_IN, 25, "menu", 1},
             {update(0.25f), S::STATE_FADING_IN, 50, "menu", 1},
             {update(0.25f), S::STATE_FADING_IN, 75, "menu", 1},
             {update(0.25f), S::STATE_FADING_IN, 100, "menu", 1},
             {update(0.25f), S::STATE_PLAYING, 100, "menu", 1},
         }},
        {"a new type fades the old out, then the queued track in, alone",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {number("MainGame", 1, 1, 0.5f), S::STATE_FADING_OUT, 100, "menu", 1},
             {update(0.5f), S::STATE_FADING_OUT, 50, "menu", 1},
             {update(0.5f), S::STATE_FADING_OUT, 0, "menu", 1},
             {update(0.25f), S::STATE_FADING_IN, 0, "game2", 1},
             {update(0.25f), S::STATE_FADING_IN, 50, "game2", 1},
             {update(0.5f), S::STATE_PLAYING, 100, "game2", 1},
         }},
        {"a request during a fade-out replaces the queue and restarts the fade",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {play("MainGame", 1, 0), S::STATE_FADING_OUT, 100, "menu", 1},
             {update(0.5f), S::STATE_FADING_OUT, 50, "menu", 1},
             {play("BonusGame", 1, 0), S::STATE_FADING_OUT, 50, "menu", 1},
             {update(0.75f), S::STATE_FADING_OUT, 25, "menu", 1},
             {update(0.5f), S::STATE_PLAYING, 100, "bonus", 1},
         }},
        {"a change without fade-out stops the old track",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {number("MainGame", 2, 0, 0), S::STATE_PLAYING, 100, "game3", 1},
             {play("BonusGame", 0, 1), S::STATE_FADING_IN, 0, "bonus", 1},
         }},
        {"the playing type goes on whatever track is asked for",
         {
             {number("MainGame", 0, 0, 0), S::STATE_PLAYING, 100, "game1", 1},
             {number("MainGame", 2, 1, 1), S::STATE_PLAYING, 100, "game1", 1},
             {play("MainGame", 1, 1), S::STATE_PLAYING, 100, "game1", 1},
         }},
        {"the same type while it fades in is faded out and started again",
         {
             {play("MainMenu", 0, 1), S::STATE_FADING_IN, 0, "menu", 1},
             {update(0.5f), S::STATE_FADING_IN, 50, "menu", 1},
             {play("MainMenu", 1, 0), S::STATE_FADING_OUT, 50, "menu", 1},
             {update(1.5f), S::STATE_PLAYING, 100, "menu", 1},
         }},
        {"a fade-out to silence stops, and a zero one at once",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {fadeOut(1), S::STATE_FADING_OUT, 100, "menu", 1},
             {update(0.5f), S::STATE_FADING_OUT, 50, "menu", 1},
             {update(0.6f), S::STATE_STOPPED, 0, "-", 0},
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {fadeOut(0), S::STATE_STOPPED, 0, "-", 0},
         }},
        {"a fade-out asked for while fading in does nothing",
         {
             {play("MainMenu", 0, 1), S::STATE_FADING_IN, 0, "menu", 1},
             {update(0.5f), S::STATE_FADING_IN, 50, "menu", 1},
             {fadeOut(1), S::STATE_FADING_IN, 50, "menu", 1},
             {update(0.6f), S::STATE_PLAYING, 100, "menu", 1},
         }},
        {"the empty type fades the music out",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {number("", 0, 1, 0), S::STATE_FADING_OUT, 100, "menu", 1},
             {update(1.1f), S::STATE_STOPPED, 0, "-", 0},
         }},
        {"disabled music only remembers the type; enabling plays its last track",
         {
             {number("MainGame", 1, 0, 0), S::STATE_PLAYING, 100, "game2", 1},
             {enable(false), S::STATE_STOPPED, 0, "-", 0},
             {number("MainMenu", 0, 0, 0), S::STATE_STOPPED, 0, "-", 0},
             {number("MainGame", 2, 0, 0), S::STATE_STOPPED, 0, "-", 0},
             {enable(true), S::STATE_PLAYING, 100, "game2", 1},
         }},
        {"enabling a type never started plays its first track",
         {
             {enable(false), S::STATE_STOPPED, 0, "-", 0},
             {number("MainGame", 2, 0, 0), S::STATE_STOPPED, 0, "-", 0},
             {enable(true), S::STATE_PLAYING, 100, "game1", 1},
             {enable(true), S::STATE_PLAYING, 100, "game1", 1},
         }},
        {"switched off during a fade, nothing is left sounding",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {play("MainGame", 1, 1), S::STATE_FADING_OUT, 100, "menu", 1},
             {enable(false), S::STATE_STOPPED, 0, "-", 0},
             {update(2.0f), S::STATE_STOPPED, 0, "-", 0},
             {enable(true), S::STATE_PLAYING, 100, "menu", 1},
         }},
        {"numbers count round the tracks, and the next after the last is the first",
         {
             {number("MainGame", 4, 0, 0), S::STATE_PLAYING, 100, "game2", 1},
             {stop, S::STATE_STOPPED, 0, "-", 0},
             {number("MainGame", -1, 0, 0), S::STATE_PLAYING, 100, "game1", 1},
             {stop, S::STATE_STOPPED, 0, "-", 0},
             {number("MainGame", 2, 0, 0), S::STATE_PLAYING, 100, "game3", 1},
             {stop, S::STATE_STOPPED, 0, "-", 0},
             {next("MainGame"), S::STATE_PLAYING, 100, "game1", 1},
             {stop, S::STATE_STOPPED, 0, "-", 0},
             {next("BonusGame"), S::STATE_PLAYING, 100, "bonus", 1},
         }},
        {"a track whose file is missing plays silence",
         {
             {play("MainMenu", 0, 0), S::STATE_PLAYING, 100, "menu", 1},
             {play("Silent", 0, 0), S::STATE_PLAYING, 0, "-", 0},
         }},
    };

    AudioSystem* audio = SoundTestEngine::Audio();
    for (const Case& c : cases)
    {
        // Each case gets a new server, because the last track of a type is remembered and would
        // change what a later case plays. Stopping the old one also checks that the case left no
        // voice behind.
        StopServer();
        StartServer();
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& step = c.steps[i];
            step.action(*m_music);
            // Read again after every action, since a change of track can change the channel.
            const HCHANNEL chn = m_music->GetChannel();
            EXPECT_EQ(m_music->GetState(), step.state) << c.name << ", step " << i + 1;
            EXPECT_EQ(audio->Channel_GetVolume(chn), step.volume) << c.name << ", step " << i + 1;
            EXPECT_EQ(TrackOf(chn), step.track) << c.name << ", step " << i + 1;
            // The channel shows only the current track; an old one still sounding beside it would
            // show up here as a second voice.
            EXPECT_EQ(audio->GetVoiceCount(), step.voices) << c.name << ", step " << i + 1;
        }
    }
}

TEST_F(MusicServerTest, UnknownTypesAndIndicesThrowTheirTexts)
{
    struct Case
    {
        std::function<void(MusicServer&)> call;
        const char* text;
    };
    // PlayTrack takes an exact index, so 3 is refused for MainGame's tracks 0 to 2, while
    // PlayNumber would count it round. Type names are case-sensitive, hence the refusal of
    // "mainmenu".
    const Case cases[] = {
        {[](MusicServer& m) { m.Play("Nope", 0, 0); }, "Invalid music type: 'Nope'"},
        {[](MusicServer& m) { m.PlayNumber("Nope", 1, 0, 0); }, "Invalid music type: 'Nope'"},
        {[](MusicServer& m) { m.PlayNext("Nope", 0, 0); }, "Invalid music type: 'Nope'"},
        {[](MusicServer& m) { m.PlayTrack("mainmenu", 0, 0, 0); }, "Invalid music type: 'mainmenu'"},
        {[](MusicServer& m) { m.PlayTrack("MainGame", 3, 0, 0); }, "Invalid music index: 3 for music 'MainGame'"},
        {[](MusicServer& m) { m.PlayTrack("MainGame", -1, 0, 0); }, "Invalid music index: -1 for music 'MainGame'"},
        // A type with no track: refused, never counted round by zero.
        {[](MusicServer& m) { m.PlayNumber("Empty", 5, 0, 0); }, "Invalid music index: 5 for music 'Empty'"},
        {[](MusicServer& m) { m.PlayNext("Empty", 0, 0); }, "Invalid music index: 0 for music 'Empty'"},
        {[](MusicServer& m) { m.Play("Empty", 0, 0); }, "Invalid music index: 0 for music 'Empty'"},
    };
    for (const Case& c : cases)
    {
        const std::string message = ThrownMessage([&] { c.call(*m_music); });
        EXPECT_TRUE(EndsWith(message, c.text)) << message;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix. The middle of the message is left open.
        EXPECT_EQ(message.rfind("MusicServer:", 0), 0u) << message;
        // The cases share one server; a refused call must leave it stopped, or the next case would
        // start from another state.
        EXPECT_EQ(m_music->GetState(), MusicServer::STATE_STOPPED);
    }
}

TEST_F(MusicServerTest, LoadingRefusesBrokenConfigurations)
{
    // Holds the three types a configuration can't do without. A case appends a second line for one
    // of them, and the later line replaces the earlier.
    const std::string PLAYED = "MainMenu = music/menu.ogg\nMainGame = music/game1.ogg\nBonusGame = music/bonus.ogg\n";
    struct Case
    {
        std::optional<std::string> config; // none: no "music.cfg" at all
        const char* text;
    };
    // An empty text means that loading has to succeed. The last case lists two files separated by
    // a tab, and the missing first one doesn't make loading fail.
    const Case cases[] = {
        {std::nullopt, "Cannot load music configuration: 'music.cfg' is missing or cannot be read"},
        {"MainMenu music/menu.ogg\n",
         "Cannot load music configuration: 'music.cfg', line 1: not a key, a section or blank"},
        {PLAYED + "MainGame =\n", "Debug assertion failed: !rawMusicValues.empty()"},
        {PLAYED + "MainGame = music/none%d.ogg\n", "Invalid music index: 0 for music 'MainGame'"},
        {PLAYED + "BonusGame = music/none%d.ogg\n", "Invalid music index: 0 for music 'BonusGame'"},
        {"MainMenu = music/menu.ogg\nBonusGame = music/bonus.ogg\n", "Invalid music type: 'MainGame'"},
        // Only the types the game plays must have a track; names are kept as written.
        {PLAYED + "Extra = music/none%d.ogg\n", ""},
        {PLAYED + "MainMenu = music/missing.ogg\tmusic/menu.ogg\n", ""},
    };
    for (const Case& c : cases)
    {
        const std::string message = InitError(c.config ? c.config->c_str() : nullptr);
        // Every message ends with an empty text, so success needs its own comparison, or an
        // unexpected error would pass.
        if (*c.text == '\0')
            EXPECT_EQ(message, "") << (c.config ? *c.config : "no file");
        else
        {
            EXPECT_TRUE(EndsWith(message, c.text)) << message;
            // Some expected endings don't name the file, so this asks for the name anywhere in the
            // message.
            EXPECT_NE(message.find("music.cfg"), std::string::npos) << message;
        }
    }
}

TEST_F(MusicServerTest, TheGamesOwnMusicConfigurationLoads)
{
    // The built data folder: every type the game plays has tracks that play.
    s_engine->StartFileServer(GAME_DATA_DIR);
    // The fixture's own server is still alive but has started nothing, so it adds no voice to the
    // count below.
    MusicServer music(s_engine->Hge());
    music.Init();
    music.SetEnabled(true, false);
    for (const char* type : {MUSIC_MAIN_MENU, MUSIC_MAIN_GAME, MUSIC_BONUS_GAME})
    {
        music.PlayNumber(type, 1, 0, 0);
        EXPECT_EQ(music.GetCurrentType(), type);
        EXPECT_TRUE(s_engine->Hge()->Channel_IsPlaying(music.GetChannel())) << type;
    }
    // Three types were started in turn without fades; a single voice shows that each change
    // stopped the one before.
    EXPECT_EQ(SoundTestEngine::Audio()->GetVoiceCount(), 1);
    // Returns to the suite's own folder, which the remaining tests rely on.
    s_engine->StartFileServer();
}

TEST_F(MusicServerTest, TracksComeOnlyFromInsideTheDataFolder)
{
    // The tone really exists beside the data folder, so the refusal below comes from its path and
    // not from a missing file.
    s_engine->WriteTone("../outside.ogg", 0.5f);
    s_engine->StartFileServer();
    EXPECT_EQ(g_fileServer->LoadStream("../outside.ogg"), 0u);
    // This path leads back to a file inside the folder and is still refused; the last check shows
    // that the same file loads under its plain name.
    EXPECT_EQ(g_fileServer->LoadStream("music/../music/menu.ogg"), 0u);
    EXPECT_NE(g_fileServer->LoadStream("music/menu.ogg"), 0u);
}
