/*
 * Drives an AudioSystem by hand, pulling frames from its mixer and checking the samples, channel
 * states and positions that come out. Except in the last test no device is opened here, so time
 * moves only when a test mixes and frame counts can be exact. Many tests record a reference block
 * first and compare later blocks with it sample by sample. The output lags behind the voices and
 * cuts fade over a ramp, so a test drains the mixer between sounds, or the tail of one would add
 * to the next.
 */
#include "platform/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/EngineTesting.h"
#include "platform/Mixer.h"
#include "platform/MixerLimiter.h"
#include "platform/MixerSource.h"
#include "tests/support/AudioTestOgg.h"
#include "tests/support/TempFolder.h"

namespace
{
constexpr int RATE = 44100;
// The output carries this gain, so expected peaks and steps are a tone's own amplitude times it.
constexpr float MASTER = MixerLimiter::MASTER_GAIN;
// The output runs this far behind the voices, and every cut takes a ramp.
const int LATENCY = static_cast<int>(std::lround(MixerLimiter::LOOKAHEAD_SECONDS * RATE));
const int RAMP = static_cast<int>(std::lround(Mixer::RAMP_SECONDS * RATE));

class AudioSystemTest : public ::testing::Test
{
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot leave a function that returns a value.
    // After a failed load the test goes on with handle 0.
    HEFFECT LoadEffect(const std::vector<unsigned char>& ogg)
    {
        const HEFFECT eff = m_audio.Effect_Load(ogg.data(), ogg.size());
        EXPECT_NE(eff, 0u);
        return eff;
    }

    // Moves the mixer on by this many frames and returns them interleaved: frame i has its left
    // sample at 2 * i and its right at 2 * i + 1.
    std::vector<float> Mix(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        m_audio.MixForTest(out.data(), frames);
        return out;
    }

    // Mixes a frame at a time until the channel ends; gives up after the limit.
    int FramesUntilEnd(HCHANNEL chn, int limit)
    {
        int frames = 0;
        while (m_audio.Channel_IsPlaying(chn) && frames < limit)
        {
            // One frame at a time makes the count exact, where a larger block would round it up to
            // the block size.
            Mix(1);
            ++frames;
        }
        return frames;
    }

    // Stops everything and mixes until the last fade has left the output.
    void Drain()
    {
        m_audio.Channel_StopAll();
        // The fade takes RAMP frames at the voices, and its last frame leaves the output LATENCY
        // frames later.
        Mix(RAMP + LATENCY);
    }

    // The largest jump between neighbouring frames of the same side. It looks two samples back
    // because the sides are interleaved, so a difference between left and right does not count as
    // a step.
    static float MaxStep(const std::vector<float>& v)
    {
        float m = 0.0f;
        for (size_t i = 2; i < v.size(); ++i)
            m = std::max(m, std::abs(v[i] - v[i - 2]));
        return m;
    }

    static float MaxAbs(const std::vector<float>& v)
    {
        float m = 0.0f;
        for (float x : v)
            m = std::max(m, std::abs(x));
        return m;
    }

    // gtest builds a new fixture for each test, so volumes, voices and handles never carry over
    // from one test to another.
    AudioSystem m_audio;
};

TEST_F(AudioSystemTest, DecodesWholeEffectsAndRefusesOtherData)
{
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(3000, 22050);
    std::unique_ptr<EffectSource> effect = EffectSource::Decode(ogg.data(), ogg.size());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLength(), 3000);
    EXPECT_EQ(effect->GetRate(), 22050);

    const std::vector<unsigned char> garbage(500, 'x');
    EXPECT_EQ(m_audio.Effect_Load(garbage.data(), garbage.size()), 0u);
    EXPECT_EQ(m_audio.Effect_Load(ogg.data(), 0), 0u);
    EXPECT_EQ(m_audio.Effect_Load(nullptr, 10), 0u);
    EXPECT_EQ(m_audio.Stream_LoadMemory(garbage.data(), garbage.size()), 0u);
    EXPECT_EQ(m_audio.Stream_LoadFile("no/such/file.ogg"), 0u);
}

