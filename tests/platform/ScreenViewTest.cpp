// The engine's screen in a window of another size: a window that would not fit
// the desktop opens smaller, full screen covers the desktop, and in both the
// screen is drawn scaled and centred with the mouse mapped onto it.
#include <SDL.h>

#include "EngineFixture.h"
#include "platform/ScreenView.h"
#include "platform/SdlEngine.h"
#include "platform/hgesprite.h"

namespace
{

SDL_Point WindowSize()
{
    SDL_Point size{0, 0};
    SDL_GetWindowSize(SdlEngine::Instance().GetWindow(), &size.x, &size.y);
    return size;
}

SDL_Rect DesktopBounds()
{
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    return usable;
}

class ScreenViewTest : public EngineFixture
{
protected:
    // Starts the engine again with a window screen and a full-screen screen of these sizes.
    void Restart(int screenW, int screenH, int fullW, int fullH, bool windowed)
    {
        m_hge->System_Shutdown();
        m_hge->System_SetState(HGE_WINDOWED, windowed);
        m_hge->System_SetState(HGE_SCREENWIDTH, screenW);
        m_hge->System_SetState(HGE_SCREENHEIGHT, screenH);
        m_hge->System_SetState(HGE_FSWIDTH, fullW);
        m_hge->System_SetState(HGE_FSHEIGHT, fullH);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        m_white = MakeTexture(1, 1, {0xFFFFFFFF});
    }

    // A white square of the screen, drawn alone on black.
    void DrawSquare(float x, float y, float size)
    {
        hgeSprite white(m_white, 0, 0, 1, 1);
        DrawFrame([&] { white.RenderStretch(x, y, x + size, y + size); });
    }

    // A pixel of the window as shown. Drawing on its own, the engine keeps the screen's frame,
    // which reaches the window through the same view; a point on a bar is black.
    static DWORD WindowPixel(int x, int y, int screenW, int screenH)
    {
        const SDL_Point window = WindowSize();
        int w = 0, h = 0;
        EngineTesting::ReadFrame(&w, &h);
        if (w == window.x && h == window.y)
            return Pixel(x, y);
        const ScreenView view = ScreenView::Fit(screenW, screenH, window.x, window.y);
        const int sx = int(view.ToScreenX(float(x))), sy = int(view.ToScreenY(float(y)));
        if (sx < 0 || sy < 0 || sx >= w || sy >= h || x < view.place.x || x >= view.place.x + view.place.w)
            return 0xFF000000u;
        return Pixel(sx, sy);
    }

    HTEXTURE m_white = 0;
};
} // namespace

TEST(ScreenView, FitsTheScreenInProportionAndCentred)
{
    const struct
    {
        int screenW, screenH, windowW, windowH;
        SDL_Rect place;
        float scale;
    } CASES[] = {
        {1024, 768, 1920, 1080, {240, 0, 1440, 1080}, 1.40625f}, // wider: bars left and right
        {1024, 768, 1024, 1024, {0, 128, 1024, 768}, 1.0f},      // taller: bars above and below
        {2048, 1536, 1024, 768, {0, 0, 1024, 768}, 0.5f},        // smaller, same shape
        {1440, 1080, 1366, 768, {171, 0, 1024, 768}, 768.0f / 1080.0f},
    };
    for (const auto& c : CASES)
    {
        const ScreenView view = ScreenView::Fit(c.screenW, c.screenH, c.windowW, c.windowH);
        EXPECT_FALSE(view.IsIdentity());
        EXPECT_EQ(view.place.x, c.place.x) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(view.place.y, c.place.y) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(view.place.w, c.place.w) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(view.place.h, c.place.h) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(view.scale, c.scale);
        // The screen's corners land on the picture's, and back.
        EXPECT_FLOAT_EQ(view.ToWindowX(float(c.screenW)), float(c.place.x + c.place.w));
        EXPECT_FLOAT_EQ(view.ToScreenY(view.ToWindowY(100.0f)), 100.0f);
    }
    EXPECT_TRUE(ScreenView::Fit(800, 600, 800, 600).IsIdentity());
    EXPECT_TRUE(ScreenView::Fit(0, 0, 800, 600).IsIdentity());
    EXPECT_EQ(ScreenView::Fit(0, 0, 800, 600).ToScreenX(17.0f), 17.0f);
}

