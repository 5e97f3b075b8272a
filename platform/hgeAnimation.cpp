#include "platform/hgeanim.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h), m_firstX(x), m_firstY(y), m_origWidth(int(m_texWidth)), m_playing(false),
      m_speed(1.0f / fps), m_sinceLastFrame(-1.0f), m_mode(HGEANIM_FWD | HGEANIM_LOOP), m_delta(1),
      m_frames(nframes > 0 ? nframes : 1), m_curFrame(0)
{
    SetFrame(0);
}

hgeAnimation::hgeAnimation(const hgeAnimation& anim) = default;

void hgeAnimation::SetMode(int mode)
{
    m_mode = mode;
    if (mode & HGEANIM_REV)
    {
        m_delta = -1;
        SetFrame(m_frames - 1);
    }
    else
    {
        m_delta = 1;
        SetFrame(0);
    }
}

void hgeAnimation::Play()
{
    m_playing = true;
    m_sinceLastFrame = -1.0f;
    SetMode(m_mode);
}

void hgeAnimation::Update(float fDeltaTime)
{
    if (!m_playing)
        return;
    // The first update after Play shows the first frame for a whole frame time.
    if (m_sinceLastFrame < 0.0f)
        m_sinceLastFrame = 0.0f;
    else
        m_sinceLastFrame += fDeltaTime;
    // No speed never steps; a step of ages plays at most a couple of rounds and lets the
    // rest of the time go, so no speed and no step can keep this loop running.
    if (!(m_speed > 0.0f) || !std::isfinite(m_sinceLastFrame))
    {
        m_sinceLastFrame = 0.0f;
        return;
    }
    const int maxSteps = 2 * m_frames + 2;
    for (int steps = 0; m_playing && m_sinceLastFrame >= m_speed; ++steps)
    {
        if (steps == maxSteps)
        {
            m_sinceLastFrame = std::fmod(m_sinceLastFrame, m_speed);
            break;
        }
        m_sinceLastFrame -= m_speed;
        Step();
    }
}

void hgeAnimation::Step()
{
    const int next = m_curFrame + m_delta;
    if (next >= 0 && next < m_frames)
    {
        SetFrame(next);
        return;
    }
    const bool loop = (m_mode & HGEANIM_LOOP) != 0;
    if (m_mode & HGEANIM_PINGPONG)
    {
        // Turn at the end; a single pass ends back where it started.
        const bool backAtStart = (m_delta < 0) != ((m_mode & HGEANIM_REV) != 0);
        if (backAtStart && !loop)
        {
            m_playing = false;
            return;
        }
        m_delta = -m_delta;
        if (m_frames > 1)
            SetFrame(m_curFrame + m_delta);
        return;
    }
    if (!loop)
    {
        m_playing = false;
        return;
    }
    SetFrame(m_delta > 0 ? 0 : m_frames - 1);
}

void hgeAnimation::SetTexture(HTEXTURE tex)
{
    hgeSprite::SetTexture(tex);
    m_origWidth = int(m_texWidth);
}

void hgeAnimation::SetTextureRect(float x1, float y1, float x2, float y2)
{
    m_firstX = x1;
    m_firstY = y1;
    m_width = x2;
    m_height = y2;
    SetFrame(m_curFrame);
}

void hgeAnimation::SetFrames(int n)
{
    m_frames = n > 0 ? n : 1;
    SetFrame(m_curFrame);
}

void hgeAnimation::SetFrame(int n)
{
    n %= m_frames;
    if (n < 0)
        n += m_frames;
    m_curFrame = n;
    // Frames run left to right from the first one, then row by row from the texture's left edge.
    const int w = int(m_width) > 0 ? int(m_width) : 1;
    const int h = int(m_height);
    const int firstX = int(m_firstX), firstY = int(m_firstY);
    const int inFirstRow = (m_origWidth - firstX) / w;
    const int perRow = m_origWidth / w > 0 ? m_origWidth / w : 1;
    float fx, fy;
    if (n < inFirstRow)
    {
        fx = float(firstX + n * w);
        fy = float(firstY);
    }
    else
    {
        const int rest = n - inFirstRow;
        fx = float((rest % perRow) * w);
        fy = float(firstY + h * (1 + rest / perRow));
    }
    hgeSprite::SetTextureRect(fx, fy, m_width, m_height, false);
}
