// The music loops: a small seeded composer rendered in stereo, one seamless
// loop per track. A track runs through sections (a tune, its return with a
// counter-melody, a bridge on other chords, a quiet break), each with its own
// melody, instruments and drums, so a level's worth of it does not tire.
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <algorithm>
#include <cmath>

namespace datagen
{

namespace
{

struct Section
{
    int bars;
    std::vector<int> chords; // scale degrees (0 = I), one a bar, repeated
    unsigned melodySeed;     // sections that share it share their tune
    Instrument melody;
    double density; // chance of a melody note on each eighth
    bool pad, arpeggio, counter;
    int drums; // 0 none, 1 soft backbeat, 2 driving
};

struct Song
{
    const char* path;
    double bpm;
    int key;      // semitones from A4 of the tonic
    double swing; // delay of off-beat eighths, in eighths
    std::vector<Section> sections;
};

const int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};

// Where the parts stand between the speakers.
const double PAN_BASS = 0.0, PAN_ARPEGGIO = -0.45, PAN_MELODY = 0.2, PAN_COUNTER = -0.55, PAN_HATS = 0.5,
             PAN_SNARE = 0.1;
const double PAD_PANS[] = {-0.6, 0.0, 0.6};

int ScaleStep(int degree)
{
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return MAJOR[degree - octave * 7] + 12 * octave;
}

class Rand
{
public:
    explicit Rand(unsigned seed) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1 << 24);
    }
    bool Chance(double p) { return Next() < p; }
    int Step()
    {
        double r = Next();
        return r < 0.3 ? -1 : r < 0.6 ? 1 : r < 0.75 ? -2 : r < 0.9 ? 2 : 0;
    }

private:
    unsigned m_state;
};

class Composer
{
public:
    explicit Composer(const Song& song) : m_song(song), m_beat(60.0 / song.bpm) {}

    Stereo Render()
    {
        int bars = 0;
        for (const Section& s : m_song.sections)
            bars += s.bars;
        const double length = bars * 4 * m_beat;
        // Render with room for tails, then fold the tails onto the start: the loop point is seamless.
        Stereo s = StereoSilence(length + 4.0);
        int bar = 0;
        for (const Section& section : m_song.sections)
            for (int i = 0; i < section.bars; ++i, ++bar)
                RenderBar(s, section, i, bar == bars - 1, bar * 4 * m_beat);
        const size_t loopSize = size_t(length * SAMPLE_RATE + 0.5);
        Stereo loop;
        for (auto [from, to] : {std::pair{&s.left, &loop.left}, std::pair{&s.right, &loop.right}})
        {
            to->assign(from->begin(), from->begin() + long(loopSize));
            for (size_t i = loopSize; i < from->size(); ++i)
                (*to)[i - loopSize] += (*from)[i];
        }
        AddRoom(loop, 1.3, 0.16, true);
        return loop;
    }

private:
    double Hz(int semis) const { return NoteHz(m_song.key + semis); }
    double Eighth(double barStart, int eighth) const
    {
        double t = barStart + eighth * m_beat / 2;
        return eighth % 2 ? t + m_song.swing * m_beat / 2 : t;
    }

    void RenderBar(Stereo& s, const Section& section, int bar, bool lastOfLoop, double barStart)
    {
        const int chord = section.chords[bar % section.chords.size()];
        const double barLen = 4 * m_beat;
        const int triad[] = {ScaleStep(chord), ScaleStep(chord + 2), ScaleStep(chord + 4)};
        if (section.pad)
            for (int i = 0; i < 3; ++i)
                AddNote(s, barStart, barLen * 1.02, Hz(triad[i] - 12), 0.08, Instrument::Pad, PAD_PANS[i]);
        // Bass: root on the first and third beat, the fifth before the change.
        AddNote(s, barStart, m_beat * 1.8, Hz(triad[0] - 24), 0.36, Instrument::Bass, PAN_BASS);
        AddNote(s, barStart + 2 * m_beat, m_beat * 1.5, Hz((bar % 2 ? triad[2] : triad[0]) - 24), 0.28,
                Instrument::Bass, PAN_BASS);
        if (section.arpeggio)
            for (int e = 0; e < 8; ++e)
            {
                const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
                AddNote(s, Eighth(barStart, e), m_beat * 0.5, Hz(triad[order[e]] + (e >= 4 ? 12 : 0)), 0.1,
                        Instrument::Pluck, PAN_ARPEGGIO);
            }
        RenderMelody(s, section, bar, chord, lastOfLoop, barStart);
        if (section.counter)
            RenderCounter(s, bar, triad, barStart);
        RenderDrums(s, section, bar, barStart);
    }

    // Phrases of four bars in the form A A B A, so the tune is recognisable.
    void RenderMelody(Stereo& s, const Section& section, int bar, int chord, bool lastOfLoop, double barStart)
    {
        int phrase = (bar / 4) % 4;
        unsigned motifSeed = section.melodySeed * 31 + (phrase == 2 ? 7 : 3) * 977 + (bar % 4) * 131;
        Rand motif(motifSeed);
        int degree = 7 + (bar % 4 == 3 && phrase == 3 ? 0 : 2);
        for (int e = 0; e < 8; ++e)
        {
            if (motif.Chance(1 - section.density) || (lastOfLoop && e >= 4))
                continue;
            degree += motif.Step();
            degree = std::max(4, std::min(13, degree));
            // Strong beats land on a tone of the bar's chord.
            int played = degree;
            auto inChord = [chord](int d) {
                int r = ((d - chord) % 7 + 7) % 7;
                return r == 0 || r == 2 || r == 4;
            };
            while (e % 2 == 0 && !inChord(played))
                ++played;
            double len = m_beat * (motif.Chance(0.3) ? 0.9 : 0.45);
            AddNote(s, Eighth(barStart, e), len, Hz(ScaleStep(played)), 0.2, section.melody, PAN_MELODY);
        }
    }

