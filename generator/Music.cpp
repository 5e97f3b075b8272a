// The music loops: a small seeded composer (chords, bass, arpeggio, melody in
// a repeating phrase form, drums) rendered as one seamless loop per track.
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <cmath>

namespace datagen
{

namespace
{

struct Song
{
    const char* path;
    double bpm;
    int bars;
    int key;                 // semitones from A4 of the tonic
    std::vector<int> chords; // scale degrees (0 = I), one a bar, repeated
    unsigned seed;
    Instrument melody;
    double melodyDensity; // chance of a note on each eighth
    bool pad, arpeggio;
    int drums;    // 0 none, 1 soft backbeat, 2 driving
    double swing; // delay of off-beat eighths, in eighths
};

const int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};

int ScaleStep(int degree)
{
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return MAJOR[degree - octave * 7] + 12 * octave;
}

class Composer
{
public:
    explicit Composer(const Song& song) : m_song(song), m_beat(60.0 / song.bpm) {}

    Wave Render()
    {
        double length = m_song.bars * 4 * m_beat;
        // Render with room for tails, then fold the tails onto the start: the loop point is seamless.
        Wave w = Silence(length + 4.0);
        for (int bar = 0; bar < m_song.bars; ++bar)
            RenderBar(w, bar);
        Wave loop(w.begin(), w.begin() + long(length * SAMPLE_RATE + 0.5));
        for (size_t i = loop.size(); i < w.size(); ++i)
            loop[i - loop.size()] += w[i];
        AddEcho(loop, m_beat * 0.75, 0.22, true);
        Normalize(loop, 0.6);
        return loop;
    }

private:
    double Hz(int semis) const { return NoteHz(m_song.key + semis); }
    double Eighth(int bar, int eighth) const
    {
        double t = (bar * 8 + eighth) * m_beat / 2;
        return eighth % 2 ? t + m_song.swing * m_beat / 2 : t;
    }
    int ChordOf(int bar) const { return m_song.chords[bar % m_song.chords.size()]; }

    void RenderBar(Wave& w, int bar)
    {
        int chord = ChordOf(bar);
        double barStart = bar * 4 * m_beat, barLen = 4 * m_beat;
        const int triad[] = {ScaleStep(chord), ScaleStep(chord + 2), ScaleStep(chord + 4)};
        if (m_song.pad)
            for (int t : triad)
                AddNote(w, barStart, barLen * 1.05, Hz(t - 12), 0.09, Instrument::Pad);
        // Bass: root on the first and third beat, fifth before the change.
        AddNote(w, barStart, m_beat * 1.8, Hz(triad[0] - 24), 0.38, Instrument::Bass);
        AddNote(w, barStart + 2 * m_beat, m_beat * 1.5, Hz((bar % 2 ? triad[2] : triad[0]) - 24), 0.3,
                Instrument::Bass);
        if (m_song.arpeggio)
            for (int e = 0; e < 8; ++e)
            {
                const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
                AddNote(w, Eighth(bar, e), m_beat * 0.6, Hz(triad[order[e]] + (e >= 4 ? 12 : 0)), 0.12,
                        Instrument::Pluck);
            }
        RenderMelody(w, bar, chord);
        RenderDrums(w, bar);
    }

    // Phrases of four bars in the form A A B A, so the tune is recognisable.
    void RenderMelody(Wave& w, int bar, int chord)
    {
        int phrase = (bar / 4) % 4;
        unsigned motifSeed = m_song.seed * 31 + (phrase == 2 ? 7 : 3) * 977 + (bar % 4) * 131;
        Rand motif(motifSeed);
        int degree = 7 + (bar % 4 == 3 && phrase == 3 ? 0 : 2);
        for (int e = 0; e < 8; ++e)
        {
            bool lastOfLoop = bar == m_song.bars - 1;
            if (motif.Chance(1 - m_song.melodyDensity) || (lastOfLoop && e >= 4))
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
            AddNote(w, Eighth(bar, e), len, Hz(ScaleStep(played)), 0.22, m_song.melody);
        }
    }

    void RenderDrums(Wave& w, int bar)
    {
        if (m_song.drums == 0)
            return;
        unsigned s = unsigned(bar * 16);
        for (int beat = 0; beat < 4; ++beat)
        {
            double t = bar * 4 * m_beat + beat * m_beat;
            if (beat % 2 == 0 || m_song.drums == 2)
                AddKick(w, t, m_song.drums == 2 ? 0.5 : 0.4);
            if (beat % 2 == 1)
                AddSnare(w, t, 0.22, s + beat);
            int hats = m_song.drums == 2 ? 4 : 2;
            for (int h = 0; h < hats; ++h)
                AddHat(w, t + h * m_beat / hats, h == 0 ? 0.1 : 0.06, s + beat * 4 + h);
        }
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

    const Song& m_song;
    double m_beat;
};

const Song SONGS[] = {
    // Calm menu tune: slow, soft chimes over pads.
    {"music/mainmenu1.ogg", 84, 24, -9, {0, 5, 3, 4}, 11, Instrument::Bell, 0.45, true, false, 0, 0},
    // Lively play tunes.
    {"music/maingame1.ogg", 112, 24, -4, {0, 4, 5, 3}, 23, Instrument::Lead, 0.6, false, true, 1, 0.2},
    {"music/maingame2.ogg", 118, 24, -7, {5, 3, 0, 4}, 37, Instrument::Pluck, 0.65, true, true, 1, 0.15},
    // Fast bonus tune.
    {"music/bonusgame1.ogg", 150, 24, -2, {0, 3, 4, 3}, 53, Instrument::Lead, 0.75, false, true, 2, 0},
};

void MakeSong(Output& out, const Song& song)
{
    WriteOgg(out, song.path, Composer(song).Render(), 0.1f);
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