TEST(ScreenView, ShrinksOnlyWhatDoesNotFit)
{
    const struct
    {
        int w, h, maxW, maxH, fitW, fitH;
    } CASES[] = {
        {1024, 768, 1920, 1080, 1024, 768}, // fits: unchanged
        {1024, 768, 1366, 740, 986, 740},   // a 1366x768 desktop with a panel
        {1024, 768, 900, 1000, 900, 675},
        {1024, 768, 0, 0, 1024, 768}, // nothing known: unchanged
    };
    for (const auto& c : CASES)
    {
        const SDL_Point fit = ScreenView::ShrinkToFit(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(fit.x, c.fitW) << c.maxW << "x" << c.maxH;
        EXPECT_EQ(fit.y, c.fitH) << c.maxW << "x" << c.maxH;
    }
}

TEST_F(ScreenViewTest, AWindowTooBigForTheDesktopOpensSmallerAndMapsTheMouse)
{
    const SDL_Rect desktop = DesktopBounds();
    ASSERT_GT(desktop.w, 0);
    // Twice the desktop: the window opens at the desktop's size, the screen at half scale.
    const int screenW = desktop.w * 2, screenH = desktop.h * 2;
    Restart(screenW, screenH, screenW, screenH, true);
    const SDL_Point size = WindowSize();
    EXPECT_LE(size.x, desktop.w);
    EXPECT_LE(size.y, desktop.h);
    EXPECT_EQ(m_hge->System_GetState(HGE_SCREENWIDTH), screenW) << "the game keeps its screen";

    DrawSquare(float(screenW) * 0.5f, float(screenH) * 0.5f, 40.0f);
    const float scale = float(size.x) / float(screenW);
    EXPECT_EQ(WindowPixel(size.x / 2 + 10, size.y / 2 + 10, screenW, screenH), 0xFFFFFFFFu);
    EXPECT_EQ(WindowPixel(size.x / 2 - 4, size.y / 2 - 4, screenW, screenH), 0xFF000000u);

    EngineTesting::MouseMoveTo(float(size.x) / 2.0f, float(size.y) / 4.0f);
    EngineTesting::RunFrames(1);
    EXPECT_NEAR(GetMouse(m_hge).x, float(screenW) / 2.0f, 1.0f / scale);
    EXPECT_NEAR(GetMouse(m_hge).y, float(screenH) / 4.0f, 1.0f / scale);
    // A drag's motion counts in screen pixels too.
    EngineTesting::MouseButton(HGEK_LBUTTON, true);
    EngineTesting::RunFrames(1);
    m_hge->Input_SetMousePos(100.0f, 100.0f);
    EngineTesting::MouseMoveTo(float(size.x) / 2.0f + 10.0f, float(size.y) / 4.0f);
    EngineTesting::RunFrames(1);
    EXPECT_NEAR(GetMouse(m_hge).x, 100.0f + 10.0f / scale, 0.01f);
    EngineTesting::MouseButton(HGEK_LBUTTON, false);
    EngineTesting::RunFrames(1);
}

TEST_F(ScreenViewTest, FullScreenLetterboxesTheScreenAndTheWindowComesBack)
{
    const SDL_Rect desktop = DesktopBounds();
    // A square screen on the desktop: bars left and right.
    const int full = desktop.h / 2;
    Restart(WIDTH, HEIGHT, full, full, true);
    const HTEXTURE red = MakeTexture(1, 1, {0xFFFF0000});
    hgeSprite sprite(red, 0, 0, 1, 1);
    m_hge->System_SetState(HGE_WINDOWED, false);
    const SDL_Point size = WindowSize();
    ASSERT_EQ(size.x, desktop.w);
    const ScreenView view = ScreenView::Fit(full, full, size.x, size.y);
    ASSERT_GT(view.place.x, 0);

    DrawFrame([&] { sprite.RenderStretch(0, 0, float(full), float(full)); });
    EXPECT_EQ(WindowPixel(view.place.x + 2, size.y / 2, full, full), 0xFFFF0000u) << "the texture survives the switch";
    EXPECT_EQ(WindowPixel(view.place.x - 2, size.y / 2, full, full), 0xFF000000u) << "a bar";
    EXPECT_EQ(WindowPixel(view.place.x + view.place.w + 1, size.y / 2, full, full), 0xFF000000u) << "a bar";

    EngineTesting::MouseMoveTo(float(view.place.x) + 10.0f * view.scale, 20.0f * view.scale);
    EngineTesting::RunFrames(1);
    EXPECT_NEAR(GetMouse(m_hge).x, 10.0f, 0.5f);
    EXPECT_NEAR(GetMouse(m_hge).y, 20.0f, 0.5f);

    m_hge->System_SetState(HGE_WINDOWED, true);
    EXPECT_EQ(WindowSize().x, WIDTH);
    EXPECT_EQ(WindowSize().y, HEIGHT);
    DrawFrame([&] { sprite.RenderStretch(0, 0, 8, 8); });
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EngineTesting::MouseMoveTo(30.0f, 20.0f);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(m_hge).x, 30.0f);
}
