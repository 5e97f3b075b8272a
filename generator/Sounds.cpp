// The game's short sound effects, synthesised: soft pops, chimes, clicks,
// whooshes, jingles and a gentle "uh-oh".
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <cmath>

namespace datagen
{

namespace
{

const double C5 = NoteHz(3), D5 = NoteHz(5), E5 = NoteHz(7), G5 = NoteHz(10), A5 = NoteHz(12), C6 = NoteHz(15),
             E6 = NoteHz(19), G6 = NoteHz(22), C7 = NoteHz(27);

Wave Finish(Wave w, double peak = 0.7)
{
    FadeEdges(w);
    Normalize(w, peak);
    return w;
}

// Rising arpeggio: the cheerful success figure used by several jingles.
Wave Arpeggio(const std::vector<double>& notes, double step, double noteLen, Instrument inst, double echo)
{
    Wave w = Silence(step * notes.size() + noteLen + 0.3);
    for (size_t i = 0; i < notes.size(); ++i)
        AddNote(w, step * i, noteLen, notes[i], 0.6, inst);
    if (echo > 0)
        AddEcho(w, 0.11, echo);
    return w;
}

Wave Whoosh(double dur, double from, double to, unsigned seed)
{
    Wave w = Silence(dur);
    // A band of noise swept by mixing two low-passes.
    size_t n = w.size();
    Wave a = Silence(dur), b = Silence(dur);
    AddNoise(a, 0, dur, 1.0, from, false, seed, dur * 0.4);
    AddNoise(b, 0, dur, 1.0, to, false, seed + 1, dur * 0.4);
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / n;
        w[i] = float(a[i] * (1 - t) + b[i] * t);
    }
    return w;
}

Wave BallsGroup()
{
    Wave w = Silence(0.25);
    AddNote(w, 0, 0.18, E6, 0.4, Instrument::Bell);
    AddNote(w, 0.04, 0.18, G6, 0.3, Instrument::Bell);
    return Finish(w, 0.45);
}

// The blow: a soft pop as the pieces leave, then the whoosh of their flight.
Wave BallFly()
{
    Wave w = Whoosh(0.35, 600, 3000, 11);
    AddNote(w, 0, 0.3, C6, E6, 0.15, Instrument::Sine);
    MixInto(w, SoftPop(500, 0.09), 0, 0.9);
    return Finish(w, 0.55);
}

Wave BallCheck()
{
    Wave w = Silence(0.1);
    AddNote(w, 0, 0.06, 1800, 1500, 0.5, Instrument::Sine);
    AddNoise(w, 0, 0.02, 0.3, 5000, true, 3, 0.0005);
    return Finish(w, 0.5);
}

Wave BallFinish()
{
    Wave w = Silence(0.25);
    AddNote(w, 0, 0.2, C6, 0.5, Instrument::Pluck);
    AddNote(w, 0.05, 0.2, G6, 0.4, Instrument::Pluck);
    return Finish(w, 0.55);
}

Wave Block()
{
    Wave w = Silence(0.2);
    AddNote(w, 0, 0.15, 180, 120, 0.7, Instrument::Sine);
    AddNoise(w, 0, 0.08, 0.5, 1200, false, 5, 0.0005);
    return Finish(w, 0.6);
}

Wave StoneCrack(unsigned seed)
{
    Wave w = Silence(0.4);
    for (int i = 0; i < 4; ++i)
        AddNoise(w, i * 0.05, 0.12, 0.6, 1800 - i * 300, false, seed + i, 0.0005);
    AddNote(w, 0, 0.2, 140, 90, 0.5, Instrument::Sine);
    return Finish(w, 0.6);
}

Wave BombTick()
{
    // One second of two ticks, seamless when looped.
    Wave w = Silence(1.0);
    for (int i = 0; i < 2; ++i)
    {
        AddNote(w, 0.005 + i * 0.5, 0.04, 2200, 1900, 0.5, Instrument::Sine);
        AddNoise(w, 0.005 + i * 0.5, 0.02, 0.3, 6000, true, 20 + i, 0.0005);
    }
    Normalize(w, 0.35);
    return w;
}

Wave BombBorn()
{
    Wave w = Silence(0.5);
    AddNoise(w, 0, 0.4, 0.5, 5000, true, 31, 0.01);
    AddNote(w, 0, 0.25, 300, 600, 0.4, Instrument::Sine);
    return Finish(w, 0.55);
}

Wave BombDie()
{
    Wave w = Silence(0.9);
    AddKick(w, 0, 0.9);
    AddNoise(w, 0, 0.8, 0.8, 900, false, 41, 0.002);
    AddNoise(w, 0, 0.3, 0.3, 3000, false, 42, 0.001);
    return Finish(w, 0.75);
}

Wave ButtonPush()
{
    Wave w = Silence(0.12);
    AddNote(w, 0, 0.08, 1400, 900, 0.6, Instrument::Sine);
    AddNoise(w, 0, 0.015, 0.4, 4000, false, 51, 0.0005);
    return Finish(w, 0.55);
}

Wave ButtonShake()
{
    // A soft rattle that loops while the mouse rests on a button.
    Wave w = Silence(0.4);
    for (int i = 0; i < 4; ++i)
        AddNoise(w, i * 0.1 + 0.002, 0.04, 0.4, 3500, true, 60 + i, 0.001);
    Normalize(w, 0.18);
    return w;
}

Wave Ready()
{
    Wave w = Silence(0.8);
    AddNote(w, 0, 0.35, C5, 0.5, Instrument::Lead);
    AddNote(w, 0.3, 0.45, G5, 0.5, Instrument::Lead);
    AddEcho(w, 0.12, 0.25);
    return Finish(w, 0.6);
}

Wave Go()
{
    Wave w = Silence(0.8);
    AddNote(w, 0, 0.6, C6, 0.5, Instrument::Lead);
    AddNote(w, 0, 0.6, E6, 0.35, Instrument::Bell);
    AddNote(w, 0, 0.6, G6, 0.3, Instrument::Bell);
    AddEcho(w, 0.12, 0.25);
    return Finish(w, 0.65);
}

Wave Sparkle(double base, unsigned seed)
{
    Wave w = Silence(0.7);
    const double steps[] = {0, 4, 7, 12, 16, 19};
    for (int i = 0; i < 6; ++i)
        AddNote(w, i * 0.05, 0.35, base * std::pow(2.0, steps[i] / 12.0), 0.35, Instrument::Bell);
    AddNoise(w, 0, 0.3, 0.08, 8000, true, seed, 0.02);
    AddEcho(w, 0.09, 0.3);
    return Finish(w, 0.55);
}

Wave GoldenDieBad()
{
    Wave w = Silence(0.6);
    AddNote(w, 0, 0.25, G5, 0.5, Instrument::Pluck);
    AddNote(w, 0.2, 0.35, NoteHz(6), 0.5, Instrument::Pluck);
    return Finish(w, 0.55);
}

Wave CoinClink()
{
    Wave w = Silence(0.6);
    AddNote(w, 0, 0.5, C7, 0.5, Instrument::Bell);
    AddNote(w, 0.07, 0.45, E6 * 2, 0.4, Instrument::Bell);
    AddEcho(w, 0.08, 0.3);
    return Finish(w, 0.6);
}

Wave Congratulations()
{
    Wave w = Arpeggio({C5, E5, G5, C6, E6, G6, C7}, 0.09, 0.5, Instrument::Bell, 0.3);
    Wave chord = Silence(1.4);
    AddNote(chord, 0.63, 0.75, C5, 0.3, Instrument::Pad);
    AddNote(chord, 0.63, 0.75, E5, 0.3, Instrument::Pad);
    AddNote(chord, 0.63, 0.75, G5, 0.3, Instrument::Pad);
    MixInto(w, chord, 0, 1.0);
    return Finish(w, 0.7);
}

Wave IdeaFound()
{
    return Finish(Arpeggio({C5, E5, G5, C6}, 0.1, 0.4, Instrument::Pluck, 0.25), 0.65);
}

Wave BonusGame()
{
    return Finish(Arpeggio({G5, C6, E6, G6, E6, G6}, 0.08, 0.25, Instrument::Lead, 0.2), 0.6);
}

Wave IdeaMeter()
{
    // A rising bubbling tone while the idea meter fills (stopped when it is full).
    Wave w = Silence(3.0);
    for (int i = 0; i < 30; ++i)
        AddNote(w, i * 0.1, 0.09, C5 * std::pow(2.0, i / 15.0), 0.35, Instrument::Pluck);
    return Finish(w, 0.45);
}

Wave Statistics()
{
    Wave w = Silence(0.2);
    AddNote(w, 0, 0.15, A5, 0.5, Instrument::Pluck);
    AddNote(w, 0.02, 0.15, E6, 0.25, Instrument::Bell);
    return Finish(w, 0.55);
}

Wave MmFlash()
{
    Wave w = Silence(1.0);
    AddNoise(w, 0, 0.6, 0.15, 9000, true, 71, 0.15);
    for (int i = 0; i < 5; ++i)
        AddNote(w, 0.1 + i * 0.07, 0.4, C7 * std::pow(2.0, -i * 2 / 12.0), 0.2, Instrument::Bell);
    AddEcho(w, 0.1, 0.3);
    return Finish(w, 0.4);
}

Wave NoMoves()
{
    // "Uh-oh": two falling vocal-ish tones.
    Wave w = Silence(0.8);
    AddNote(w, 0, 0.28, NoteHz(-2), NoteHz(-3), 0.6, Instrument::Lead);
    AddNote(w, 0.32, 0.42, NoteHz(-7), NoteHz(-9), 0.6, Instrument::Lead);
    return Finish(w, 0.55);
}

Wave OnecolorBorn()
{
    Wave w = Silence(0.7);
    for (int i = 0; i < 8; ++i)
        AddNote(w, i * 0.04, 0.3, C6 * std::pow(2.0, (i % 4) * 3 / 12.0 + i / 8.0), 0.25, Instrument::Bell);
    AddEcho(w, 0.08, 0.3);
    return Finish(w, 0.5);
}

Wave OnecolorDie()
{
    Wave w = Whoosh(0.6, 400, 6000, 81);
    AddNote(w, 0, 0.5, C5, C7, 0.25, Instrument::Sine);
    return Finish(w, 0.6);
}

Wave PigPush()
{
    // A short "oink": a low voiced tone with a nasal rasp.
    Wave w = Silence(0.3);
    AddNote(w, 0, 0.2, 260, 200, 0.6, Instrument::Lead);
    AddNote(w, 0, 0.2, 520, 400, 0.25, Instrument::Lead);
    AddNoise(w, 0, 0.18, 0.15, 900, false, 91, 0.01);
    return Finish(w, 0.6);
}

Wave RotateBack()
{
    Wave w = Whoosh(0.25, 2500, 500, 101);
    AddNote(w, 0, 0.2, 700, 400, 0.2, Instrument::Sine);
    return Finish(w, 0.45);
}

Wave WhiteBorn()
{
    Wave w = Silence(0.6);
    AddNote(w, 0, 0.5, E6, 0.4, Instrument::Bell);
    AddNote(w, 0.06, 0.45, A5 * 2, 0.3, Instrument::Bell);
    return Finish(w, 0.5);
}

Wave WhiteDie()
{
    Wave w = Silence(0.6);
    AddNote(w, 0, 0.45, C7, C6, 0.35, Instrument::Bell);
    AddNoise(w, 0, 0.4, 0.12, 7000, true, 111, 0.05);
    return Finish(w, 0.5);
}

Wave Wow()
{
    Wave w = Silence(0.8);
    AddNote(w, 0, 0.6, NoteHz(-5), NoteHz(2), 0.6, Instrument::Lead);
    AddNote(w, 0, 0.6, NoteHz(-1), NoteHz(6), 0.3, Instrument::Lead);
    AddEcho(w, 0.1, 0.25);
    return Finish(w, 0.6);
}

Wave Check()
{
    Wave w = Silence(0.12);
    AddNote(w, 0, 0.07, 1100, 1300, 0.5, Instrument::Sine);
    AddNote(w, 0.03, 0.06, 1700, 1700, 0.3, Instrument::Sine);
    return Finish(w, 0.5);
}

struct Effect
{
    const char* name;
    Wave (*make)();
};

const Effect EFFECTS[] = {
    {"balls_group", BallsGroup},
    {"ball_fly", BallFly},
    {"ball_check", BallCheck},
    {"ball_finish", BallFinish},
    {"block", Block},
    {"block_born", [] { return StoneCrack(121); }},
    {"block_die", [] { return StoneCrack(131); }},
    {"bomb", BombTick},
    {"bomb_born", BombBorn},
    {"bomb_die", BombDie},
    {"bonus_game", BonusGame},
    {"button_push", ButtonPush},
    {"button_shake", ButtonShake},
    {"check", Check},
    {"congratulations", Congratulations},
    {"go", Go},
    {"golden_born", [] { return Sparkle(C6, 141); }},
    {"golden_die_bad", GoldenDieBad},
    {"golden_die_good", CoinClink},
    {"idea_found", IdeaFound},
    {"ideametr", IdeaMeter},
    {"mm_flash", MmFlash},
    {"no_moves", NoMoves},
    {"onecolor_born", OnecolorBorn},
    {"onecolor_die", OnecolorDie},
    {"pig_push", PigPush},
    {"ready", Ready},
    {"rotate_back", RotateBack},
    {"statistics", Statistics},
    {"white_born", WhiteBorn},
    {"white_die", WhiteDie},
    {"wow", Wow},
};

void MakeSounds(Output& out)
{
    for (const Effect& e : EFFECTS)
        WriteOgg(out, std::string("sound/") + e.name + ".ogg", e.make(), 0.2f);
}

} // namespace

DATAGEN_RECIPE(MakeSounds);

} // namespace datagen