TEST_F(AudioSystemTest, DamagedOggIsRefusedAsDamagedOrPlaysWhatIsWhole)
{
    // Ten seconds of tone fill a dozen pages.
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(441000, RATE, 1, 4000);
    std::vector<unsigned char> headerFlipped = ogg;
    // Byte 30 lies in the first page, which holds the identification header, so that page no
    // longer matches its checksum.
    headerFlipped[30] ^= 0x40;
    const std::vector<unsigned char> headersOnly = AudioTestOgg::Truncated(ogg, 2);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        bool loads;
        bool damaged;
    };
    // The damaged flag goes only with a refusal: data that loads in part reports false. A broken
    // header is refused without the flag, as it is not recognised as damaged sound.
    const Case cases[] = {
        {"byte flipped in an audio page", AudioTestOgg::FlipAudioByte(ogg), false, true},
        {"byte flipped in the last page", AudioTestOgg::FlipAudioByte(ogg, 11), true, false},
        {"byte flipped in the header", headerFlipped, false, false},
        {"headers but no audio", headersOnly, false, true},
        {"cut inside a page", AudioTestOgg::Truncated(ogg, 5, 50), true, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so the call has to write the flag in every
        // case, also when it is false.
        bool damaged = !c.damaged;
        const HEFFECT eff = m_audio.Effect_Load(c.bytes.data(), c.bytes.size(), &damaged);
        EXPECT_EQ(eff != 0, c.loads) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        // A stream only reads the headers at first, and passes a lost page over while it plays.
        const HSTREAM stream = m_audio.Stream_LoadMemory(c.bytes.data(), c.bytes.size());
        const HCHANNEL chn = m_audio.Stream_Play(stream, false, 100);
        // The limit is the length of the whole tone, so even a stream that passes over lost pages
        // must have ended by then.
        FramesUntilEnd(chn, 441000);
        EXPECT_FALSE(m_audio.Channel_IsPlaying(chn)) << c.what;
    }
}

TEST_F(AudioSystemTest, MonoSoundsOnBothSides)
{
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(4410));
    m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    const std::vector<float> out = Mix(1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
    // Two silent sides would be equal as well, so this makes sure that the tone is really heard.
    EXPECT_GT(MaxAbs(out), 0.4f * MASTER);
}

TEST_F(AudioSystemTest, PitchAndSourceRateSetHowLongASoundLasts)
{
    struct Case
    {
        int rate;
        int frames;
        float pitch;
        int mixedFrames;
    };
    // The length is frames * 44100 / rate / pitch, rounded up: 4411 frames at pitch 2 give 2205.5
    // and so 2206, and 2205 frames at 22050 Hz give 4410.
    const Case cases[] = {
        {44100, 4410, 1.0f, 4410}, {44100, 4410, 2.0f, 2205}, {44100, 4411, 2.0f, 2206},
        {44100, 4410, 0.5f, 8820}, {22050, 2205, 1.0f, 4410}, {22050, 2205, 2.0f, 2205},
    };
    for (const Case& c : cases)
    {
        const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(c.frames, c.rate));
        const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, c.pitch, false);
        EXPECT_EQ(FramesUntilEnd(chn, 100000), c.mixedFrames) << c.rate << " Hz, pitch " << c.pitch;
    }
}

TEST_F(AudioSystemTest, PitchSetWhilePlayingChangesTheRate)
{
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(4410));
    const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    Mix(1000);
    m_audio.Channel_SetPitch(chn, 2.0f);
    // 1000 of the 4410 source frames are used up, and the other 3410 at double speed last 1705.
    // The output's delay does not count, as a voice ends when its source does.
    EXPECT_EQ(FramesUntilEnd(chn, 100000), 1705);
}

