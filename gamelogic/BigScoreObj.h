#pragma once

// A milestone score of a cascade shown big at a fixed place with a "wow": it fades in,
// stays, then swells or shrinks away while fading out.

#include "framework/Obj.h"

#include <string>

class BigScoreObj : public Obj
{
public:
    enum State
    {
        STATE_APPEARING = 0,
        STATE_SHOWN = 1,
        STATE_DISAPPEARING = 2,
    };

    // The banner of the score; its sound plays at the pitch.
    BigScoreObj(int score, float pitch);

    // Shows the score with its digits grouped by three and an exclamation mark: 1'500!.
    void SetScore(int score);
    const char* GetText() const { return m_text; }
    int GetState() const { return m_state; }
    // Loads "wow.ogg" (again for a new application); the loader calls it.
    static void LoadSound();
    static void SetDepthCounter(int counter) { s_depthCounter = counter; }

    void Update(float dt) override;
    void Render() override;

private:
    void SetState(int state, float time);

    char m_text[100] = {};
    int m_state = STATE_APPEARING;
    float m_timer = 0.0f; // seconds left in the state

    static int s_depthCounter;
    static int s_sound;
};

// The decimal digits of the value in groups of three from the right, joined by "'".
std::string GroupDigits(int value);