    // A slow answer above the tune: chord tones on the half bars.
    void RenderCounter(Stereo& s, int bar, const int* triad, double barStart)
    {
        const int tone = triad[(bar + 1) % 3] + 12;
        AddNote(s, barStart + m_beat * 0.5, m_beat * 1.4, Hz(tone), 0.09, Instrument::Glass, PAN_COUNTER);
        AddNote(s, barStart + m_beat * 2.5, m_beat * 1.4, Hz(triad[bar % 3] + 12), 0.08, Instrument::Glass,
                PAN_COUNTER);
    }

    void RenderDrums(Stereo& s, const Section& section, int bar, double barStart)
    {
        if (section.drums == 0)
            return;
        unsigned seed = unsigned(bar * 16 + section.melodySeed);
        auto place = [&](double t, double length, double pan, auto add) {
            Wave hit = Silence(length);
            add(hit);
            MixInto(s, hit, t, 1.0, pan);
        };
        for (int beat = 0; beat < 4; ++beat)
        {
            const double t = barStart + beat * m_beat;
            if (beat % 2 == 0 || section.drums == 2)
                place(t, 0.6, 0.0, [&](Wave& w) { AddKick(w, 0, section.drums == 2 ? 0.55 : 0.45); });
            if (beat % 2 == 1)
                place(t, 0.3, PAN_SNARE, [&](Wave& w) { AddSnare(w, 0, 0.2, seed + beat); });
            const int hats = section.drums == 2 ? 4 : 2;
            for (int h = 0; h < hats; ++h)
                place(t + h * m_beat / hats, 0.1, PAN_HATS,
                      [&](Wave& w) { AddHat(w, 0, h == 0 ? 0.09 : 0.05, seed + beat * 4 + h); });
        }
    }

    const Song& m_song;
    double m_beat;
};

using I = Instrument;

const Song SONGS[] = {
    // Calm menu tune: slow chimes over pads, a bridge on other chords, no drums.
    {"music/mainmenu1.ogg",
     84,
     -9,
     0,
     {{8, {0, 5, 3, 4}, 11, I::Bell, 0.45, true, false, false, 0},
      {8, {0, 5, 3, 4}, 11, I::Glass, 0.5, true, true, true, 0},
      {8, {3, 4, 5, 4}, 12, I::Pluck, 0.4, true, true, false, 0},
      {4, {0, 5, 3, 4}, 11, I::Bell, 0.3, true, false, true, 0}}},
    // Lively play tunes.
    {"music/maingame1.ogg",
     112,
     -4,
     0.2,
     {{8, {0, 4, 5, 3}, 23, I::Lead, 0.6, false, true, false, 1},
      {8, {0, 4, 5, 3}, 23, I::Lead, 0.65, true, true, true, 1},
      {8, {5, 3, 0, 4}, 24, I::Pluck, 0.55, true, true, false, 1},
      {4, {0, 4, 5, 3}, 25, I::Bell, 0.35, true, false, true, 0},
      {8, {0, 4, 5, 3}, 23, I::Lead, 0.65, true, true, true, 1}}},
    {"music/maingame2.ogg",
     118,
     -7,
     0.15,
     {{8, {5, 3, 0, 4}, 37, I::Pluck, 0.65, true, true, false, 1},
      {8, {5, 3, 0, 4}, 37, I::Lead, 0.6, true, true, true, 1},
      {8, {0, 3, 4, 4}, 38, I::Bell, 0.5, true, false, false, 1},
      {4, {5, 3, 0, 4}, 39, I::Glass, 0.4, true, true, false, 0},
      {8, {5, 3, 0, 4}, 37, I::Pluck, 0.7, true, true, true, 1}}},
    // Fast bonus tune.
    {"music/bonusgame1.ogg",
     150,
     -2,
     0,
     {{8, {0, 3, 4, 3}, 53, I::Lead, 0.75, false, true, false, 2},
      {8, {0, 3, 4, 3}, 53, I::Lead, 0.8, true, true, true, 2},
      {8, {5, 4, 3, 4}, 54, I::Pluck, 0.7, true, true, false, 1},
      {8, {0, 3, 4, 3}, 55, I::Bell, 0.6, true, true, true, 2},
      {8, {0, 3, 4, 3}, 53, I::Lead, 0.8, false, true, true, 2},
      {8, {5, 4, 3, 4}, 54, I::Pluck, 0.7, true, true, false, 2}}},
};

// The music sits well under the effects: a calm bed, not a second voice.
const double MUSIC_LUFS = -25.0;

void MakeSong(Output& out, const Song& song)
{
    Stereo s = Composer(song).Render();
    LevelTo(s, MUSIC_LUFS);
    WriteOgg(out, song.path, s, 0.4f);
}

void MakeMenuMusic(Output& out)
{
    MakeSong(out, SONGS[0]);
}
void MakeGameMusic1(Output& out)
{
    MakeSong(out, SONGS[1]);
}
void MakeGameMusic2(Output& out)
{
    MakeSong(out, SONGS[2]);
}
void MakeBonusMusic(Output& out)
{
    MakeSong(out, SONGS[3]);
}

} // namespace

// One recipe per track so the encodes run in parallel.
DATAGEN_HEAVY_RECIPE(MakeMenuMusic);
DATAGEN_HEAVY_RECIPE(MakeGameMusic1);
DATAGEN_HEAVY_RECIPE(MakeGameMusic2);
DATAGEN_HEAVY_RECIPE(MakeBonusMusic);

} // namespace datagen
