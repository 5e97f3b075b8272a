// The voices that sound at once and their mix into interleaved stereo floats.
// Nothing is ever cut between two samples: a stop, a take-over, a pause, a
// jump and a change of volume or pan all glide over a short ramp, and the sum
// goes through a master gain and a limiter, never a clamp.
// Not thread-safe: the audio system holds the device lock around every call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/MixerLimiter.h"
#include "platform/MixerSource.h"
#include "platform/hge.h"

class Mixer
{
public:
    // What a voice plays: each kind has a volume of its own over all its voices.
    enum Group
    {
        GROUP_EFFECT = 0,
        GROUP_STREAM = 1,
        NUM_GROUPS = 2,
    };

    explicit Mixer(int outputRate);

    // Starts a voice of the source; the handle names it until it ends.
    // volume 0..100, pan -100..100, pitch a rate factor.
    HCHANNEL Start(MixerSource* source, Group group, int volume, int pan, float pitch, bool loop);
    // Ends every voice of the source (before the source goes away); what they
    // still had to say fades out from a copy.
    void StopSource(const MixerSource* source);
    void StopAll();
    // Back to a new mixer's state at once, without fades; the old voices' handles stay stale.
    void Reset();

    // Stale and unknown handles are ignored.
    void SetVolume(HCHANNEL chn, int volume);
    void SetPan(HCHANNEL chn, int pan);
    void SetPitch(HCHANNEL chn, float pitch);
    void SetPaused(HCHANNEL chn, bool paused);
    void Stop(HCHANNEL chn);
    // Holds every voice where it is (the output goes quiet) or lets them go on.
    void SetAllPaused(bool paused);
    // The volume (0..100) over every voice of the group, those playing included.
    void SetGroupVolume(Group group, int volume);

    // True while the voice sounds and is not paused on its own.
    bool IsPlaying(HCHANNEL chn) const;
    // 0 for a stale handle.
    int GetVolume(HCHANNEL chn) const;
    float GetPitch(HCHANNEL chn) const;
    // Voices that have not ended, paused ones included.
    int GetVoiceCount() const;
    // In seconds of the source; 0 for a stale handle.
    float GetLength(HCHANNEL chn) const;
    float GetPos(HCHANNEL chn) const;
    void SetPos(HCHANNEL chn, float seconds);

    // Writes the next frames of all voices at the output rate.
    void Mix(float* out, int frames);

    static constexpr int MAX_VOICES = 128;
    // How long every cut and change takes.
    static constexpr double RAMP_SECONDS = 0.008;

private:
    // Source frames one run of a voice reads at the most.
    static constexpr int SCRATCH_FRAMES = 4096;

    // Left and right gain, gliding to their targets in even steps.
    struct Gain
    {
        float left = 0.0f, right = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
        float stepLeft = 0.0f, stepRight = 0.0f;
        int framesLeft = 0;

        void GlideTo(float toLeft, float toRight, int frames);
        void JumpTo(float toLeft, float toRight);
        void Advance();
        bool IsSilent() const { return framesLeft == 0 && left == 0.0f && right == 0.0f; }
    };

    struct Voice
    {
        MixerSource* source = nullptr; // null when the slot is free
        Group group = GROUP_EFFECT;
        MixerSource* reading = nullptr; // what it reads at its step: the source or a copy of it
        uint32_t generation = 0;        // bumped on every start, so old handles go stale
        uint64_t startOrder = 0;        // the oldest voice is the one to give up
        // Where the next output frame lies in the source: a frame that runs on
        // past the end while looping, and a fraction towards the next one.
        int64_t whole = 0;
        uint32_t fraction = 0;
        uint64_t step = 0; // source frames per output frame, in the fraction's units
        int64_t next = 0;  // the next source frame to read
        // The four source frames before next, oldest first, left and right.
        std::array<float, 8> history{};
        Gain gain;
        int volume = 100;
        int pan = 0;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool sounded = false; // nothing needs fading out before the first mix
    };

    Voice* Find(HCHANNEL chn);
    const Voice* Find(HCHANNEL chn) const;
    int CountVoices(const MixerSource* source, int* oldest) const;
    int FreeSlot() const;
    int OldestSlot() const;
    static HCHANNEL MakeHandle(int slot, uint32_t generation);

    // Source frames per output frame.
    double StepOf(const Voice& voice) const;
    void SetStep(Voice& voice);
    // Sets the gain the voice glides to from its volume, pan and pause.
    void Retarget(Voice& voice);
    // Reads the voice on from this source frame, with an empty history.
    void Restart(Voice& voice, int64_t frame);
    // True once the voice has been heard and until its gain is down to nothing.
    static bool IsAudible(const Voice& voice);
    // Mixes the next ramp of a copy of the voice, fading out, into the tails.
    void FadeOut(Voice voice);
    // Ends the voice, fading out what it would have played next.
    void Cut(Voice& voice);

    // Adds the voice's next frames to the output; false when it has ended.
    bool MixVoice(Voice& voice, float* out, int frames);
    // How many of the frames the voice plays before it ends (then ends is set)
    // or falls silent in a pause, and the scratch can hold.
    int FramesToMix(const Voice& voice, int frames, bool& ends) const;
    // Puts the history and the source frames the next frames blend from into
    // the scratch; false when the source broke off.
    bool Gather(Voice& voice, int frames);
    // Reads source frames on from next; silence past the end, false where the source has no more.
    bool Read(Voice& voice, float* to, int64_t count);
    // Blends the gathered frames into the output.
    void Render(Voice& voice, int64_t scratchFirst, float* out, int frames);
    // Adds the faded copies of cut voices that fall into these frames.
    void AddTails(float* out, int frames);

    int m_outputRate;
    int m_rampFrames;
    std::array<Voice, MAX_VOICES> m_voices;
    int m_nextSlot = 0; // slots are handed out in turn, so a freed one waits before reuse
    uint64_t m_startCount = 0;
    bool m_allPaused = false;
    std::array<int, NUM_GROUPS> m_groupVolumes{100, 100};
    // Ring of the next ramp's worth of output frames that cut voices fade out in.
    std::vector<float> m_tails;
    int m_tailStart = 0;
    std::vector<float> m_fadeScratch; // a cut voice's fade before it goes into the tails
    std::vector<float> m_scratch;     // the source frames of one run of a voice, history first
    MixerLimiter m_limiter;
};