TEST_F(AudioSystemTest, VolumeAndPanScaleEachSide)
{
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(4410, RATE, 2));
    m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    // Full volume in the centre gives both sides a gain of 1, so each case below is a plain
    // multiple of this block.
    const std::vector<float> reference = Mix(2000);
    Drain();

    struct Case
    {
        int volume;
        int pan;
        bool setWhilePlaying;
        float left;
        float right;
    };
    // Panning lowers only the side it moves away from. Volume 80 with pan 50 keeps 0.8 on the
    // right and leaves 0.8 * 0.5 = 0.4 on the left; pan -25 leaves 0.8 * 0.75 = 0.6 on the right.
    const Case cases[] = {
        {50, 0, false, 0.5f, 0.5f},     {100, -100, false, 1.0f, 0.0f}, {100, 100, false, 0.0f, 1.0f},
        {80, 50, false, 0.4f, 0.8f},    {80, -25, true, 0.8f, 0.6f},    {0, 0, true, 0.0f, 0.0f},
        {250, -300, false, 1.0f, 0.0f}, // out of range: clamped
    };
    for (const Case& c : cases)
    {
        HCHANNEL chn;
        if (c.setWhilePlaying)
        {
            chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
            // Nothing of the voice has been mixed yet, so the new gains must hold from its first
            // frame, without a ramp down from 100.
            m_audio.Channel_SetVolume(chn, c.volume);
            m_audio.Channel_SetPanning(chn, c.pan);
        }
        else
            chn = m_audio.Effect_PlayEx(eff, c.volume, c.pan, 1.0f, false);
        const std::vector<float> out = Mix(2000);
        for (int i = 0; i < 2000; ++i)
        {
            ASSERT_NEAR(out[2 * i], reference[2 * i] * c.left, 1e-6f) << c.volume << "/" << c.pan << " frame " << i;
            ASSERT_NEAR(out[2 * i + 1], reference[2 * i + 1] * c.right, 1e-6f)
                << c.volume << "/" << c.pan << " frame " << i;
        }
        Drain();
    }
}

TEST_F(AudioSystemTest, EffectsAndStreamsVolumesScaleOnlyTheirOwnVoices)
{
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(4410, RATE, 2);
    const HEFFECT eff = LoadEffect(ogg);
    const HSTREAM stream = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    const std::vector<float> reference = Mix(2000);
    Drain();

    struct Case
    {
        int effects;
        int streams;
        bool playStream;
        float gain;
    };
    // Each volume is tried on both kinds of voice: effects at 50 halve an effect but leave a
    // stream at full gain. The pair 150 and -10 counts as 100 and 0, so the stream is silent.
    const Case cases[] = {
        {50, 100, false, 0.5f}, {50, 100, true, 1.0f},  {100, 25, true, 0.25f},
        {100, 25, false, 1.0f}, {150, -10, true, 0.0f}, // out of range: clamped
    };
    for (const Case& c : cases)
    {
        m_audio.SetEffectsVolume(c.effects);
        m_audio.SetStreamsVolume(c.streams);
        if (c.playStream)
            m_audio.Stream_Play(stream, false, 100);
        else
            m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
        const std::vector<float> out = Mix(2000);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], reference[i] * c.gain, 1e-6f) << c.effects << "/" << c.streams << " sample " << i;
        Drain();
    }

    // A voice already playing follows a change over one ramp.
    m_audio.SetEffectsVolume(100);
    m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    Mix(500);
    m_audio.SetEffectsVolume(0);
    Mix(RAMP + LATENCY);
    EXPECT_EQ(MaxAbs(Mix(500)), 0.0f);
}

TEST_F(AudioSystemTest, VoicesOfOneEffectAddUpUnderTheCeilingAndAFifthTakesOverTheOldest)
{
    // The four voices start together and stay in phase, so their peaks meet and the sum reaches
    // 3.6 before the limiter.
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(44100, RATE, 1, 100, 0.9f));
    std::vector<HCHANNEL> channels;
    for (int i = 0; i < 4; ++i)
        channels.push_back(m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false));
    EXPECT_EQ(m_audio.GetVoiceCount(), 4);
    // Four times 0.9 is turned down to the ceiling, not clipped.
    const std::vector<float> out = Mix(4000);
    EXPECT_LE(MaxAbs(out), MixerLimiter::CEILING);
    // The lower bound catches a limiter that turns the sound down further than the ceiling asks
    // for.
    EXPECT_GT(MaxAbs(out), MixerLimiter::CEILING * 0.95f);
    // The steepest step of the sum before limiting: 3.6 * 2 pi * 100 / 44100, about 0.051, times
    // the master gain. Changes of the limiter's gain must not add sharper edges than the tone has
    // itself.
    EXPECT_LT(MaxStep(out), 0.9f * 4 * MASTER * 6.2831853f * 100 / 44100);

    const HCHANNEL fifth = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    EXPECT_EQ(m_audio.GetVoiceCount(), 4);
    // The handle of the voice taken over goes stale at once, and the voice count does not go above
    // four.
    EXPECT_FALSE(m_audio.Channel_IsPlaying(channels[0]));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(m_audio.Channel_IsPlaying(channels[i]));
    EXPECT_TRUE(m_audio.Channel_IsPlaying(fifth));
}

