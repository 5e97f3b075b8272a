// The sound kit: mono waves at 44.1 kHz, a few instruments, and Ogg Vorbis output.
#pragma once

#include <string>
#include <vector>

namespace datagen
{

class Output;

const int SAMPLE_RATE = 44100;

using Wave = std::vector<float>;

enum class Instrument
{
    Sine,  // soft round tone with a quick decay
    Bell,  // bright FM chime
    Pluck, // plucked string / marimba
    Pad,   // slow warm chord tone
    Bass,  // round bass
    Lead,  // soft square-ish melody voice
};

// A wave of silence of that length.
Wave Silence(double seconds);
// Adds one note from t0 (seconds) lasting dur; the pitch glides from f0 to f1 (Hz).
void AddNote(Wave& w, double t0, double dur, double f0, double f1, double amp, Instrument inst);
inline void AddNote(Wave& w, double t0, double dur, double f, double amp, Instrument inst)
{
    AddNote(w, t0, dur, f, f, amp, inst);
}
// Adds filtered noise (cutoff in Hz, a one-pole low-pass; highPass subtracts it instead).
void AddNoise(Wave& w, double t0, double dur, double amp, double cutoff, bool highPass, unsigned seed,
              double attack = 0.002);
// Drum voices.
void AddKick(Wave& w, double t0, double amp);
void AddSnare(Wave& w, double t0, double amp, unsigned seed);
void AddHat(Wave& w, double t0, double amp, unsigned seed);
// Adds src into dst at t0 with a gain; wraps around when wrap is set (for seamless loops).
void MixInto(Wave& dst, const Wave& src, double t0, double gain, bool wrap = false);
// A short feedback echo to soften dry effects.
void AddEcho(Wave& w, double delay, double feedback, bool wrap = false);
// Scales the wave so its peak is this level (0..1), never above full scale.
void Normalize(Wave& w, double peak);
// Short fades at both ends so a one-shot never starts or ends with a click.
void FadeEdges(Wave& w, double seconds = 0.004);

// A soft pop: the kit's generic blow sound.
Wave SoftPop(double freq, double dur);
// Frequency of a note: semitones from A4 (440 Hz).
double NoteHz(double semitonesFromA4);

// Encodes a mono wave as Ogg Vorbis (quality -0.1..1) at a data path.
void WriteOgg(Output& out, const std::string& relPath, const Wave& w, float quality);

} // namespace datagen
