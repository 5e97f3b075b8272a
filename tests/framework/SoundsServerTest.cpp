/*
 * Checks how SoundsServer hands out sound ids, starts and stops voices, sets pitch, and reacts to
 * being switched off or paused. The suite starts one engine and writes three tones of different
 * lengths; each test then gets its own SoundsServer, so ids begin at 0 again. Results are read
 * from two sides: the server's answers, and the mixer behind it, whose voice count, pitch and
 * position show what really sounds. Where a sound has to move on or end, the test mixes frames by
 * hand.
 */
#include "framework/SoundsServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "SoundTestEngine.h"

namespace
{
class SoundsServerTest : public SoundEngineSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The lengths matter: the short tone is about 441 frames at 44100 Hz, so a mix of 2000
        // frames runs it out, while the 3 s tone, about 132300 frames, is still far from its end.
        Start([](SoundTestEngine& engine) {
            engine.WriteTone("sound/long.ogg", 3.0f);
            engine.WriteTone("sound/short.ogg", 0.01f);
            engine.WriteTone("sound/other.ogg", 0.5f);
        });
    }
    void SetUp() override
    {
        // The base SetUp stops all channels first; the engine is shared by the suite, so a voice
        // left by the test before would otherwise be counted by Voices().
        SoundEngineSuite::SetUp();
        m_sounds = std::make_unique<SoundsServer>(s_engine->Hge());
    }

    static int Voices() { return SoundTestEngine::Audio()->GetVoiceCount(); }
    // Runs the mixer on past the end of the short sound.
    static void MixAhead(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        SoundTestEngine::Audio()->MixForTest(out.data(), frames);
    }

    std::unique_ptr<SoundsServer> m_sounds;
};
} // namespace

TEST_F(SoundsServerTest, EachPathLoadsOnceAndIdsAreNeverGivenBack)
{
    const int longId = m_sounds->LoadSound("long.ogg", true);
    const int shortId = m_sounds->LoadSound("short.ogg", true);
    EXPECT_EQ(longId, 0);
    EXPECT_EQ(shortId, 1);
    EXPECT_EQ(m_sounds->LoadSound("long.ogg", true), longId);
    // The same name outside the sound folder is another path, found nowhere: silent, but an id.
    const int missing = m_sounds->LoadSound("long.ogg", false);
    EXPECT_EQ(missing, 2);
    // The flag puts "sound/" before the name, so this spells the same path as the first load and
    // finds its id.
    EXPECT_EQ(m_sounds->LoadSound("sound/long.ogg", false), longId);
    m_sounds->PlaySound(missing, false, true, 1.0f);
    EXPECT_FALSE(m_sounds->IsSoundPlaying(missing));
    EXPECT_EQ(Voices(), 0);
    EXPECT_EQ(m_sounds->LoadSound("other.ogg", true), 3);
}

