// A sprite that steps through frames laid out left to right, row by row, on one texture:
// frames follow the first one to the right; one that would cross the texture's
// right edge starts the next row (one frame height lower) at the left edge.
#pragma once

#include "platform/hgesprite.h"

#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite
{
public:
    // Frames of w x h starting at (x, y) on the texture, at fps frames per second.
    hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& anim);

    // Starts from the first frame of the mode's direction; the first Update after it takes no time.
    void Play();
    void Stop() { m_playing = false; }
    void Resume() { m_playing = true; }
    // Advances by dt seconds while playing.
    void Update(float fDeltaTime);
    bool IsPlaying() const { return m_playing; }

    void SetTexture(HTEXTURE tex);
    // The first frame's place (x1, y1) and the frame size (x2 wide, y2 high).
    void SetTextureRect(float x1, float y1, float x2, float y2);
    // HGEANIM_* bits; other bits are kept for the caller. Jumps to the mode's first frame.
    void SetMode(int mode);
    void SetSpeed(float fps) { m_speed = 1.0f / fps; }
    // Frame numbers wrap around the frame count.
    void SetFrame(int n);
    void SetFrames(int n);

    int GetMode() const { return m_mode; }
    float GetSpeed() const { return 1.0f / m_speed; }
    int GetFrame() const { return m_curFrame; }
    int GetFrames() const { return m_frames; }

private:
    // Moves one frame on by the mode: wraps, turns or stops at the ends.
    void Step();

    float m_firstX, m_firstY; // where the first frame lies on the texture
    int m_origWidth;          // texture width, where the frame rows wrap
    bool m_playing;
    float m_speed; // seconds per frame
    float m_sinceLastFrame;
    int m_mode;
    int m_delta;
    int m_frames;
    int m_curFrame;
};