TEST_F(AudioSystemTest, APeakTurnsTheOutputDownOnlyForAMoment)
{
    const HEFFECT quiet = LoadEffect(AudioTestOgg::SineOgg(44100, RATE, 1, 441, 0.4f));
    // 2205 frames are a twentieth of a second. Three of these voices and the quiet tone can add up
    // to 3 * 0.9 + 0.4 = 3.1, far more than the quiet tone alone.
    const HEFFECT loud = LoadEffect(AudioTestOgg::SineOgg(2205, RATE, 1, 22, 0.9f));
    m_audio.Effect_PlayEx(quiet, 100, 0, 1.0f, false);
    const float alone = MaxAbs(Mix(4410));
    Drain();
    m_audio.Effect_PlayEx(quiet, 100, 0, 1.0f, false);
    for (int i = 0; i < 3; ++i)
        m_audio.Effect_PlayEx(loud, 100, 0, 1.0f, false);
    EXPECT_LE(MaxAbs(Mix(4410)), MixerLimiter::CEILING);
    // Half a second after the burst the quiet tone is back at its own level.
    Mix(22050 - 4410);
    EXPECT_NEAR(MaxAbs(Mix(4410)), alone, alone * 0.01f);
}

TEST_F(AudioSystemTest, LoopingEffectWrapsSeamlessly)
{
    // 441 frames hold 10 whole periods, so the loop joins end to start.
    const int frames = 441;
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(frames));
    const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
    const std::vector<float> out = Mix(frames * 4);
    EXPECT_TRUE(m_audio.Channel_IsPlaying(chn));
    // Starts at LATENCY because the frames before it are the silence of the output's delay, which
    // has no match one loop later.
    for (int i = LATENCY; i < frames * 3; ++i)
        ASSERT_EQ(out[2 * i], out[2 * (i + frames)]) << i;
    // Resampled across the loop point, no step is bigger than the tone's own.
    m_audio.Channel_SetPitch(chn, 1.5f);
    // At pitch 1.5 these frames use up four and a half loops of the source, so the block crosses
    // the loop point several times.
    const std::vector<float> fast = Mix(frames * 3);
    // The tone's steepest step is 0.5 * 2 pi * 10 / 441, about 0.071. Times 1.5 for the pitch and
    // 1.2 for margin it gives about 0.128, times the master gain.
    const float maxStep = 0.5f * MASTER * 6.2831853f * 10 / frames * 1.5f * 1.2f;
    for (int i = 1; i < frames * 3; ++i)
        ASSERT_LT(std::abs(fast[2 * i] - fast[2 * (i - 1)]), maxStep) << i;
}

