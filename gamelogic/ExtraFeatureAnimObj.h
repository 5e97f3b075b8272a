#pragma once

// The look of a special piece drawn over it: the birth, the idle loop and the death
// of a bomb, a blocked, a white, a one-coloured or a golden piece, each with its sound.

#include "framework/RenderEntity.h"

class ExtraFeatureAnimObj : public SimpleAnimatedObj
{
public:
    // Starts the birth of the kind (a FieldElem kind); other kinds loop the model's
    // first animation, silent.
    explicit ExtraFeatureAnimObj(int kind);

    int GetKind() const { return m_kind; }
    // The "ExtraFeatures" animation the look plays now.
    int GetAnimIndex() const { return m_animIndex; }
    // The death of a bomb, blocked or one-coloured look, which then goes; any other goes at once.
    void PlayDeath();
    // Chains a birth to its idle loop.
    void OnAnimationFinished(int layer, int animIndex) override;

    // Loads the births' and deaths' sounds (again for a new application).
    static void LoadSounds();

private:
    enum Sound
    {
        SOUND_BLOCK_BORN = 0,
        SOUND_BOMB_BORN = 1,
        SOUND_ONECOLOR_BORN = 2,
        SOUND_GOLDEN_BORN = 3,
        SOUND_BLOCK_DIE = 4,
        SOUND_BOMB_DIE = 5,
        SOUND_ONECOLOR_DIE = 6,
        NUM_SOUNDS = 7,
    };

    // Plays the animation on layer 0 at the scale; keepTint carries the layer's colour over.
    void Play(int animIndex, bool loop, float scale, bool keepTint);
    static void PlaySound(int sound, bool evenIfPlaying);

    int m_kind;
    int m_animIndex = 0;

    static int s_sounds[NUM_SOUNDS];
};
