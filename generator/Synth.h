// The sound kit: waves at 44.1 kHz, instruments with attack and release,
// shaped noise and filters, a small room, loudness levelling and Ogg Vorbis
// output. Effects are mono; the music is stereo.
#pragma once

#include <string>
#include <vector>

namespace datagen
{

class Output;

const int SAMPLE_RATE = 44100;

using Wave = std::vector<float>;

struct Stereo
{
    Wave left, right;
};

enum class Instrument
{
    Sine,    // soft round tone with a quick decay
    Bell,    // bright FM chime
    Pluck,   // plucked string / marimba
    Pad,     // slow warm chord tone, a little detuned
    Bass,    // round bass
    Lead,    // soft square-ish melody voice with a late vibrato
    Metal,   // struck metal bar: a coin, a triangle
    Glass,   // soft glassy tone with a slow shimmer
    VoiceOo, // a sung "oo" moving to "oh", for cartoon voices
    VoiceAh, // a sung "ah" moving to "oh"
};

// How a sound rises and falls: a smooth rise over attack, a hold, then a
// fall with the decay's time constant (0 holds), and a smooth end over release.
struct Envelope
{
    double attack = 0.005;
    double hold = 0.0;
    double decay = 0.0;
    double release = 0.02;

    double At(double t, double dur) const;
};

// A wave of silence of that length.
Wave Silence(double seconds);
Stereo StereoSilence(double seconds);
// Frequency of a note: semitones from A4 (440 Hz).
double NoteHz(double semitonesFromA4);

// Adds one note from t0 (seconds) lasting dur, its release ringing on after;
// the pitch glides from f0 to f1 (Hz).
void AddNote(Wave& w, double t0, double dur, double f0, double f1, double amp, Instrument inst);
inline void AddNote(Wave& w, double t0, double dur, double f, double amp, Instrument inst)
{
    AddNote(w, t0, dur, f, f, amp, inst);
}
// The same note placed in the stereo field (pan -1 left .. 1 right).
void AddNote(Stereo& s, double t0, double dur, double f, double amp, Instrument inst, double pan);

enum class Band
{
    Pass, // a band around the frequency
    Low,  // everything under it
};

// Adds a band of soft (pink) noise whose centre (or top) glides from fromHz
// to toHz; q sets how narrow the band is (0.5 wide, 5 a whistle).
void AddNoiseBand(Wave& w, double t0, double dur, double amp, double fromHz, double toHz, double q, const Envelope& env,
                  unsigned seed, Band band = Band::Pass);
// Adds a low body: a sine falling from fromHz to toHz, dying with the decay.
void AddThump(Wave& w, double t0, double amp, double fromHz, double toHz, double decay);
// Adds little clicks at random times, fewer as the time goes on: crackle,
// debris, sparks. Each rings briefly around centreHz.
void AddCrackle(Wave& w, double t0, double dur, double amp, double perSecond, double centreHz, unsigned seed);
// Drum voices.
void AddKick(Wave& w, double t0, double amp);
void AddSnare(Wave& w, double t0, double amp, unsigned seed);
void AddHat(Wave& w, double t0, double amp, unsigned seed);

// Adds src into dst at t0 with a gain; wraps around when wrap is set (for seamless loops).
void MixInto(Wave& dst, const Wave& src, double t0, double gain, bool wrap = false);
// Adds a mono wave into the stereo field.
void MixInto(Stereo& dst, const Wave& src, double t0, double gain, double pan, bool wrap = false);
// A short feedback echo.
void AddEcho(Wave& w, double delay, double feedback, bool wrap = false);
// A small room around the sound: wet is the share of reverberation, size
// stretches the room. Around a loop the room is periodic too.
void AddRoom(Wave& w, double size, double wet, bool wrap = false);
void AddRoom(Stereo& s, double size, double wet, bool wrap = false);
// Short fades at both ends so a one-shot never starts or ends with a click.
void FadeEdges(Wave& w, double start = 0.003, double end = 0.015);
// Cuts the silence after the tail has died away (below floorDb of the peak).
void TrimTail(Wave& w, double floorDb = -66.0);
// Scales the sound to a loudness (LUFS, as the loudness meter measures it);
// peaks that would pass the ceiling are rounded off instead of clipped.
void LevelTo(Wave& w, double lufs, double ceilingDb = -1.5);
void LevelTo(Stereo& s, double lufs, double ceilingDb = -1.5);

// A soft pop: the kit's generic short sound, for a sound without a recipe of its own.
Wave SoftPop(double freq, double dur);

// Encodes a mono or stereo wave as Ogg Vorbis (quality -0.1..1) at a data path.
void WriteOgg(Output& out, const std::string& relPath, const Wave& w, float quality);
void WriteOgg(Output& out, const std::string& relPath, const Stereo& s, float quality);

} // namespace datagen