TEST_F(AudioSystemTest, EveryCutGlidesOverARamp)
{
    // A slow loud tone, cut a quarter of the way through its first period,
    // where it stands at its top: a hard cut would step by its whole height.
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(44100, RATE, 1, 1, 0.8f);
    const HSTREAM stream = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    struct Case
    {
        const char* name;
        bool fromStream;
        std::function<void(HCHANNEL, HEFFECT)> cut;
        bool silentAfter;
    };
    // silentAfter marks the cuts that leave nothing playing. The others go on with the same voice
    // or with new ones, so only their steps are checked.
    const Case cases[] = {
        {"stop", false, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_Stop(chn); }, true},
        {"stop all", false, [&](HCHANNEL, HEFFECT) { m_audio.Channel_StopAll(); }, true},
        {"pause", false, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_Pause(chn); }, true},
        {"pause all", false, [&](HCHANNEL, HEFFECT) { m_audio.Channel_PauseAll(); }, true},
        {"volume to 0", false, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_SetVolume(chn, 0); }, true},
        {"pan to one side", false, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_SetPanning(chn, 100); }, false},
        {"jump to the bottom", false, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_SetPos(chn, 0.75f); }, false},
        {"taken over", false,
         [&](HCHANNEL, HEFFECT eff) {
             // The new voices first fill the free places, and the last of them takes the place of
             // the oldest, which is the one this case started.
             for (int i = 0; i < EffectSource::MAX_VOICES; ++i)
                 m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
         },
         false},
        {"effect freed", false, [&](HCHANNEL, HEFFECT eff) { m_audio.Effect_Free(eff); }, true},
        {"stream played again", true, [&](HCHANNEL, HEFFECT) { m_audio.Stream_Play(stream, false, 100); }, false},
        {"stream stopped", true, [&](HCHANNEL chn, HEFFECT) { m_audio.Channel_Stop(chn); }, true},
    };
    // A jump fades out and in at once, so two ramps may add up.
    const float rampStep = 2.0f * 0.8f * MASTER / RAMP;
    // The tone's own steepest step is added to the allowance, because the voice keeps moving
    // through its wave while it fades.
    const float toneStep = 0.8f * MASTER * 6.2831853f / RATE;
    for (const Case& c : cases)
    {
        const HEFFECT eff = LoadEffect(ogg);
        const HCHANNEL chn =
            c.fromStream ? m_audio.Stream_Play(stream, false, 100) : m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
        std::vector<float> out = Mix(RATE / 4);
        c.cut(chn, eff);
        const std::vector<float> after = Mix(RAMP + LATENCY + 100);
        // Joined to the block before it, so that the step from the last frame before the cut to
        // the first one after it is measured too.
        out.insert(out.end(), after.begin(), after.end());
        EXPECT_LT(MaxStep(out), rampStep * 1.05f + toneStep) << c.name;
        if (c.silentAfter)
        {
            EXPECT_EQ(MaxAbs(Mix(100)), 0.0f) << c.name;
        }
        // Ends the pause of the two pause cases, so that it does not reach into the next one.
        m_audio.Channel_ResumeAll();
        m_audio.Effect_Free(eff);
        Drain();
    }
}

TEST_F(AudioSystemTest, FastPitchesLoseWhatTheOutputCannotHold)
{
    // A tone played faster than the output can hold would fold back as a
    // false tone; one within reach keeps its level.
    struct Case
    {
        int periods; // in 44100 frames: its frequency at pitch 1
        float pitch;
        float minDb;
        float maxDb;
    };
    // The first three stay below 22050 Hz, half the output rate, and must keep their level. The
    // others end up above it: 15000 Hz at pitch 2 is 30000 Hz, which would fold back to 44100 -
    // 30000 = 14100 Hz, so hardly anything may be left.
    const Case cases[] = {
        {4000, 2.0f, -1.0f, 0.2f},     {8000, 1.5f, -1.5f, 0.2f},     {2000, 1.0594631f, -0.2f, 0.2f},
        {15000, 2.0f, -200.f, -18.0f}, {13000, 2.0f, -200.f, -12.0f}, {19000, 1.2599f, -200.f, -12.0f},
    };
    // Leaves out the first RAMP + LATENCY frames, so that neither the silence of the delay nor a
    // glide at the start weighs on the level.
    auto rms = [](const std::vector<float>& v) {
        double sum = 0.0;
        for (size_t i = 2 * (RAMP + LATENCY); i < v.size(); ++i)
            sum += double(v[i]) * v[i];
        return std::sqrt(sum / double(v.size() - 2 * (RAMP + LATENCY)));
    };
    for (const Case& c : cases)
    {
        const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(44100, RATE, 1, c.periods, 0.5f));
        m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
        const double natural = rms(Mix(8000));
        Drain();
        const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
        m_audio.Channel_SetPitch(chn, c.pitch);
        // The level against the same tone at pitch 1, so the master gain cancels out: 0 dB is
        // unchanged and about -6 dB is half the amplitude.
        const double db = 20.0 * std::log10(rms(Mix(8000)) / natural);
        EXPECT_GE(db, c.minDb) << c.periods << " Hz at pitch " << c.pitch;
        EXPECT_LE(db, c.maxDb) << c.periods << " Hz at pitch " << c.pitch;
        Drain();
        m_audio.Effect_Free(eff);
    }
}

