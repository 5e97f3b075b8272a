// The pop-up picture and the idea meter on a headless engine: the pop-up's
// fades and end reports at a fixed step, cutting its show short, and the
// meter's clamped value and the part of its picture it draws.
#include "tests/support/SceneFixture.h"

#include "framework/FileServer.h"
#include "gamelogic/Ideameter.h"
#include "gamelogic/PopupImageDisplayer.h"

namespace
{
// Exact in binary, so the timers reach 0 exactly.
const float STEP = 0.125f;

class CountingDisplayer : public PopupImageDisplayer
{
public:
    CountingDisplayer() : PopupImageDisplayer("Green", 0.5f, 3.0f, 0.5f) {}
    void OnFinished() override { ++finished; }
    float LayerAlpha() const { return (GetAnimColor(0) >> 24) / 255.0f; }
    int finished = 0;
};

class PopupImageDisplayerTest : public SceneFixture
{
};

TEST_F(PopupImageDisplayerTest, FadesInStaysFadesOutThenReportsTheEndAtEveryUpdate)
{
    CountingDisplayer popup;
    EXPECT_EQ(0.0f, popup.LayerAlpha());
    // 4 updates in and 1 to change, 24 shown and 1 to change, 4 out, then the end.
    struct Step
    {
        int update;
        int state;
        float alpha;
        int finished;
    } steps[] = {
        {1, PopupImageDisplayer::FADING_IN, 0.25f, 0},  {4, PopupImageDisplayer::FADING_IN, 1.0f, 0},
        {5, PopupImageDisplayer::SHOWING, 1.0f, 0},     {29, PopupImageDisplayer::SHOWING, 1.0f, 0},
        {30, PopupImageDisplayer::FADING_OUT, 1.0f, 0}, {32, PopupImageDisplayer::FADING_OUT, 0.5f, 0},
        {34, PopupImageDisplayer::FADING_OUT, 0.0f, 0}, {35, PopupImageDisplayer::FADING_OUT, 0.0f, 1},
        {37, PopupImageDisplayer::FADING_OUT, 0.0f, 3},
    };
    int done = 0;
    for (const Step& s : steps)
    {
        for (; done < s.update; ++done)
            popup.Update(STEP);
        EXPECT_EQ(s.state, popup.GetState()) << "update " << s.update;
        EXPECT_NEAR(s.alpha, popup.LayerAlpha(), 1.0f / 255.0f) << "update " << s.update;
        EXPECT_EQ(s.finished, popup.finished) << "update " << s.update;
    }
}

TEST_F(PopupImageDisplayerTest, ALifeTimeCanOnlyBeShortenedAndCountsTheTimeShown)
{
    struct Case
    {
        int setAfter; // updates before the call
        float lifeTime;
        int fadeOutAt; // the update that starts the fade-out
    } cases[] = {
        {21, 1.0f, 22}, // after 2 s of a 3 s show: over at once
        {21, 5.0f, 30}, // longer: nothing changes
        {2, 1.0f, 14},  // during the fade-in: only the later show is shorter
    };
    for (const Case& c : cases)
    {
        CountingDisplayer popup;
        int update = 0;
        for (; update < c.setAfter; ++update)
            popup.Update(STEP);
        popup.SetLifeTime(c.lifeTime);
        while (popup.GetState() != PopupImageDisplayer::FADING_OUT && update < 100)
        {
            popup.Update(STEP);
            ++update;
        }
        EXPECT_EQ(c.fadeOutAt, update) << "set " << c.lifeTime << " after " << c.setAfter;
    }
}

TEST_F(PopupImageDisplayerTest, ZeroFadeTimesShowAndHideAtOnce)
{
    PopupImageDisplayer popup("Green", 0.0f, 0.25f, 0.0f);
    popup.Update(STEP);
    EXPECT_EQ(1.0f, (popup.GetAnimColor(0) >> 24) / 255.0f);
    for (int i = 0; i < 4; ++i)
        popup.Update(STEP);
    EXPECT_EQ(PopupImageDisplayer::FADING_OUT, popup.GetState());
    EXPECT_EQ(0u, popup.GetAnimColor(0) >> 24);
}

class IdeameterTest : public SceneFixture
{
protected:
    static void SetUpTestSuite()
    {
        SceneFixture::SetUpTestSuite();
        // 16 x 32: red above, the lowest quarter green.
        std::vector<uint32_t> pixels(16 * 32, RED);
        std::fill(pixels.begin() + 24 * 16, pixels.end(), GREEN);
        s_engine->WritePicture("pic/meter.png", 16, 32, pixels);
        s_engine->StartFileServer();
    }
};

TEST_F(IdeameterTest, ValueIsClampedToTheUnitRange)
{
    Ideameter meter(s_engine->Hge(), "pic/meter.png");
    EXPECT_EQ(0.0f, meter.GetValue());
    const float cases[][2] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}};
    for (const auto& c : cases)
    {
        meter.SetValue(c[0]);
        EXPECT_EQ(c[1], meter.GetValue()) << c[0];
    }
}

TEST_F(IdeameterTest, DrawsTheLowerFractionOfThePictureInTheLowerFractionOfItsRectangle)
{
    Ideameter meter(s_engine->Hge(), "pic/meter.png");
    EXPECT_EQ(Vector2(16.0f, 32.0f), meter.GetSize());
    meter.SetPos(Vector2(8.0f, 8.0f));
    // Picture rows 24..31 (green) land on screen rows 32..39 at a quarter.
    struct Case
    {
        float value;
        int x, y;
        uint32_t color;
    } cases[] = {
        {0.25f, 16, 33, GREEN}, {0.25f, 16, 38, GREEN}, {0.25f, 16, 30, BLACK},
        {0.25f, 16, 41, BLACK}, {0.25f, 6, 36, BLACK},  {0.25f, 25, 36, BLACK},
        {1.0f, 16, 10, RED},    {1.0f, 16, 38, GREEN},  {0.0f, 16, 38, BLACK},
    };
    for (const Case& c : cases)
    {
        meter.SetValue(c.value);
        meter.SetAlpha(0.0f); // plays no part
        BeginFrame();
        meter.Render();
        EndFrame();
        EXPECT_EQ(Rgb(c.color), Pixel(c.x, c.y)) << "value " << c.value << " at " << c.x << ", " << c.y;
    }
}
} // namespace
