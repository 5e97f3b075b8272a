// The game's short sound effects, synthesised: pops and whooshes for the
// board, chimes that the game raises in semitones, knocks and cracks for the
// stones, a fuse and a blast for the bomb, clicks for the buttons, jingles
// for success and a sung "uh-oh". Each is levelled to the loudness of its
// role, so the board's sounds carry over the music and the ticks stay small.
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <cmath>

namespace datagen
{

namespace
{

const double C5 = NoteHz(3), D5 = NoteHz(5), E5 = NoteHz(7), G5 = NoteHz(10), A5 = NoteHz(12), C6 = NoteHz(15),
             D6 = NoteHz(17), E6 = NoteHz(19), G6 = NoteHz(22), A6 = NoteHz(24), C7 = NoteHz(27);

// Room for the tails to ring out; the finish trims what stays silent.
Wave Shot(double seconds)
{
    return Silence(seconds + 1.0);
}

// A rising figure, each note doubled an octave up by a soft bell.
Wave Arpeggio(const std::vector<double>& notes, double step, double noteLen, Instrument inst)
{
    Wave w = Shot(step * notes.size() + noteLen);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        AddNote(w, step * i, noteLen, notes[i], 0.5, inst);
        AddNote(w, step * i, noteLen * 0.6, notes[i] * 2, 0.12, Instrument::Bell);
    }
    return w;
}

// Pieces leave the board with a soft pop, then fly off in a rising whoosh.
Wave BallFly()
{
    Wave w = Shot(0.45);
    AddNote(w, 0, 0.07, 950, 380, 0.7, Instrument::Sine);
    AddNoiseBand(w, 0, 0.03, 0.2, 2500, 1200, 1.2, {0.001, 0, 0.01, 0.01}, 11);
    AddNoiseBand(w, 0.02, 0.4, 0.6, 450, 2600, 1.8, {0.12, 0, 0, 0.2}, 12);
    AddNoiseBand(w, 0.02, 0.4, 0.2, 900, 4200, 2.5, {0.15, 0, 0, 0.18}, 13);
    AddRoom(w, 0.6, 0.12);
    return w;
}

// A piece reaches the pig: a glassy plink, raised a semitone with each wave.
Wave BallFinish()
{
    Wave w = Shot(0.35);
    AddNote(w, 0, 0.12, C6, 0.5, Instrument::Pluck);
    AddNote(w, 0, 0.25, C7, 0.12, Instrument::Bell);
    AddNote(w, 0.045, 0.25, G6, 0.35, Instrument::Glass);
    AddRoom(w, 0.5, 0.1);
    return w;
}

// A group lights up.
Wave BallsGroup()
{
    Wave w = Shot(0.3);
    AddNote(w, 0, 0.18, E6, 0.4, Instrument::Bell);
    AddNote(w, 0.04, 0.2, G6, 0.3, Instrument::Bell);
    AddNoiseBand(w, 0, 0.25, 0.05, 7000, 9000, 2.0, {0.02, 0, 0.06, 0.05}, 21);
    AddRoom(w, 0.5, 0.12);
    return w;
}

// A finger on a piece: a small wooden tick.
Wave BallCheck()
{
    Wave w = Shot(0.06);
    AddNoiseBand(w, 0, 0.014, 0.6, 3200, 2200, 2.0, {0.0004, 0, 0.003, 0.004}, 3);
    AddNote(w, 0, 0.04, 1500, 1200, 0.3, Instrument::Sine);
    return w;
}

// A stone stops the ring: a dull clunk.
Wave Block()
{
    Wave w = Shot(0.2);
    AddThump(w, 0, 0.8, 220, 110, 0.05);
    AddNoiseBand(w, 0, 0.08, 0.5, 900, 500, 1.2, {0.001, 0, 0.02, 0.02}, 5);
    AddNote(w, 0, 0.06, 330, 300, 0.25, Instrument::Pluck);
    return w;
}

// A stone forms: a low grind that settles with a knock.
Wave BlockBorn()
{
    Wave w = Shot(0.45);
    AddNoiseBand(w, 0, 0.35, 0.6, 180, 380, 1.5, {0.08, 0.1, 0.1, 0.08}, 121);
    AddCrackle(w, 0.02, 0.3, 0.25, 40, 1400, 122);
    AddThump(w, 0.3, 0.7, 200, 120, 0.05);
    AddNoiseBand(w, 0.3, 0.06, 0.4, 1200, 700, 1.5, {0.001, 0, 0.015, 0.02}, 123);
    AddRoom(w, 0.5, 0.1);
    return w;
}

// A stone shatters: a crack, then a shower of chips.
Wave BlockDie()
{
    Wave w = Shot(0.6);
    AddNoiseBand(w, 0, 0.03, 0.9, 3000, 1500, 0.8, {0.0005, 0, 0.008, 0.01}, 131);
    AddThump(w, 0, 0.6, 160, 70, 0.07);
    AddCrackle(w, 0.005, 0.45, 0.5, 260, 2600, 132);
    AddCrackle(w, 0.02, 0.6, 0.35, 110, 900, 133);
    AddRoom(w, 0.6, 0.12);
    return w;
}

// The bomb's fuse, one second of tick and tock that loops seamlessly.
Wave BombTick()
{
    Wave w = Silence(1.0);
    const double tick = 0.005, tock = 0.505;
    AddNoiseBand(w, tick, 0.01, 0.5, 4000, 3000, 3.0, {0.0005, 0, 0.003, 0.004}, 20);
    AddNote(w, tick, 0.05, 1800, 0.2, Instrument::Metal);
    AddNoiseBand(w, tock, 0.01, 0.5, 2600, 2000, 3.0, {0.0005, 0, 0.003, 0.004}, 21);
    AddNote(w, tock, 0.05, 1350, 0.2, Instrument::Metal);
    return w;
}

// A bomb appears: a fuse fizzes alight with a spark.
Wave BombBorn()
{
    Wave w = Shot(0.55);
    AddNote(w, 0, 0.15, 300, 700, 0.4, Instrument::Sine);
    AddNoiseBand(w, 0, 0.5, 0.4, 3000, 6000, 1.5, {0.01, 0.2, 0.15, 0.1}, 31);
    AddCrackle(w, 0.02, 0.45, 0.3, 80, 5000, 32);
    AddRoom(w, 0.5, 0.1);
    return w;
}

// The bomb goes off: a low body, a crack, a roar that closes down, debris.
Wave BombDie()
{
    Wave w = Shot(1.2);
    AddThump(w, 0, 1.0, 110, 38, 0.18);
    AddNoiseBand(w, 0, 0.05, 0.9, 1800, 900, 0.7, {0.0005, 0, 0.02, 0.02}, 41);
    AddNoiseBand(w, 0.005, 1.2, 0.9, 4000, 150, 0.8, {0.004, 0.03, 0.25, 0.3}, 42, Band::Low);
    AddCrackle(w, 0.03, 0.9, 0.35, 160, 1800, 43);
    AddRoom(w, 1.0, 0.2);
    return w;
}

Wave BonusGame()
{
    Wave w = Arpeggio({G5, C6, E6, G6, E6, G6}, 0.08, 0.25, Instrument::Lead);
    AddRoom(w, 0.8, 0.18);
    return w;
}

// A button pressed: a crisp little click.
Wave ButtonPush()
{
    Wave w = Shot(0.05);
    AddNote(w, 0, 0.035, 1100, 700, 0.6, Instrument::Sine);
    AddNoiseBand(w, 0, 0.01, 0.3, 4000, 3000, 2.0, {0.0004, 0, 0.003, 0.004}, 51);
    return w;
}

// A soft wooden rattle that loops while the mouse rests on a button.
Wave ButtonShake()
{
    Wave w = Silence(0.4);
    for (int i = 0; i < 4; ++i)
    {
        AddNoiseBand(w, i * 0.1 + 0.002, 0.03, 0.5, 2800, 2400, 3.0, {0.0005, 0, 0.006, 0.008}, 60 + i);
        AddNote(w, i * 0.1 + 0.002, 0.02, 900 + 60 * (i % 2), 0.15, Instrument::Pluck);
    }
    return w;
}

// A check box ticks: two small rising clicks.
Wave Check()
{
    Wave w = Shot(0.1);
    AddNote(w, 0, 0.05, 1100, 1300, 0.5, Instrument::Sine);
    AddNote(w, 0.03, 0.05, 1700, 1700, 0.3, Instrument::Sine);
    return w;
}

Wave Congratulations()
{
    Wave w = Arpeggio({C5, E5, G5, C6, E6, G6, C7}, 0.09, 0.5, Instrument::Bell);
    for (double f : {C5, E5, G5})
        AddNote(w, 0.63, 0.8, f, 0.25, Instrument::Pad);
    AddNote(w, 0.63, 0.9, C6, 0.25, Instrument::Glass);
    AddCrackle(w, 0.6, 0.9, 0.06, 30, 7000, 151);
    AddRoom(w, 1.2, 0.25);
    return w;
}

// "Go!": a bright chord stab on a rising swoosh.
Wave Go()
{
    Wave w = Shot(0.7);
    AddNoiseBand(w, 0, 0.18, 0.3, 600, 4000, 1.5, {0.12, 0, 0, 0.05}, 161);
    AddNote(w, 0.12, 0.5, C6, 0.45, Instrument::Lead);
    AddNote(w, 0.12, 0.5, E6, 0.3, Instrument::Bell);
    AddNote(w, 0.12, 0.5, G6, 0.25, Instrument::Bell);
    AddRoom(w, 0.9, 0.2);
    return w;
}

Wave Ready()
{
    Wave w = Shot(0.8);
    AddNote(w, 0, 0.3, C5, 0.5, Instrument::Lead);
    AddNote(w, 0.3, 0.4, G5, 0.5, Instrument::Lead);
    AddEcho(w, 0.12, 0.3);
    AddRoom(w, 0.8, 0.15);
    return w;
}

// A golden piece arrives in a shimmer.
Wave GoldenBorn()
{
    Wave w = Shot(0.6);
    const double steps[] = {0, 4, 7, 12, 16, 19};
    for (int i = 0; i < 6; ++i)
        AddNote(w, i * 0.05, 0.3, C6 * std::pow(2.0, steps[i] / 12.0), 0.35, Instrument::Bell);
    AddNoiseBand(w, 0, 0.4, 0.06, 7000, 9500, 2.0, {0.05, 0, 0.15, 0.1}, 141);
    AddRoom(w, 0.9, 0.2);
    return w;
}

// A golden piece lost: a sad falling pluck and a fizzle.
Wave GoldenDieBad()
{
    Wave w = Shot(0.6);
    AddNote(w, 0, 0.2, G5, 0.5, Instrument::Pluck);
    AddNote(w, 0.18, 0.4, E5, NoteHz(6), 0.5, Instrument::Pluck);
    AddNoiseBand(w, 0.18, 0.35, 0.15, 1500, 300, 1.5, {0.02, 0, 0.1, 0.1}, 171);
    AddRoom(w, 0.6, 0.12);
    return w;
}

// A golden piece caught: two coins clink.
Wave GoldenDieGood()
{
    Wave w = Shot(0.5);
    AddNote(w, 0, 0.4, NoteHz(31), 0.5, Instrument::Metal);
    AddNote(w, 0.07, 0.35, NoteHz(34), 0.4, Instrument::Metal);
    AddRoom(w, 0.5, 0.12);
    return w;
}

Wave IdeaFound()
{
    Wave w = Arpeggio({C5, E5, G5, C6}, 0.1, 0.4, Instrument::Pluck);
    AddRoom(w, 0.8, 0.18);
    return w;
}

// A rising bubbling tone while the idea meter fills (stopped when it is full).
Wave IdeaMeter()
{
    Wave w = Silence(3.0);
    for (int i = 0; i < 30; ++i)
    {
        const double f = C5 * std::pow(2.0, i / 15.0);
        AddNote(w, i * 0.1, 0.08, f, 0.35, Instrument::Pluck);
        AddNote(w, i * 0.1 + 0.02, 0.06, f * 1.5, 0.1, Instrument::Glass);
    }
    return w;
}

// The main menu's title flashes: a falling shimmer of bells.
Wave MmFlash()
{
    Wave w = Shot(0.9);
    AddNoiseBand(w, 0, 0.6, 0.1, 9000, 5000, 2.0, {0.15, 0, 0.2, 0.2}, 71);
    for (int i = 0; i < 5; ++i)
        AddNote(w, 0.1 + i * 0.07, 0.4, C7 * std::pow(2.0, -i * 2 / 12.0), 0.2, Instrument::Bell);
    AddRoom(w, 1.0, 0.25);
    return w;
}

// "Uh-oh", sung.
Wave NoMoves()
{
    Wave w = Shot(0.8);
    AddNote(w, 0, 0.24, NoteHz(-2), NoteHz(-3), 0.6, Instrument::VoiceAh);
    AddNote(w, 0.3, 0.42, NoteHz(-7), NoteHz(-9), 0.6, Instrument::VoiceOo);
    AddRoom(w, 0.6, 0.12);
    return w;
}

// A one-coloured piece arrives: a rainbow of rising chimes.
Wave OnecolorBorn()
{
    Wave w = Shot(0.7);
    const double steps[] = {0, 2, 4, 7, 9, 12, 14, 16};
    for (int i = 0; i < 8; ++i)
        AddNote(w, i * 0.04, 0.3, C6 * std::pow(2.0, steps[i] / 12.0), 0.25,
                i % 2 ? Instrument::Glass : Instrument::Bell);
    AddRoom(w, 0.9, 0.2);
    return w;
}

// A one-coloured piece goes off: its rays sweep up.
Wave OnecolorDie()
{
    Wave w = Shot(0.6);
    AddNoiseBand(w, 0, 0.55, 0.5, 400, 6000, 2.0, {0.15, 0, 0, 0.25}, 81);
    AddNote(w, 0, 0.5, C5, C7, 0.25, Instrument::Glass);
    AddRoom(w, 0.8, 0.15);
    return w;
}

// The pig is poked: an "oink" with a snort.
Wave PigPush()
{
    Wave w = Shot(0.3);
    AddNote(w, 0, 0.2, 300, 190, 0.6, Instrument::VoiceAh);
    AddNoiseBand(w, 0, 0.12, 0.3, 700, 400, 1.5, {0.01, 0, 0.05, 0.03}, 91);
    return w;
}

// The ring turns back: a soft falling whoosh.
Wave RotateBack()
{
    Wave w = Shot(0.3);
    AddNoiseBand(w, 0, 0.28, 0.5, 2500, 500, 1.8, {0.06, 0, 0, 0.15}, 101);
    AddNote(w, 0, 0.2, 700, 400, 0.2, Instrument::Sine);
    return w;
}

// A line of the statistics appears: a small tock.
Wave Statistics()
{
    Wave w = Shot(0.2);
    AddNote(w, 0, 0.12, A5, 0.5, Instrument::Pluck);
    AddNote(w, 0.02, 0.12, E6, 0.2, Instrument::Bell);
    return w;
}

// A white piece arrives: an airy chime.
Wave WhiteBorn()
{
    Wave w = Shot(0.5);
    AddNote(w, 0, 0.45, E6, 0.4, Instrument::Glass);
    AddNote(w, 0.06, 0.4, A6, 0.3, Instrument::Glass);
    AddNoiseBand(w, 0, 0.3, 0.05, 6000, 8000, 1.5, {0.05, 0, 0.1, 0.1}, 111);
    AddRoom(w, 0.9, 0.2);
    return w;
}

// The pieces turn white: a bell sinking through a breath of air.
Wave WhiteDie()
{
    Wave w = Shot(0.5);
    AddNote(w, 0, 0.45, C7, C6, 0.35, Instrument::Bell);
    AddNoiseBand(w, 0, 0.4, 0.15, 8000, 3000, 1.5, {0.05, 0, 0.15, 0.1}, 112);
    AddRoom(w, 0.9, 0.2);
    return w;
}

// A big score: a sung, rising "wow" with a sparkle.
Wave Wow()
{
    Wave w = Shot(0.7);
    AddNote(w, 0, 0.55, NoteHz(-5), NoteHz(2), 0.6, Instrument::VoiceAh);
    AddNote(w, 0, 0.55, NoteHz(-1), NoteHz(6), 0.25, Instrument::VoiceAh);
    AddCrackle(w, 0.2, 0.5, 0.05, 40, 7500, 181);
    AddRoom(w, 0.8, 0.18);
    return w;
}

enum class Shape
{
    OneShot, // trimmed after its tail, with soft edges
    Loop,    // played over and over: kept whole, ends joined
};

struct Effect
{
    const char* name;
    Wave (*make)();
    double lufs;
    Shape shape = Shape::OneShot;
};

// The loudness of each role: the bomb's blast on top, then the board's own
// sounds and the jingles, the ticks and loops below them (the music sits
// lower still).
const Effect EFFECTS[] = {
    {"bomb_die", BombDie, -12},
    {"ball_fly", BallFly, -15},
    {"ball_finish", BallFinish, -16},
    {"balls_group", BallsGroup, -16.5},
    {"block", Block, -18},
    {"block_born", BlockBorn, -18},
    {"block_die", BlockDie, -15},
    {"bomb_born", BombBorn, -17},
    {"golden_born", GoldenBorn, -18},
    {"golden_die_bad", GoldenDieBad, -17},
    {"golden_die_good", GoldenDieGood, -16},
    {"onecolor_born", OnecolorBorn, -17},
    {"onecolor_die", OnecolorDie, -16},
    {"pig_push", PigPush, -17},
    {"rotate_back", RotateBack, -19},
    {"white_born", WhiteBorn, -18},
    {"white_die", WhiteDie, -17},
    {"bonus_game", BonusGame, -16},
    {"congratulations", Congratulations, -15},
    {"go", Go, -16},
    {"idea_found", IdeaFound, -16},
    {"ideametr", IdeaMeter, -20},
    {"mm_flash", MmFlash, -19},
    {"no_moves", NoMoves, -17},
    {"ready", Ready, -17},
    {"wow", Wow, -15},
    {"ball_check", BallCheck, -21},
    {"button_push", ButtonPush, -21},
    {"check", Check, -21},
    {"statistics", Statistics, -20},
    {"bomb", BombTick, -26, Shape::Loop},
    {"button_shake", ButtonShake, -29, Shape::Loop},
};

void MakeSound(Output& out, const Effect& e)
{
    Wave w = e.make();
    if (e.shape == Shape::OneShot)
    {
        TrimTail(w);
        FadeEdges(w);
    }
    LevelTo(w, e.lufs);
    WriteOgg(out, std::string("sound/") + e.name + ".ogg", w, 0.5f);
}

void MakeSounds(Output& out)
{
    for (const Effect& e : EFFECTS)
        MakeSound(out, e);
}

} // namespace

DATAGEN_RECIPE(MakeSounds);

} // namespace datagen