TEST_F(SoundsServerTest, NoSoundIsIgnoredAndBadIdsThrowTheirTexts)
{
    // One sound is loaded, so 0 is the only valid id: 1 is the first past the end, and -2 the
    // first below the "no sound" value -1.
    m_sounds->LoadSound("long.ogg", true);
    m_sounds->PlaySound(-1, true, true, 2.0f);
    m_sounds->StopSound(-1);
    EXPECT_FALSE(m_sounds->IsSoundPlaying(-1));
    EXPECT_EQ(Voices(), 0);

    struct Case
    {
        std::function<void(SoundsServer&, int)> call;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {[](SoundsServer& s, int id) { s.PlaySound(id, false, true, 1.0f); }, 1,
         "SoundsServer::PlaySound(): soundId invalid"},
        {[](SoundsServer& s, int id) { s.PlaySound(id, false, true, 1.0f); }, -2,
         "SoundsServer::PlaySound(): soundId invalid"},
        {[](SoundsServer& s, int id) { s.StopSound(id); }, 1024, "SoundsServer::StopSound(): soundId invalid"},
        {[](SoundsServer& s, int id) { s.IsSoundPlaying(id); }, 1, "SoundsServer::IsSoundPlaying(): soundId invalid"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call(*m_sounds, c.id);
            ADD_FAILURE() << c.text << " not thrown for " << c.id;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST_F(SoundsServerTest, APlayingSoundRestartsOnlyWhenAskedTo)
{
    const int id = m_sounds->LoadSound("long.ogg", true);
    m_sounds->PlaySound(id, true, false, 1.0f);
    EXPECT_TRUE(m_sounds->IsSoundPlaying(id));
    // Without evenIfPlaying the call is dropped while the sound plays, so the count stays at 1;
    // the next call sets it and adds a second voice instead of replacing the first.
    m_sounds->PlaySound(id, true, false, 1.0f);
    EXPECT_EQ(Voices(), 1);
    m_sounds->PlaySound(id, true, true, 1.0f);
    EXPECT_EQ(Voices(), 2);
    // Stopping reaches only the voice remembered last; the first plays on.
    m_sounds->StopSound(id);
    EXPECT_FALSE(m_sounds->IsSoundPlaying(id));
    EXPECT_EQ(Voices(), 1);
}

TEST_F(SoundsServerTest, AnEndedSoundIsForgottenAndStopsNothing)
{
    const int shortId = m_sounds->LoadSound("short.ogg", true);
    const int longId = m_sounds->LoadSound("long.ogg", true);
    m_sounds->PlaySound(shortId, false, true, 1.0f);
    EXPECT_TRUE(m_sounds->IsSoundPlaying(shortId));
    MixAhead(2000);
    // Started after the short sound ended, the long one may be given the channel that became free;
    // StopSound(shortId) must then not act on that old channel, or it would cut off the long
    // sound.
    m_sounds->PlaySound(longId, true, true, 1.0f);
    m_sounds->StopSound(shortId);
    EXPECT_FALSE(m_sounds->IsSoundPlaying(shortId));
    EXPECT_TRUE(m_sounds->IsSoundPlaying(longId));
    // Ended, it plays again even without evenIfPlaying.
    m_sounds->PlaySound(shortId, false, false, 1.0f);
    EXPECT_TRUE(m_sounds->IsSoundPlaying(shortId));
}

TEST_F(SoundsServerTest, PitchIsSetOnlyWhenItDiffersFromNatural)
{
    struct Case
    {
        float pitch;
        float onChannel;
    };
    const Case cases[] = {{1.0f, 1.0f},     {1.0005f, 1.0f},  {0.9995f, 1.0f},
                          {1.002f, 1.002f}, {0.998f, 0.998f}, {2.0f, 2.0f}};
    const int id = m_sounds->LoadSound("long.ogg", true);
    for (const Case& c : cases)
    {
        // evenIfPlaying is true so that each round starts a new voice, and GetChannel gives that
        // one. A pitch 0.0005 away from 1 counts as natural and leaves 1.0 on the channel, while
        // one 0.002 away is applied as given.
        m_sounds->PlaySound(id, true, true, c.pitch);
        EXPECT_FLOAT_EQ(SoundTestEngine::Audio()->Channel_GetPitch(m_sounds->GetChannel(id)), c.onChannel) << c.pitch;
    }
}

TEST_F(SoundsServerTest, SwitchedOffPlaysAndStopsNothingAndStaysSilentWhenOnAgain)
{
    const int loopId = m_sounds->LoadSound("long.ogg", true);
    const int otherId = m_sounds->LoadSound("other.ogg", true);
    m_sounds->PlaySound(loopId, true, true, 1.0f);
    m_sounds->SetSoundsOn(false);
    EXPECT_FALSE(m_sounds->IsSoundPlaying(loopId));
    EXPECT_EQ(Voices(), 0);
    m_sounds->PlaySound(otherId, false, true, 1.0f);
    EXPECT_EQ(Voices(), 0);
    m_sounds->SetSoundsOn(true);
    EXPECT_EQ(Voices(), 0);
    m_sounds->PlaySound(otherId, true, true, 1.0f);
    m_sounds->SetSoundsOn(false);
    m_sounds->SetSoundsOn(false);
    EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundsServerTest, PausingAllHoldsEveryChannelInPlace)
{
    const int id = m_sounds->LoadSound("long.ogg", true);
    m_sounds->PlaySound(id, true, true, 1.0f);
    AudioSystem* audio = SoundTestEngine::Audio();
    const HCHANNEL chn = m_sounds->GetChannel(id);
    m_sounds->PauseAllSounds();
    const float held = audio->Channel_GetPos(chn);
    // With the output held, mixing on moves no voice.
    MixAhead(4410);
    EXPECT_EQ(audio->Channel_GetPos(chn), held);
    m_sounds->ResumeAllSounds();
    // 4410 frames are 0.1 s at 44100 Hz, so after resuming the position must have moved by at
    // least that much; 1e-4 allows for float rounding.
    MixAhead(4410);
    EXPECT_GE(audio->Channel_GetPos(chn), held + 0.1f - 1e-4f);
    EXPECT_TRUE(m_sounds->IsSoundPlaying(id));
}