TEST_F(AudioSystemTest, StreamsDecodeInPiecesExactlyAsTheWholeEffect)
{
    // Longer than several pieces, with a loop point between two of them.
    const int frames = StreamSource::PIECE_FRAMES * 2 + 1234;
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(frames, RATE, 2, 30);
    const TempFolder folder("audio-test");
    const std::string path = folder.Write("stream.ogg", std::string(ogg.begin(), ogg.end()));

    const HEFFECT eff = LoadEffect(ogg);
    m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
    // Two full rounds and 100 frames more, so the comparison passes the loop point twice.
    const std::vector<float> reference = Mix(frames * 2 + 100);
    Drain();

    const HSTREAM fromMemory = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    const HSTREAM fromFile = m_audio.Stream_LoadFile(path);
    for (HSTREAM stream : {fromMemory, fromFile})
    {
        ASSERT_NE(stream, 0u);
        const HCHANNEL looping = m_audio.Stream_Play(stream, true, 100);
        EXPECT_FLOAT_EQ(m_audio.Channel_GetLength(looping), static_cast<float>(frames) / RATE);
        std::vector<float> out;
        // Odd block sizes in turn, so pieces and device buffers never line up.
        const int blocks[] = {1, 999, 4097, 3001};
        for (int n = 0; out.size() < reference.size(); ++n)
        {
            // The vectors count samples and Mix counts frames, hence the half. The last block is
            // cut to this, so that both vectors end at the same length.
            const int left = static_cast<int>(reference.size() - out.size()) / 2;
            const std::vector<float> part = Mix(std::min(blocks[n % 4], left));
            out.insert(out.end(), part.begin(), part.end());
        }
        for (size_t i = 0; i < reference.size(); ++i)
            ASSERT_NEAR(out[i], reference[i], 1e-6f) << "stream " << stream << " sample " << i;
        EXPECT_TRUE(m_audio.Channel_IsPlaying(looping));
        Drain();

        const HCHANNEL once = m_audio.Stream_Play(stream, false, 100);
        // Played once, the stream must last exactly its own frames: an end noticed only at the
        // next piece would give a larger count.
        EXPECT_EQ(FramesUntilEnd(once, frames * 2), frames);
        Drain();
    }
}

TEST_F(AudioSystemTest, PlayingAStreamAgainRestartsItsOneVoice)
{
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(20000);
    const HSTREAM stream = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    const HCHANNEL first = m_audio.Stream_Play(stream, true, 100);
    Mix(5000);
    const HCHANNEL second = m_audio.Stream_Play(stream, true, 40);
    // The voice is the stream's only one, but each play gives it a new handle, so a caller holding
    // the old one cannot change the new sound.
    EXPECT_NE(first, second);
    EXPECT_FALSE(m_audio.Channel_IsPlaying(first));
    EXPECT_EQ(m_audio.GetVoiceCount(), 1);
    EXPECT_EQ(m_audio.Channel_GetVolume(second), 40);
    EXPECT_FLOAT_EQ(m_audio.Channel_GetPos(second), 0.0f);
}

TEST_F(AudioSystemTest, StaleHandlesAreIgnoredAndNeverComeBack)
{
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(100));
    std::set<HCHANNEL> seen;
    HCHANNEL previous = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
        // 0 and 1 never stand for a playing voice; the next test passes both as handles that play
        // nothing.
        ASSERT_GT(chn, 1u);
        // insert reports false for a value already in the set, so a handle that comes round again
        // within the 1000 plays fails here.
        ASSERT_TRUE(seen.insert(chn).second) << "handle " << chn << " given twice";
        if (previous != 0)
        {
            // The ended voice's handle touches nothing that plays now.
            m_audio.Channel_SetVolume(previous, 7);
            m_audio.Channel_Pause(previous);
            m_audio.Channel_Stop(previous);
            EXPECT_FALSE(m_audio.Channel_IsPlaying(previous));
            ASSERT_TRUE(m_audio.Channel_IsPlaying(chn));
            ASSERT_EQ(m_audio.Channel_GetVolume(chn), 100);
        }
        // The sound has to run out on its own, so that its handle is stale when the next round
        // uses it.
        EXPECT_EQ(FramesUntilEnd(chn, 1000), 100);
        previous = chn;
    }
}

