/*
 * Mixes a fixed set of voices into interleaved stereo floats at the output rate. Start puts a
 * source into a slot and returns a handle; the setters find the voice by handle and move its gain
 * or its step. Mix adds the fading remains of cut voices, then each voice, then runs the limiter
 * over the sum. For each block of a voice, FramesToMix picks the size, Gather collects the source
 * frames and Render resamples them. The scratch buffers are shared by all voices and nothing here
 * locks, so calls must not overlap.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int SLOT_BITS = 8;
// Positions and steps are fixed point with 32 fraction bits, so they add up without drift. A 22050
// Hz source on a 44100 Hz output at pitch 1 has a step of half of ONE.
constexpr int FRACTION_BITS = 32;
constexpr uint64_t ONE = uint64_t(1) << FRACTION_BITS;
// Frames carried from block to block. A block reads two frames past its last position, and the
// next block may start at that same position and need the frame before it: four in all.
constexpr int HISTORY = 4;
// A slot number too big for its bits would spill into the generation.
static_assert(Mixer::MAX_VOICES <= (1 << SLOT_BITS));

// Keeps a step usable: NaN plays at the natural rate, and the rate stays within reason.
float SanePitch(float pitch)
{
    // Only NaN differs from itself. It must go before the clamp, which would let it through. The
    // lower bound also keeps the step away from zero, by which FramesToMix divides.
    if (!(pitch == pitch))
        return 1.0f;
    return std::clamp(pitch, 1.0f / 64.0f, 64.0f);
}

// The weights of a four-point curve through the frames around a position,
// at t of the way from the second to the third.
inline float CurveWeight0(float t)
{
    // The four weights sum to 1 for any t, so a constant signal keeps its level. At t = 0.5 they
    // are -0.0625, 0.5625, 0.5625 and -0.0625.
    return 0.5f * t * ((2.0f - t) * t - 1.0f);
}
inline float CurveWeight1(float t)
{
    return 0.5f * (t * t * (3.0f * t - 5.0f) + 2.0f);
}
inline float CurveWeight2(float t)
{
    return 0.5f * t * ((4.0f - 3.0f * t) * t + 1.0f);
}
inline float CurveWeight3(float t)
{
    return 0.5f * t * t * (t - 1.0f);
}
} // namespace

// Starts from the present gain, so a new target in the middle of a glide makes no jump. frames
// must be above zero, as it divides.
void Mixer::Gain::GlideTo(float toLeft, float toRight, int frames)
{
    targetLeft = toLeft;
    targetRight = toRight;
    framesLeft = frames;
    stepLeft = (toLeft - left) / static_cast<float>(frames);
    stepRight = (toRight - right) / static_cast<float>(frames);
}

void Mixer::Gain::JumpTo(float toLeft, float toRight)
{
    left = targetLeft = toLeft;
    right = targetRight = toRight;
    framesLeft = 0;
}

void Mixer::Gain::Advance()
{
    if (framesLeft == 0)
        return;
    left += stepLeft;
    right += stepRight;
    // The last step lands on the target itself, whatever the rounding on the way.
    if (--framesLeft == 0)
        JumpTo(targetLeft, targetRight);
}

// The ramp is at least one frame because GlideTo divides by it. The later initializers read
// m_rampFrames and m_tails, so the class must declare those members first, in that order.
Mixer::Mixer(int outputRate)
    : m_outputRate(outputRate), m_rampFrames(std::max(1, static_cast<int>(std::lround(RAMP_SECONDS * outputRate)))),
      m_tails(static_cast<size_t>(m_rampFrames) * 2, 0.0f), m_fadeScratch(m_tails.size(), 0.0f),
      m_scratch(static_cast<size_t>(SCRATCH_FRAMES + HISTORY) * 2, 0.0f), m_limiter(outputRate)
{
}

// Slot 5 in its third use gives 3 * 256 + 5 = 773.
HCHANNEL Mixer::MakeHandle(int slot, uint32_t generation)
{
    // The generation starts at 1, so no handle is ever 0 or the silent 1.
    return (static_cast<HCHANNEL>(generation) << SLOT_BITS) | static_cast<HCHANNEL>(slot);
}

Mixer::Voice* Mixer::Find(HCHANNEL chn)
{
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->Find(chn));
}

// A handle is good only while its slot is taken and the generation matches; once the slot is
// reused, the old handle no longer finds anything.
const Mixer::Voice* Mixer::Find(HCHANNEL chn) const
{
    const size_t slot = chn & ((1u << SLOT_BITS) - 1);
    if (slot >= m_voices.size())
        return nullptr;
    const Voice& voice = m_voices[slot];
    if (voice.source == nullptr || MakeHandle(static_cast<int>(slot), voice.generation) != chn)
        return nullptr;
    return &voice;
}

// oldest is -1 when the source has no voice.
int Mixer::CountVoices(const MixerSource* source, int* oldest) const
{
    int count = 0;
    *oldest = -1;
    for (int slot = 0; slot < MAX_VOICES; ++slot)
        if (m_voices[slot].source == source)
        {
            ++count;
            if (*oldest < 0 || m_voices[slot].startOrder < m_voices[*oldest].startOrder)
                *oldest = slot;
        }
    return count;
}

// The search starts after the slot used last and wraps around, so slots are used in turn; -1 means
// all are taken.
int Mixer::FreeSlot() const
{
    for (int i = 0; i < MAX_VOICES; ++i)
    {
        const int slot = (m_nextSlot + i) % MAX_VOICES;
        if (m_voices[slot].source == nullptr)
            return slot;
    }
    return -1;
}

// Compares slots without looking whether they are in use, so it is for when FreeSlot has found
// none.
int Mixer::OldestSlot() const
{
    int oldest = 0;
    for (int slot = 1; slot < MAX_VOICES; ++slot)
        if (m_voices[slot].startOrder < m_voices[oldest].startOrder)
            oldest = slot;
    return oldest;
}

// A source at its own voice limit loses its oldest voice first; only if no slot is free after that
// does the oldest voice of all give way. Returns 0 for a null source.
HCHANNEL Mixer::Start(MixerSource* source, Group group, int volume, int pan, float pitch, bool loop)
{
    if (source == nullptr)
        return 0;
    int oldestOwn = -1;
    if (CountVoices(source, &oldestOwn) >= source->GetMaxVoices())
        Cut(m_voices[oldestOwn]);
    int slot = FreeSlot();
    if (slot < 0)
    {
        slot = OldestSlot();
        Cut(m_voices[slot]);
    }
    Voice& voice = m_voices[slot];
    // Raising the generation is what makes handles to the slot's former voice stale, so it has to
    // survive the wipe below.
    const uint32_t generation = voice.generation + 1;
    voice = Voice();
    voice.source = source;
    voice.group = group;
    voice.generation = generation;
    voice.startOrder = ++m_startCount;
    voice.volume = std::clamp(volume, 0, 100);
    voice.pan = std::clamp(pan, -100, 100);
    voice.pitch = SanePitch(pitch);
    voice.loop = loop;
    // Both calls read the fields set above: the step needs source and pitch, the gain needs group,
    // volume and pan.
    SetStep(voice);
    Retarget(voice);
    m_nextSlot = (slot + 1) % MAX_VOICES;
    return MakeHandle(slot, generation);
}

// Voices hold plain pointers, so this must run before a source is destroyed. Their fades are
// rendered here and now, and the source is not read for them later.
void Mixer::StopSource(const MixerSource* source)
{
    for (Voice& voice : m_voices)
        if (voice.source == source)
            Cut(voice);
}

void Mixer::StopAll()
{
    for (Voice& voice : m_voices)
        if (voice.source != nullptr)
            Cut(voice);
}

// Drops everything at once without a fade. Generations are kept, so a handle from before cannot
// match a voice started afterwards.
void Mixer::Reset()
{
    for (Voice& voice : m_voices)
    {
        const uint32_t generation = voice.generation;
        voice = Voice();
        voice.generation = generation;
    }
    m_allPaused = false;
    m_groupVolumes.fill(100);
    std::fill(m_tails.begin(), m_tails.end(), 0.0f);
    m_tailStart = 0;
    m_limiter = MixerLimiter(m_outputRate);
}

void Mixer::SetVolume(HCHANNEL chn, int volume)
{
    if (Voice* voice = Find(chn))
    {
        voice->volume = std::clamp(volume, 0, 100);
        Retarget(*voice);
    }
}

// The value is stored for voices still to come and glides in on those already sounding.
void Mixer::SetGroupVolume(Group group, int volume)
{
    m_groupVolumes[group] = std::clamp(volume, 0, 100);
    for (Voice& voice : m_voices)
        if (voice.source != nullptr && voice.group == group)
            Retarget(voice);
}

void Mixer::SetPan(HCHANNEL chn, int pan)
{
    if (Voice* voice = Find(chn))
    {
        voice->pan = std::clamp(pan, -100, 100);
        Retarget(*voice);
    }
}

void Mixer::SetPitch(HCHANNEL chn, float pitch)
{
    if (Voice* voice = Find(chn))
    {
        voice->pitch = SanePitch(pitch);
        SetStep(*voice);
    }
}

void Mixer::SetPaused(HCHANNEL chn, bool paused)
{
    if (Voice* voice = Find(chn))
    {
        voice->paused = paused;
        Retarget(*voice);
    }
}

void Mixer::Stop(HCHANNEL chn)
{
    if (Voice* voice = Find(chn))
        Cut(*voice);
}

// Leaves each voice's own paused flag alone, so letting go brings back only the voices not paused
// on their own.
void Mixer::SetAllPaused(bool paused)
{
    m_allPaused = paused;
    for (Voice& voice : m_voices)
        if (voice.source != nullptr)
            Retarget(voice);
}

bool Mixer::IsPlaying(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr && !voice->paused;
}

int Mixer::GetVolume(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr ? voice->volume : 0;
}

float Mixer::GetPitch(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    return voice != nullptr ? voice->pitch : 0.0f;
}

int Mixer::GetVoiceCount() const
{
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.source != nullptr; }));
}

// Counts at the source's natural rate; pitch does not change it.
float Mixer::GetLength(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    if (voice == nullptr)
        return 0.0f;
    return static_cast<float>(voice->source->GetLength()) / static_cast<float>(voice->source->GetRate());
}

float Mixer::GetPos(HCHANNEL chn) const
{
    const Voice* voice = Find(chn);
    if (voice == nullptr)
        return 0.0f;
    const int64_t length = voice->source->GetLength();
    // A looping voice's position runs on past the end: frame 2500 of a 1000-frame loop is frame
    // 500. A length of 0 means there is nothing to wrap at.
    const int64_t whole = length > 0 ? voice->whole % length : voice->whole;
    const double pos = static_cast<double>(whole) + static_cast<double>(voice->fraction) / ONE;
    return static_cast<float>(pos / voice->source->GetRate());
}

void Mixer::SetPos(HCHANNEL chn, float seconds)
{
    Voice* voice = Find(chn);
    // Written this way round so that NaN is refused along with negative times.
    if (voice == nullptr || !(seconds >= 0.0f))
        return;
    const int64_t length = voice->source->GetLength();
    int64_t frame = static_cast<int64_t>(static_cast<double>(seconds) * voice->source->GetRate());
    if (length > 0)
        frame = std::min(frame, length - 1);
    // What played before the jump fades out; the voice fades in from the new place.
    if (IsAudible(*voice))
    {
        // This must come before the seek, as the fade still reads from the old place.
        FadeOut(*voice);
        voice->gain.JumpTo(0.0f, 0.0f);
        Retarget(*voice);
    }
    voice->source->Seek(frame);
    Restart(*voice, frame);
}

double Mixer::StepOf(const Voice& voice) const
{
    return static_cast<double>(voice.source->GetRate()) / m_outputRate * voice.pitch;
}

// Runs again at each pitch change, since the source may hand out different data to read for a
// different step. Positions are used unchanged with either.
void Mixer::SetStep(Voice& voice)
{
    const double step = StepOf(voice);
    voice.step = static_cast<uint64_t>(std::llround(step * ONE));
    voice.reading = voice.source->ForStep(step);
}

// Volume 50 in a group at 80 gives 0.4; pan 50 then halves the left side to 0.2 and leaves the
// right at 0.4. Paused voices aim at zero, so pausing fades instead of clicking.
void Mixer::Retarget(Voice& voice)
{
    float left = 0.0f, right = 0.0f;
    if (!voice.paused && !m_allPaused)
    {
        const float gain = voice.volume / 100.0f * (m_groupVolumes[voice.group] / 100.0f);
        left = gain * (voice.pan > 0 ? 1.0f - voice.pan / 100.0f : 1.0f);
        right = gain * (voice.pan < 0 ? 1.0f + voice.pan / 100.0f : 1.0f);
    }
    // Until the voice is heard it starts on its own first sample at its gain.
    if (voice.sounded)
        voice.gain.GlideTo(left, right, m_rampFrames);
    else
        voice.gain.JumpTo(left, right);
}

// Position and read place move together and the history is silenced, or the curve would blend in
// frames from before the jump.
void Mixer::Restart(Voice& voice, int64_t frame)
{
    voice.whole = frame;
    voice.fraction = 0;
    voice.next = frame;
    voice.history.fill(0.0f);
}

bool Mixer::IsAudible(const Voice& voice)
{
    return voice.sounded && !voice.gain.IsSilent();
}

// Takes the voice by value: the copy plays on for one ramp while the caller's position, history
// and gain stay as they were. The result is added from m_tailStart, the next frame to go out, so
// overlapping fades sum.
void Mixer::FadeOut(Voice voice)
{
    voice.gain.GlideTo(0.0f, 0.0f, m_rampFrames);
    std::fill(m_fadeScratch.begin(), m_fadeScratch.end(), 0.0f);
    MixVoice(voice, m_fadeScratch.data(), m_rampFrames);
    for (size_t i = 0; i < m_fadeScratch.size(); ++i)
        m_tails[(static_cast<size_t>(m_tailStart) * 2 + i) % m_tails.size()] += m_fadeScratch[i];
}

// Clearing the source frees the slot and makes the handle stale; the generation stays for the next
// Start to raise.
void Mixer::Cut(Voice& voice)
{
    if (IsAudible(voice))
        FadeOut(voice);
    voice.source = nullptr;
}

// The ring holds one ramp, so no more than that is taken in a call. Frames handed out are zeroed,
// ready for later fades to add to.
void Mixer::AddTails(float* out, int frames)
{
    const int count = std::min(frames, m_rampFrames);
    for (int i = 0; i < count; ++i)
    {
        float* tail = &m_tails[static_cast<size_t>((m_tailStart + i) % m_rampFrames) * 2];
        out[2 * i] += tail[0];
        out[2 * i + 1] += tail[1];
        tail[0] = tail[1] = 0.0f;
    }
    m_tailStart = (m_tailStart + count) % m_rampFrames;
}

void Mixer::Mix(float* out, int frames)
{
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    AddTails(out, frames);
    for (Voice& voice : m_voices)
    {
        // A paused voice is still mixed until its gain reaches zero, and only then skipped, which
        // holds its position.
        if (voice.source == nullptr || ((voice.paused || m_allPaused) && voice.gain.IsSilent()))
            continue;
        if (!MixVoice(voice, out, frames))
            voice.source = nullptr;
    }
    m_limiter.Process(out, frames);
}

// Returns false when the voice is over, either at its end or because the source gave no more.
// Works in blocks because the scratch buffer is limited.
bool Mixer::MixVoice(Voice& voice, float* out, int frames)
{
    voice.sounded = true;
    for (int done = 0; done < frames;)
    {
        bool ends = false;
        const int count = FramesToMix(voice, frames - done, ends);
        // Taken before Gather, which moves voice.next on.
        const int64_t scratchFirst = voice.next - HISTORY;
        const bool whole = Gather(voice, count);
        Render(voice, scratchFirst, out + 2 * done, count);
        done += count;
        if (ends || !whole)
            return false;
        // Paused, it holds its place from the moment it has faded out.
        if ((voice.paused || m_allPaused) && voice.gain.IsSilent())
            return true;
    }
    return true;
}

int Mixer::FramesToMix(const Voice& voice, int frames, bool& ends) const
{
    uint64_t limit = static_cast<uint64_t>(frames);
    // A sound that does not loop ends with its first frame at or past the end.
    uint64_t toEnd = UINT64_MAX;
    const int64_t length = voice.source->GetLength();
    const int64_t remaining = length - voice.whole;
    // The bound keeps the shift by 32 bits within 64; a sound with more left than that is checked
    // again in later blocks.
    if (!voice.loop && length > 0 && remaining < (int64_t(1) << 30))
    {
        const uint64_t room = remaining > 0 ? (static_cast<uint64_t>(remaining) << FRACTION_BITS) - voice.fraction : 0;
        // Rounds up: with 3 frames left and a step of 2, positions 0 and 2 are heard, so 2 frames
        // remain to mix.
        toEnd = std::max<uint64_t>(1, (room + voice.step - 1) / voice.step);
    }
    limit = std::min(limit, toEnd);
    // Stops the block exactly where the fade ends, so the position does not run on in silence.
    if ((voice.paused || m_allPaused) && voice.gain.framesLeft > 0)
        limit = std::min(limit, static_cast<uint64_t>(voice.gain.framesLeft));
    // The frames stepped over plus those read ahead must fit the scratch buffer. At a very large
    // step one output frame is still mixed, or the loop in MixVoice would never end.
    const uint64_t fits = (static_cast<uint64_t>(SCRATCH_FRAMES - HISTORY) << FRACTION_BITS) / voice.step;
    limit = std::min(limit, std::max<uint64_t>(fits, 1));
    // With no end in sight toEnd is the largest value, which limit cannot reach.
    ends = limit == toEnd;
    return static_cast<int>(limit);
}

// Lays the history and the newly read frames end to end in m_scratch, then keeps the last four as
// the next history. At a small step the block may need nothing new; count is then 0 and the
// history stays as it is.
bool Mixer::Gather(Voice& voice, int frames)
{
    // The last frame blends towards the two after its own.
    const uint64_t reach = voice.fraction + voice.step * static_cast<uint64_t>(frames - 1);
    const int64_t last = voice.whole + static_cast<int64_t>(reach >> FRACTION_BITS) + 2;
    const int64_t count = std::max<int64_t>(last - voice.next + 1, 0);
    std::copy(voice.history.begin(), voice.history.end(), m_scratch.begin());
    float* fresh = m_scratch.data() + HISTORY * 2;
    const bool whole = Read(voice, fresh, count);
    std::copy(m_scratch.begin() + count * 2, m_scratch.begin() + (count + HISTORY) * 2, voice.history.begin());
    return whole;
}

// Copies span by span: at frame 1000, a span of 200 starting at 900 yields 100 frames, then the
// next is asked for.
bool Mixer::Read(Voice& voice, float* to, int64_t count)
{
    const int64_t length = voice.reading->GetLength();
    while (count > 0)
    {
        MixerSource::Span span;
        const bool past = !voice.loop && length > 0 && voice.next >= length;
        if (past || !voice.reading->SpanAt(voice.next, voice.loop, span))
        {
            std::fill(to, to + count * 2, 0.0f);
            voice.next += count;
            // Silence past a known end is expected, as the curve looks two frames ahead, and
            // counts as success. Silence because the source had no data returns false and ends the
            // voice.
            return past;
        }
        int64_t take = std::min(count, span.first + span.count - voice.next);
        if (!voice.loop && length > 0)
            take = std::min(take, length - voice.next);
        std::copy(span.frames + (voice.next - span.first) * 2, span.frames + (voice.next - span.first + take) * 2, to);
        to += take * 2;
        count -= take;
        voice.next += take;
    }
    return true;
}

// Adds to out rather than overwriting it. Gather must have filled m_scratch for this block, with
// scratchFirst as the number of its first frame.
void Mixer::Render(Voice& voice, int64_t scratchFirst, float* out, int frames)
{
    // Everything the loop touches lives in locals, so it stays in registers.
    Gain gain = voice.gain;
    const uint64_t step = voice.step;
    int64_t whole = voice.whole;
    uint64_t fraction = voice.fraction;
    const float* scratch = m_scratch.data();
    const int64_t first = scratchFirst + 1;
    for (int i = 0; i < frames; ++i)
    {
        // The frame before the position and the two after it shape the curve.
        const float* h = scratch + (whole - first) * 2;
        float left = h[2], right = h[3];
        // At fraction 0 the curve gives exactly the middle frame, so the weights can be skipped.
        if (fraction != 0)
        {
            const float t = static_cast<float>(static_cast<int64_t>(fraction)) * (1.0f / static_cast<float>(ONE));
            const float w0 = CurveWeight0(t), w1 = CurveWeight1(t), w2 = CurveWeight2(t), w3 = CurveWeight3(t);
            left = w0 * h[0] + w1 * h[2] + w2 * h[4] + w3 * h[6];
            right = w0 * h[1] + w1 * h[3] + w2 * h[5] + w3 * h[7];
        }
        out[2 * i] += left * gain.left;
        out[2 * i + 1] += right * gain.right;
        gain.Advance();
        fraction += step;
        // Whole frames carry over: fraction 0.75 plus step 1.5 is 2.25, so the position moves by 2
        // and 0.25 remains.
        whole += static_cast<int64_t>(fraction >> FRACTION_BITS);
        fraction &= ONE - 1;
    }
    voice.gain = gain;
    voice.whole = whole;
    voice.fraction = static_cast<uint32_t>(fraction);
}
