/*
 * Plays a special piece's effect as a chain on animation layer 0: the constructor starts the birth
 * and its sound, OnAnimationFinished follows a finished birth with the idle loop, and PlayDeath
 * swaps in the death and has the object kill itself when that ends. The sound ids are shared by
 * all instances, so LoadSounds has to run before the first one is made.
 */
#include "gamelogic/ExtraFeatureAnimObj.h"

#include "framework/Application.h"
#include "framework/SoundsServer.h"
#include "gamelogic/FieldElem.h"
#include "gamelogic/GameLogic.h"

// Indexed by Sound; -1 stands for not loaded until LoadSounds writes the ids.
int ExtraFeatureAnimObj::s_sounds[NUM_SOUNDS] = {-1, -1, -1, -1, -1, -1, -1};

namespace
{
// Animations of the "ExtraFeatures" model.
enum Anim
{
    ANIM_BOMB_BORN = 1,
    ANIM_BOMB_IDLE = 2,
    ANIM_BOMB_DIE = 3,
    ANIM_BLOCK_BORN = 4,
    ANIM_BLOCK_IDLE = 5,
    ANIM_BLOCK_DIE = 6,
    ANIM_WHITE = 7,
    ANIM_GOLDEN = 8,
    ANIM_ONECOLOR_BORN = 9,
    ANIM_ONECOLOR_IDLE = 10,
    ANIM_ONECOLOR_DIE = 11,
};

// Same order as the Sound enum, because LoadSounds pairs the two by index: entry 4,
// "block_die.ogg", becomes SOUND_BLOCK_DIE.
const char* const SOUND_FILES[] = {"block_born.ogg", "bomb_born.ogg", "onecolor_born.ogg", "golden_born.ogg",
                                   "block_die.ogg",  "bomb_die.ogg",  "onecolor_die.ogg"};

} // namespace

ExtraFeatureAnimObj::ExtraFeatureAnimObj(int kind) : SimpleAnimatedObj("ExtraFeatures"), m_kind(kind)
{
    switch (kind)
    {
    case EXTRA_BOMB:
        Play(ANIM_BOMB_BORN, false, 1.0f, false);
        PlaySound(SOUND_BOMB_BORN, true);
        break;
    case EXTRA_BLOCKED:
        Play(ANIM_BLOCK_BORN, false, 1.0f, false);
        PlaySound(SOUND_BLOCK_BORN, true);
        break;
    case EXTRA_WHITE:
        Play(ANIM_WHITE, false, 1.0f, false);
        // White has no idle loop to follow, so it goes by itself when its single run ends.
        SetKillOnAnimEnd();
        break;
    case EXTRA_ONECOLORED:
        Play(ANIM_ONECOLOR_BORN, false, GameCfg().OneColoredBornScale, false);
        PlaySound(SOUND_ONECOLOR_BORN, true);
        break;
    case EXTRA_GOLDEN:
        Play(ANIM_GOLDEN, true, 1.0f, false);
        PlaySound(SOUND_GOLDEN_BORN, true);
        break;
    default:
        break;
    }
}

// Looked up on every call: the sounds server hands out a loaded sound's id again, and an
// application made anew (as every test suite does) gets ids of its own.
void ExtraFeatureAnimObj::LoadSounds()
{
    for (int i = 0; i < NUM_SOUNDS; ++i)
        s_sounds[i] = g_app->GetSoundsServer()->LoadSound(SOUND_FILES[i], true);
}

void ExtraFeatureAnimObj::PlaySound(int sound, bool evenIfPlaying)
{
    g_app->GetSoundsServer()->PlaySound(s_sounds[sound], false, evenIfPlaying, 1.0f);
}

void ExtraFeatureAnimObj::Play(int animIndex, bool loop, float scale, bool keepTint)
{
    // Read before SetAnimation so that the old colour can be put back on the new animation.
    const DWORD tint = GetAnimColor(0);
    m_animIndex = animIndex;
    SetAnimation(0, animIndex, loop);
    SetAnimScale(0, scale);
    if (keepTint)
        SetAnimColor(0, tint);
}

void ExtraFeatureAnimObj::OnAnimationFinished(int layer, int animIndex)
{
    SimpleAnimatedObj::OnAnimationFinished(layer, animIndex);
    switch (animIndex)
    {
    case ANIM_BOMB_BORN:
        Play(ANIM_BOMB_IDLE, true, 1.0f, false);
        break;
    case ANIM_BLOCK_BORN:
        Play(ANIM_BLOCK_IDLE, true, 1.0f, false);
        break;
    case ANIM_ONECOLOR_BORN:
        // The tint the layer had during the birth is carried into the loop; the bomb and block
        // loops start without it.
        Play(ANIM_ONECOLOR_IDLE, true, GameCfg().OneColoredShowScale, true);
        break;
    default:
        break;
    }
}

void ExtraFeatureAnimObj::PlayDeath()
{
    switch (m_kind)
    {
    case EXTRA_BOMB:
        Play(ANIM_BOMB_DIE, false, GameCfg().BombDieScale, false);
        PlaySound(SOUND_BOMB_DIE, false);
        break;
    case EXTRA_BLOCKED:
        Play(ANIM_BLOCK_DIE, false, 1.0f, false);
        PlaySound(SOUND_BLOCK_DIE, false);
        break;
    case EXTRA_ONECOLORED:
        Play(ANIM_ONECOLOR_DIE, false, GameCfg().OneColoredDieScale, true);
        PlaySound(SOUND_ONECOLOR_DIE, true);
        break;
    default:
        // White, golden and other kinds have no death animation; returning here skips the wait for
        // one to end.
        Kill();
        return;
    }
    SetKillOnAnimEnd();
}
