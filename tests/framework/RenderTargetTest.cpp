#include "framework/RenderTarget.h"

#include <gtest/gtest.h>

#include "framework/SpritesServer.h"
#include "tests/support/HeadlessEngine.h"

// A 64x64 target standing for a 64x32 area: drawing in area coordinates fills
// the square (twice as tall), and drawing the target squeezes it back.
TEST(RenderTargetTest, CapturesTheDrawAreaAndDrawsItBackWithAlpha)
{
    HeadlessEngine engine;
    ASSERT_TRUE(engine.IsStarted());
    SpritesServer sprites(engine.Hge());
    RenderTarget target(64.0f, Vector2(64.0f, 32.0f));

    target.BeginRender();
    sprites.RenderSprite(EMPTY_SPRITE_ID, Vector2(0.0f, 0.0f), Vector2(32.0f, 16.0f), 0xFFFF0000);
    target.EndRender();

    engine.BeginFrame();
    sprites.RenderSprite(EMPTY_SPRITE_ID, Vector2(0.0f, 40.0f), Vector2(64.0f, 64.0f), 0xFFFFFFFF);
    target.SetAlpha(1.0f);
    target.Render();
    engine.EndFrame();
    EXPECT_EQ(HeadlessEngine::Pixel(2, 2), 0xFF0000u);
    EXPECT_EQ(HeadlessEngine::Pixel(30, 14), 0xFF0000u);
    EXPECT_EQ(HeadlessEngine::Pixel(34, 8), 0u); // cleared black
    EXPECT_EQ(HeadlessEngine::Pixel(8, 18), 0u);
    EXPECT_EQ(HeadlessEngine::Pixel(8, 50), 0xFFFFFFu); // below the drawn area

    engine.BeginFrame();
    target.SetAlpha(0.5f);
    target.Render();
    engine.EndFrame();
    EXPECT_NEAR(int(HeadlessEngine::Pixel(8, 8) >> 16), 127, 2);
}

// Test programs start the engine again after its users let it go: a target must not
// keep it, with all it was told, for the rest of the process.
TEST(RenderTargetTest, HoldsTheEngineOnlyWhileItLives)
{
    const hgeCallback frame = [] { return false; };
    {
        HeadlessEngine engine;
        ASSERT_TRUE(engine.IsStarted());
        engine.Hge()->System_SetState(HGE_FRAMEFUNC, frame);
        RenderTarget target(8.0f, Vector2(8.0f, 8.0f));
    }
    HGE* hge = hgeCreate(HGE_VERSION);
    EXPECT_EQ(nullptr, hge->System_GetState(HGE_FRAMEFUNC)) << "the engine starts afresh";
    hge->Release();
}