TEST_F(AudioSystemTest, NoneAndSilentHandlesAreHarmlessEverywhere)
{
    // 12345 was never given out by this audio system, so it must be ignored just as 0 and 1 are.
    for (uintptr_t handle : {uintptr_t(0), uintptr_t(1), uintptr_t(12345)})
    {
        EXPECT_EQ(m_audio.Effect_PlayEx(handle, 100, 0, 1.0f, true), 0u);
        EXPECT_EQ(m_audio.Stream_Play(handle, true, 100), 0u);
        m_audio.Channel_SetPanning(handle, 10);
        m_audio.Channel_SetVolume(handle, 10);
        m_audio.Channel_SetPitch(handle, 2.0f);
        m_audio.Channel_Pause(handle);
        m_audio.Channel_Resume(handle);
        m_audio.Channel_SetPos(handle, 1.0f);
        m_audio.Channel_Stop(handle);
        EXPECT_FALSE(m_audio.Channel_IsPlaying(handle));
        EXPECT_EQ(m_audio.Channel_GetLength(handle), 0.0f);
        EXPECT_EQ(m_audio.Channel_GetPos(handle), 0.0f);
        m_audio.Effect_Free(handle);
        m_audio.Stream_Free(handle);
    }
    EXPECT_EQ(MaxAbs(Mix(100)), 0.0f);
}

TEST_F(AudioSystemTest, FreeingASoundStopsItsVoices)
{
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(20000);
    const HEFFECT eff = LoadEffect(ogg);
    const HSTREAM stream = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    // Both voices loop, so they cannot have ended by themselves when the checks below find them
    // stopped.
    const HCHANNEL a = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
    const HCHANNEL b = m_audio.Stream_Play(stream, true, 100);
    m_audio.Effect_Free(eff);
    m_audio.Stream_Free(stream);
    EXPECT_FALSE(m_audio.Channel_IsPlaying(a));
    EXPECT_FALSE(m_audio.Channel_IsPlaying(b));
    EXPECT_EQ(m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false), 0u);
    // No frame was mixed before the sounds were freed, so there is nothing to fade and the output
    // is silent from the first frame.
    EXPECT_EQ(MaxAbs(Mix(100)), 0.0f);
}

TEST_F(AudioSystemTest, PausedChannelsFallSilentAndHoldTheirPlaceUntilResumed)
{
    const HEFFECT eff = LoadEffect(AudioTestOgg::SineOgg(20000));
    struct Case
    {
        const char* name;
        bool all;
    };
    for (const Case c : {Case{"one channel", false}, Case{"every channel", true}})
    {
        const HCHANNEL chn = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
        Mix(1000);
        if (c.all)
            m_audio.Channel_PauseAll();
        else
            m_audio.Channel_Pause(chn);
        // The two pauses report differently: a channel paused by its handle no longer counts as
        // playing, while one held by PauseAll still does.
        EXPECT_EQ(m_audio.Channel_IsPlaying(chn), c.all) << c.name;
        // It fades out over one ramp, then holds.
        Mix(RAMP + LATENCY);
        const float heldAt = m_audio.Channel_GetPos(chn);
        // The voice goes on through its source while it fades, so it stops at 1000 + RAMP frames.
        // LATENCY delays only the output and does not move the position.
        EXPECT_NEAR(heldAt, (1000.0f + RAMP) / RATE, 1e-6f) << c.name;
        EXPECT_EQ(MaxAbs(Mix(5000)), 0.0f) << c.name;
        EXPECT_EQ(m_audio.Channel_GetPos(chn), heldAt) << c.name;
        if (c.all)
            m_audio.Channel_ResumeAll();
        else
            m_audio.Channel_Resume(chn);
        EXPECT_GT(MaxAbs(Mix(2000)), 0.4f * MASTER) << c.name;
        // The place moves on from where it was held, so the 5000 frames mixed during the pause
        // have cost the sound nothing.
        EXPECT_NEAR(m_audio.Channel_GetPos(chn), heldAt + 2000.0f / RATE, 1e-6f) << c.name;
        Drain();
    }
}

