/*
 * Checks hgeAnimation without drawing: where each frame lies in the texture, and which frame is
 * current as time passes. The timing tests pass 0 as the texture, since they only set a mode, call
 * Play and feed Update with steps. The first update after Play takes no time, so a test spends one
 * before it counts steps. Time short of a whole frame is carried over to the next update.
 */
#include "EngineFixture.h"
#include "platform/hgeanim.h"

#include <cmath>
#include <limits>

using AnimationTest = EngineFixture;

TEST_F(AnimationTest, FramesRunRightThenWrapToTheNextRow)
{
    const HTEXTURE tex = MakeTexture(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFF));
    // The 4 x 4 frames start at x = 8 in a texture 16 wide, so two fit in the first row. The next
    // row starts at x = 0, not at 8 again.
    hgeAnimation anim(tex, 5, 10, 8, 0, 4, 4);
    const float expected[5][2] = {{8, 0}, {12, 0}, {0, 4}, {4, 4}, {8, 4}};
    for (int frame = 0; frame < 5; ++frame)
    {
        anim.SetFrame(frame);
        float x, y, w, h;
        anim.GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(x, expected[frame][0]) << frame;
        EXPECT_EQ(y, expected[frame][1]) << frame;
        EXPECT_EQ(w, 4.0f);
    }
    // An index outside the range wraps: -1 becomes the last of the 5 frames.
    anim.SetFrame(-1);
    EXPECT_EQ(anim.GetFrame(), 4);
}

TEST_F(AnimationTest, ModesStepLoopTurnAndStop)
{
    struct Case
    {
        const char* name;
        int mode;
        std::vector<int> frames; // after Play, then after each step of one frame time
        bool playingAtEnd;
    };
    // Three frames at 10 per second, so a step of 0.1 s is one frame. Ping-pong shows the end
    // frames once per turn, and a mode without the loop bit stops at its last frame.
    const Case cases[] = {
        {"forward once", HGEANIM_FWD | HGEANIM_NOLOOP, {0, 1, 2, 2, 2}, false},
        {"forward looping", HGEANIM_FWD | HGEANIM_LOOP, {0, 1, 2, 0, 1}, true},
        {"backward looping", HGEANIM_REV | HGEANIM_LOOP, {2, 1, 0, 2, 1}, true},
        {"backward once", HGEANIM_REV, {2, 1, 0, 0}, false},
        {"ping-pong looping", HGEANIM_PINGPONG | HGEANIM_LOOP, {0, 1, 2, 1, 0, 1, 2}, true},
        {"ping-pong once", HGEANIM_PINGPONG, {0, 1, 2, 1, 0, 0}, false},
        {"the game's keep-at-end bit is ignored", HGEANIM_FWD | 8, {0, 1, 2, 2}, false},
    };
    for (const Case& c : cases)
    {
        hgeAnimation anim(0, 3, 10, 0, 0, 4, 4);
        anim.SetMode(c.mode);
        // The mode is returned as it was set, with the extra bit 8 that playing ignores.
        EXPECT_EQ(anim.GetMode(), c.mode);
        anim.Play();
        anim.Update(0.5f); // the first update after Play takes no time
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            EXPECT_EQ(anim.GetFrame(), c.frames[i]) << c.name << " step " << i;
            anim.Update(0.1f);
        }
        EXPECT_EQ(anim.IsPlaying(), c.playingAtEnd) << c.name;
    }
}

TEST_F(AnimationTest, LongStepsSkipFramesAndStopHolds)
{
    hgeAnimation anim(0, 4, 10, 0, 0, 4, 4);
    anim.SetMode(HGEANIM_LOOP);
    anim.Play();
    anim.Update(0);
    // 0.25 s at 0.1 s a frame is two frames, with 0.05 s kept.
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.Stop();
    anim.Update(1.0f);
    EXPECT_EQ(anim.GetFrame(), 2);
    // Unlike Play, which goes back to the first frame, Resume keeps the frame and the time left
    // over.
    anim.Resume();
    anim.Update(0.06f); // with the 0.05 s left over from before: one more frame
    EXPECT_EQ(anim.GetFrame(), 3);
    hgeAnimation copy(anim);
    EXPECT_EQ(copy.GetFrame(), 3);
    EXPECT_TRUE(copy.IsPlaying());
}

TEST_F(AnimationTest, NoSpeedAndNoStepKeepsAnUpdateGoing)
{
    struct Case
    {
        float fps;
        float step;
    };
    // Speeds and steps that could trap a frame-by-frame loop: 1e30 fps for 0.1 s would be 1e29
    // frames, and an infinite speed makes a frame last no time.
    const float INF = std::numeric_limits<float>::infinity();
    const Case cases[] = {{-24.0f, 0.1f}, {0.0f, 0.1f}, {1e30f, 0.1f},   {INF, 0.1f},    {24.0f, 1e30f},
                          {24.0f, INF},   {24.0f, NAN}, {24.0f, -1e30f}, {1e-30f, 1e30f}};
    for (const Case& c : cases)
    {
        hgeAnimation anim(0, 5, c.fps, 0, 0, 4, 4);
        // Looping keeps the animation from stopping at an end, so the updates go on stepping.
        anim.SetMode(HGEANIM_LOOP | HGEANIM_PINGPONG);
        anim.Play();
        anim.Update(0);
        anim.Update(c.step);
        // An ordinary step afterwards shows whether the extreme one left something behind that
        // upsets later updates.
        anim.Update(0.1f);
        // Which frame results is left open; the updates must return and the index must stay within
        // 0 to 4.
        EXPECT_GE(anim.GetFrame(), 0) << c.fps << " fps, step " << c.step;
        EXPECT_LT(anim.GetFrame(), 5) << c.fps << " fps, step " << c.step;
    }
}