TEST_F(AudioSystemTest, SeekingMovesEffectsAndStreams)
{
    const int frames = StreamSource::PIECE_FRAMES * 3;
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(frames, RATE, 1, 37);
    const HEFFECT eff = LoadEffect(ogg);
    const HCHANNEL fromStart = m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
    // The whole sound from its start, so that the block heard after a jump can be compared with
    // the same place in it.
    const std::vector<float> reference = Mix(frames);
    EXPECT_FALSE(m_audio.Channel_IsPlaying(fromStart));
    Drain();

    const HSTREAM stream = m_audio.Stream_LoadMemory(ogg.data(), ogg.size());
    const int seekFrame = 8820;
    for (bool isStream : {false, true})
    {
        const HCHANNEL chn =
            isStream ? m_audio.Stream_Play(stream, false, 100) : m_audio.Effect_PlayEx(eff, 100, 0, 1.0f, false);
        Mix(100);
        m_audio.Channel_SetPos(chn, static_cast<float>(seekFrame) / RATE);
        // The position is the new one as soon as it is set, before another frame is mixed.
        EXPECT_NEAR(m_audio.Channel_GetPos(chn), static_cast<float>(seekFrame) / RATE, 1e-6f);
        // Once the jump's fades are through, the sound is the one from that place on.
        const std::vector<float> out = Mix(2000);
        // Frame i after the jump matches frame seekFrame + i of the reference. Both blocks went
        // through the same output delay, so LATENCY cancels out of the index and is only waited
        // for.
        for (int i = RAMP + LATENCY; i < 2000; ++i)
            ASSERT_NEAR(out[2 * i], reference[2 * (seekFrame + i)], 1e-6f) << "channel " << chn << " frame " << i;
        Drain();
    }
}

TEST(AudioSystemEngine, TheEnginesVolumeStatesReachItsMixer)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    AudioSystem* audio = &EngineTesting::Audio();
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(4410, RATE, 2);
    const HEFFECT eff = audio->Effect_Load(ogg.data(), ogg.size());
    std::vector<float> reference(4000), out(4000);
    audio->Effect_PlayEx(eff, 100, 0, 1.0f, false);
    // Taken before the volume states change, so the block mixed at 40 below must be 0.4 times this
    // one.
    audio->MixForTest(reference.data(), 2000);
    audio->Channel_StopAll();

    hge->System_SetState(HGE_FXVOLUME, 40);
    hge->System_SetState(HGE_STREAMVOLUME, 130);
    // The state reads back as it was clamped, so the 130 given for streams returns as 100.
    EXPECT_EQ(hge->System_GetState(HGE_FXVOLUME), 40);
    EXPECT_EQ(hge->System_GetState(HGE_STREAMVOLUME), 100);
    audio->MixForTest(out.data(), 2000); // the stopped voice fades out
    audio->Effect_PlayEx(eff, 100, 0, 1.0f, false);
    audio->MixForTest(out.data(), 2000);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], reference[i] * 0.4f, 1e-6f) << "sample " << i;
    hge->Release();
}

TEST(AudioSystemDevice, OpensTheDummyDeviceAndClosesSilent)
{
    // SDL reads this when its audio starts, so it has to be set before Open. The 0 keeps a driver
    // already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioSystem audio;
    EXPECT_TRUE(audio.IsSilent());
    ASSERT_TRUE(audio.Open());
    EXPECT_FALSE(audio.IsSilent());
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(20000);
    const HEFFECT eff = audio.Effect_Load(ogg.data(), ogg.size());
    // Looped because the device may draw frames in its own time, and 20000 frames would run out in
    // under half a second.
    const HCHANNEL chn = audio.Effect_PlayEx(eff, 100, 0, 1.0f, true);
    EXPECT_TRUE(audio.Channel_IsPlaying(chn));
    audio.Close();
    EXPECT_TRUE(audio.IsSilent());
    // Closing takes away the device but not the voices: the channel is still playing, though
    // nothing can be heard.
    EXPECT_TRUE(audio.Channel_IsPlaying(chn));
}
} // namespace
