/*
 * Draws small scenes through the engine into a 64 by 48 window and compares single pixels read
 * back with worked-out colours. Quads come from ColorQuad, sprites from textures made in memory.
 * Tests of placement run tables of cases through Check, which draws a case in its own frame and
 * then probes pixels just inside and just outside the expected edges. The rest cover blending,
 * render targets, scene rules, saved frames and when pictures hold their pixels. The last test
 * builds its own full-screen engine instead of using the fixture.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "platform/hgesprite.h"

namespace
{
// Full alpha, because Pixel sets the alpha bits of what it reads and whole values are compared.
const DWORD RED = 0xFFFF0000;
const DWORD BLUE = 0xFF0000FF;
const DWORD BLACK = 0xFF000000;

// The corners run top left, top right, bottom right, bottom left. The right and bottom edges are
// exclusive: 0 to 4 lights pixels 0 to 3. With texture 0 the quad shows its corner colours alone.
hgeQuad ColorQuad(float x1, float y1, float x2, float y2, DWORD col, int blend = BLEND_DEFAULT)
{
    hgeQuad q{};
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, col, 0, 0};
    q.tex = 0;
    q.blend = blend;
    return q;
}

struct Point
{
    int x, y;
};

// One drawing with the pixels that prove it; the name goes into the failure message to tell the
// cases apart.
struct DrawCase
{
    const char* name;
    std::function<void(HGE*)> draw;
    std::vector<Point> red;   // pixels that must be drawn
    std::vector<Point> black; // pixels that must stay clear
};
} // namespace

class GraphicsTest : public EngineFixture
{
protected:
    // DrawFrame clears to black first, so a black pixel means this case drew nothing there.
    void Check(const DrawCase& c)
    {
        DrawFrame([&] { c.draw(m_hge); });
        for (const Point& p : c.red)
            EXPECT_EQ(Pixel(p.x, p.y), RED) << c.name << " at " << p.x << "," << p.y;
        for (const Point& p : c.black)
            EXPECT_EQ(Pixel(p.x, p.y), BLACK) << c.name << " at " << p.x << "," << p.y;
    }
};

TEST_F(GraphicsTest, TransformAndClippingPlaceQuadsInScreenPixels)
{
    // The cases capture this by reference and run in the loop below, so it has to outlive them.
    const hgeQuad unit = ColorQuad(0, 0, 4, 4, RED);
    const DrawCase cases[] = {
        {"no transform", [&](HGE* h) { h->Gfx_RenderQuad(&unit); }, {{0, 0}, {3, 3}}, {{4, 4}, {4, 0}}},
        {"letterbox scale 2 and offset (8, 4)",
         [&](HGE* h) {
             // A coordinate c lands at offset + 2c, so the quad covers x 8 to 16 and y 4 to 12,
             // with (15, 11) its last pixel. Probing (3, 3) shows that nothing stays at the
             // untransformed place.
             h->Gfx_SetTransform(0, 0, 8, 4, 0, 2, 2);
             h->Gfx_RenderQuad(&unit);
         },
         {{8, 4}, {15, 11}},
         {{7, 4}, {16, 12}, {3, 3}}},
        {"clipping cuts in screen pixels and keeps the transform",
         [&](HGE* h) {
             h->Gfx_SetTransform(0, 0, 8, 4, 0, 2, 2);
             // Cuts at screen x 12, halfway through the enlarged quad. Were the clip scaled along
             // with the drawing, it would reach past x 15 and (12, 4) would be red.
             h->Gfx_SetClipping(0, 0, 12, HEIGHT);
             h->Gfx_RenderQuad(&unit);
         },
         {{8, 4}, {11, 11}},
         {{12, 4}, {15, 11}}},
        {"clipping all zeros turns it off",
         [&](HGE* h) {
             // This clip alone would hide (3, 3), so a red pixel there proves that the second call
             // lifted it.
             h->Gfx_SetClipping(0, 0, 2, 2);
             h->Gfx_SetClipping();
             h->Gfx_RenderQuad(&unit);
         },
         {{3, 3}},
         {}},
        {"rotation about the centre",
         [&](HGE* h) {
             // A quarter turn about (10, 10) sends (x, y) to (20 - y, x), so the bar moves from x
             // 10 to 20, y 10 to 14 into x 6 to 10, y 10 to 20. The black probes lie where it was
             // before turning.
             const hgeQuad bar = ColorQuad(10, 10, 20, 14, RED);
             h->Gfx_SetTransform(10, 10, 0, 0, float(M_PI / 2), 1, 1);
             h->Gfx_RenderQuad(&bar);
         },
         {{8, 15}, {7, 19}},
         {{12, 12}, {15, 11}}},
        {"all zeros reset the transform",
         [&](HGE* h) {
             h->Gfx_SetTransform(0, 0, 8, 4, 0, 2, 2);
             h->Gfx_SetTransform();
             h->Gfx_RenderQuad(&unit);
         },
         {{0, 0}, {3, 3}},
         {{8, 4}}},
    };
    for (const DrawCase& c : cases)
        Check(c);
}

TEST_F(GraphicsTest, SpritesPlaceByHotSpotRotationScaleAndStretch)
{
    // White texels multiplied by the sprite's colour give exactly that colour, so the probes can
    // compare for equality.
    const HTEXTURE white = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    hgeSprite square(white, 0, 0, 2, 2); // 2 x 2 texels drawn at their own size
    square.SetColor(RED);
    hgeSprite bar(white, 0, 0, 2, 2);
    bar.SetTextureRect(0, 0, 2, 2);
    bar.SetColor(RED);
    // In the quarter turn, the 2 x 2 square is scaled to 8 x 4 first and then turned about (20,
    // 20), which leaves x 16 to 20 and y 20 to 28.
    const DrawCase cases[] = {
        {"hot spot at the middle",
         [&](HGE*) {
             hgeSprite s(white, 0, 0, 2, 2);
             s.SetColor(RED);
             // With the hot spot at (1, 1), rendering at (10, 10) starts the sprite at (9, 9).
             s.SetHotSpot(1, 1);
             s.Render(10, 10);
         },
         {{9, 9}, {10, 10}},
         {{8, 9}, {11, 10}}},
        {"scale 4, vscale 0 takes hscale",
         [&](HGE*) { square.RenderEx(20, 20, 0, 4); },
         {{20, 20}, {27, 27}},
         {{28, 20}, {20, 28}}},
        {"quarter turn about the hot spot",
         [&](HGE*) { square.RenderEx(20, 20, float(M_PI / 2), 4, 2); },
         {{17, 20}, {16, 27}},
         {{20, 20}, {15, 20}, {17, 28}}},
        {"stretched over a rectangle",
         [&](HGE*) { square.RenderStretch(4, 6, 30, 9); },
         {{4, 6}, {29, 8}},
         {{30, 7}, {10, 9}, {3, 6}}},
    };
    for (const DrawCase& c : cases)
        Check(c);
}

TEST_F(GraphicsTest, SpriteColourMultipliesTheTexture)
{
    const HTEXTURE tex = MakeTexture(2, 1, {0xFFFFFFFF, 0xFF808080});
    hgeSprite s(tex, 0, 0, 2, 1);
    s.SetColor(0xFF00FF00);
    // Each texel becomes 10 pixels wide, with centres at x 5 and 15. The probes at x 2 and 17 lie
    // outside that span, away from where filtering mixes the two.
    DrawFrame([&] { s.RenderStretch(0, 0, 20, 10); });
    EXPECT_EQ(Pixel(2, 5), 0xFF00FF00u);
    const DWORD dark = Pixel(17, 5);
    EXPECT_EQ(GETR(dark), 0u);
    // Green is 0xFF times 0x80 over 0xFF, or 0x80; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(int(GETG(dark)), 0x80, 2);
    EXPECT_EQ(GETB(dark), 0u);
}

TEST_F(GraphicsTest, AlphaBlendsAndAddsOverWhatIsBelow)
{
    const hgeQuad half = ColorQuad(0, 0, 10, 10, 0x80FF0000);
    const hgeQuad blue = ColorQuad(0, 0, 30, 10, BLUE);
    const hgeQuad added = ColorQuad(20, 0, 30, 10, 0xFFFF0000, BLEND_ALPHAADD | BLEND_COLORMUL);
    DrawFrame([&] {
        // Blue goes first, since the other two blend with what is already there. They cover x 0 to
        // 10 and 20 to 30, so they never mix with each other.
        m_hge->Gfx_RenderQuad(&blue);
        m_hge->Gfx_RenderQuad(&half);
        m_hge->Gfx_RenderQuad(&added);
    });
    const DWORD mixed = Pixel(5, 5);
    // Alpha 0x80 keeps about half of each: red 0x80 from the quad, blue 0xFF - 0x80 = 0x7F from
    // below.
    EXPECT_NEAR(int(GETR(mixed)), 0x80, 2);
    EXPECT_NEAR(int(GETB(mixed)), 0x7F, 2);
    EXPECT_EQ(Pixel(25, 5), 0xFFFF00FFu);
}

TEST_F(GraphicsTest, TurnedAndMirroredQuadsKeepTheirBlendAndPicture)
{
    const hgeQuad blue = ColorQuad(0, 0, WIDTH, HEIGHT, BLUE);
    hgeQuad added = ColorQuad(10, 10, 30, 14, RED, BLEND_ALPHAADD | BLEND_COLORMUL);
    // Pixel 45 has its centre half a pixel off the green texel's centre, so filtering would mix in
    // some red and break the exact comparison.
    m_hge->System_SetState(HGE_TEXTUREFILTER, false); // two texels: keep them apart
    const HTEXTURE tex = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    hgeSprite pair(tex, 0, 0, 2, 1);
    DrawFrame([&] {
        m_hge->Gfx_RenderQuad(&blue);
        // The quad of 20 x 4 becomes 4 x 20, covering x 18 to 22 and y 2 to 22. So (20, 5) and
        // (20, 20) are hit only once turned, and (12, 12) only if it is not.
        m_hge->Gfx_SetTransform(20, 12, 0, 0, float(M_PI / 2), 1, 1); // a quarter turn about its middle
        m_hge->Gfx_RenderQuad(&added);
        // Without this reset the sprite below would be turned as well.
        m_hge->Gfx_SetTransform();
        pair.RenderStretch(60, 30, 40, 40); // right to left: the texture shows mirrored
    });
    EXPECT_EQ(Pixel(20, 5), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(20, 20), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(12, 12), BLUE);
    EXPECT_EQ(Pixel(45, 35), 0xFF00FF00u);
    EXPECT_EQ(Pixel(55, 35), RED);
}

TEST_F(GraphicsTest, CornerColoursShadeAcrossTheQuad)
{
    hgeQuad q = ColorQuad(0, 0, 40, 10, RED);
    // Corners 1 and 2 are the two on the right, so the colour runs from red to blue along x alone.
    q.v[1].col = q.v[2].col = BLUE;
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&q); });
    const DWORD left = Pixel(1, 5), middle = Pixel(20, 5), right = Pixel(38, 5);
    // Pixel 1 has its centre at 1.5 of 40, leaving red near 0xF5; hence a lower bound instead of
    // full red.
    EXPECT_GT(GETR(left), 0xE0u);
    EXPECT_GT(GETB(right), 0xE0u);
    EXPECT_NEAR(int(GETR(middle)), 0x80, 0x10);
    EXPECT_NEAR(int(GETB(middle)), 0x80, 0x10);
}

TEST_F(GraphicsTest, ColourAddShowsTheTexturesOwnColour)
{
    const HTEXTURE grey = MakeTexture(1, 1, {0xFF808080});
    hgeSprite tinted(grey, 0, 0, 1, 1);
    tinted.SetColor(0xFF00FF00);
    // Multiplying would give dark green here. The expected grey shows that the tint is left out,
    // while the untextured quad still takes its colour from its corners.
    tinted.SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND);
    const hgeQuad plain = ColorQuad(20, 0, 30, 10, RED, BLEND_COLORADD | BLEND_ALPHABLEND);
    DrawFrame([&] {
        tinted.RenderStretch(0, 0, 10, 10);
        m_hge->Gfx_RenderQuad(&plain);
    });
    EXPECT_EQ(Pixel(5, 5), 0xFF808080u);
    EXPECT_EQ(Pixel(25, 5), RED);
}

TEST_F(GraphicsTest, RenderTargetHoldsItsPictureForLaterFrames)
{
    const HTARGET target = m_hge->Target_Create(16, 16, false);
    ASSERT_NE(target, 0u);
    const HTEXTURE tex = m_hge->Target_GetTexture(target);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(m_hge->Texture_GetWidth(tex), 16);
    // The target is filled in a scene of its own, which must end before the window's scene begins,
    // as scenes do not nest.
    ASSERT_TRUE(m_hge->Gfx_BeginScene(target));
    m_hge->Gfx_Clear(BLUE);
    const hgeQuad q = ColorQuad(0, 0, 8, 8, RED);
    m_hge->Gfx_RenderQuad(&q);
    m_hge->Gfx_EndScene();

    hgeSprite picture(tex, 0, 0, 16, 16);
    // Drawn at twice its size, the red 8 x 8 corner fills 16 x 16 window pixels. Red at (2, 2)
    // also shows that the picture is not upside down.
    DrawFrame([&] { picture.RenderStretch(0, 0, 32, 32); });
    EXPECT_EQ(Pixel(2, 2), RED);
    EXPECT_EQ(Pixel(14, 14), RED);
    EXPECT_EQ(Pixel(20, 20), BLUE);
    EXPECT_EQ(Pixel(40, 20), BLACK);
    m_hge->Target_Free(target);
    // A freed target's handle must no longer yield a texture.
    EXPECT_EQ(m_hge->Target_GetTexture(target), 0u);
}

TEST_F(GraphicsTest, ScenesWorkTwiceInAFrameAndNeverNest)
{
    const hgeQuad q = ColorQuad(0, 0, 4, 4, RED);
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&q); });
    EXPECT_EQ(Pixel(1, 1), RED);
    ASSERT_TRUE(m_hge->Gfx_BeginScene());
    // The refused call must leave the open scene usable, which the clear and the blue pixel below
    // confirm.
    EXPECT_FALSE(m_hge->Gfx_BeginScene());
    m_hge->Gfx_Clear(BLUE);
    // Left set on purpose when the scene ends. If they carried over, the next quad would land at
    // (30, 30), making (31, 31) red and (3, 3) black.
    m_hge->Gfx_SetTransform(0, 0, 30, 30, 0, 1, 1);
    m_hge->Gfx_SetClipping(30, 30, 2, 2);
    m_hge->Gfx_EndScene();
    EXPECT_EQ(Pixel(1, 1), BLUE);
    // The next scene starts without the last one's transform and clipping.
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&q); });
    EXPECT_EQ(Pixel(3, 3), RED);
    EXPECT_EQ(Pixel(31, 31), BLACK);
}

TEST_F(GraphicsTest, SavedFrameIsAPngOfTheWindow)
{
    const hgeQuad q = ColorQuad(0, 0, 4, 4, RED);
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&q); });
    const std::string path = TempPath("frame.png");
    ASSERT_TRUE(EngineTesting::SaveFramePNG(path));
    // Loading the file back through the engine proves that it is a readable picture, not merely
    // that something was written.
    const HTEXTURE shot = m_hge->Texture_Load(path.c_str());
    EXPECT_EQ(m_hge->Texture_GetWidth(shot), WIDTH);
    EXPECT_EQ(m_hge->Texture_GetHeight(shot), HEIGHT);
    int w = 0, h = 0;
    const std::vector<DWORD> frame = EngineTesting::ReadFrame(&w, &h);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(frame.size(), size_t(WIDTH * HEIGHT));
}

TEST_F(GraphicsTest, DrawingSwitchedOffDropsQuadsButStillClearsAndPresents)
{
    const hgeQuad quad = ColorQuad(0, 0, 20, 20, RED);
    EngineTesting::SetDrawing(false);
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&quad); });
    // Black shows that the clear still ran; the second frame turns red with the same quad, so the
    // switch alone made the difference.
    EXPECT_EQ(Pixel(5, 5), BLACK);
    EngineTesting::SetDrawing(true);
    DrawFrame([&] { m_hge->Gfx_RenderQuad(&quad); });
    EXPECT_EQ(Pixel(5, 5), RED);
}

// Over the budget, pictures not drawn lately let their pixels go; drawn again, they are
// decoded from their files and look the same.
TEST_F(GraphicsTest, PicturesLetGoOverTheBudgetDrawTheSameAgain)
{
    EngineTesting::SetPictureBudget(1);
    const HTEXTURE red = MakeTexture(4, 4, std::vector<uint32_t>(16, RED));
    const HTEXTURE blue = MakeTexture(4, 4, std::vector<uint32_t>(16, BLUE));
    // The size must be known before the first draw, whether or not the pixels are held.
    EXPECT_EQ(m_hge->Texture_GetWidth(red), 4);
    hgeSprite redSprite(red, 0, 0, 4, 4), blueSprite(blue, 0, 0, 4, 4);
    for (int frame = 0; frame < 2; ++frame)
    {
        DrawFrame([&] {
            redSprite.Render(0, 0);
            blueSprite.Render(8, 0);
        });
        EXPECT_EQ(Pixel(1, 1), RED) << "frame " << frame;
        EXPECT_EQ(Pixel(9, 1), BLUE) << "frame " << frame;
    }
}

// A kept picture is decoded when it is kept and stays so whatever the budget, so drawing it
// decodes nothing; let go of, it gives its pixels back first, though it was drawn lately.
TEST_F(GraphicsTest, KeptPicturesStayDecodedAndGoFirstWhenLetGo)
{
    EngineTesting::SetPictureBudget(1);
    const HTEXTURE kept = MakeTexture(4, 4, std::vector<uint32_t>(16, RED));
    const HTEXTURE other = MakeTexture(4, 4, std::vector<uint32_t>(16, BLUE));
    // Without this starting point, the check after Texture_Keep could not show that keeping is
    // what decoded the picture.
    ASSERT_FALSE(EngineTesting::IsPictureDecoded(kept)) << "never drawn, over the budget";
    m_hge->Texture_Keep(kept, true);
    EXPECT_TRUE(EngineTesting::IsPictureDecoded(kept));
    hgeSprite keptSprite(kept, 0, 0, 4, 4), otherSprite(other, 0, 0, 4, 4);
    // The counter is read after Texture_Keep and compared as a difference, so earlier decodes do
    // not matter.
    const uint64_t before = EngineTesting::CountDecodesWhileDrawing();
    // The kept picture is drawn in all 200 frames, the other in frame 0 alone; that one draw
    // accounts for the single decode expected.
    for (int frame = 0; frame < 200; ++frame)
        DrawFrame([&] {
            keptSprite.Render(0, 0);
            if (frame == 0)
                otherSprite.Render(8, 0);
        });
    EXPECT_EQ(Pixel(1, 1), RED);
    EXPECT_EQ(EngineTesting::CountDecodesWhileDrawing() - before, 1u) << "only the picture not kept";
    EXPECT_TRUE(EngineTesting::IsPictureDecoded(kept));
    EXPECT_FALSE(EngineTesting::IsPictureDecoded(other)) << "not drawn for 199 frames";

    m_hge->Texture_Keep(kept, false);
    // No frame runs in between, so the pixels must go within the Texture_Keep call itself.
    EXPECT_FALSE(EngineTesting::IsPictureDecoded(kept)) << "drawn last frame, but let go of";
    DrawFrame([&] { keptSprite.Render(0, 0); });
    EXPECT_EQ(Pixel(1, 1), RED);
}

// Full screen in software on a screen of many times the windowed screen's pixels: the
// windowed screen's size is drawn, letterboxed by the game's own transform, and enlarged
// into the window. What the game draws in screen pixels lands where it would at full size;
// a filtered edge shows it was enlarged, not drawn there.
TEST(FullScreenGraphics, ABigScreenIsDrawnAtTheWindowedSizeAndEnlarged)
{
    // Full screen has to be chosen before System_Initiate, so this test makes, shuts down and
    // releases its own engine.
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, false);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_SCREENWIDTH, 48);
    hge->System_SetState(HGE_SCREENHEIGHT, 48);
    // As the game sets it: the whole desktop (the dummy display's).
    hge->System_SetState(HGE_FSWIDTH, 1024);
    hge->System_SetState(HGE_FSHEIGHT, 768);
    EngineTesting::SetFixedStep(0.02f);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    int w = 0, h = 0;
    // This empty scene is there so that ReadFrame can report the real screen size; the figures
    // below use that and not the size asked for.
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(BLACK);
    hge->Gfx_EndScene();
    EngineTesting::ReadFrame(&w, &h);
    ASSERT_GT(w, 48 * 4) << "the dummy display's full screen is small";
    // The letterbox of a 48 x 48 design, as the game makes it.
    const float scale = float(std::min(w, h)) / 48.0f;
    // On a 1024 x 768 screen the scale is 16, ox is 128 and oy is 0, so the block covers x 288 to
    // 448 and y 160 to 320.
    const float ox = (float(w) - 48.0f * scale) / 2, oy = (float(h) - 48.0f * scale) / 2;
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(BLACK);
    hge->Gfx_SetTransform(0, 0, ox, oy, 0, scale, scale);
    hge->Gfx_SetClipping(int(ox), int(oy), int(48 * scale), int(48 * scale));
    const hgeQuad block = ColorQuad(10, 10, 20, 20, RED);
    hge->Gfx_RenderQuad(&block);
    hge->Gfx_EndScene();
    // Turns a design position into a window pixel and sets the alpha bits, so that the colours
    // compare as whole values.
    const auto pixel = [&](float designX, float designY) {
        return EngineTesting::ReadPixel(int(ox + designX * scale), int(oy + designY * scale)) | 0xFF000000u;
    };
    EXPECT_EQ(pixel(15, 15), RED);
    EXPECT_EQ(pixel(5, 5), BLACK);
    EXPECT_EQ(pixel(25, 15), BLACK);
    // Design x 20 is the first pixel past the block, x 448 in that example. Drawn at full size it
    // would be plain black; enlarging with a filter leaves a mix.
    const DWORD edge = pixel(20, 15);
    EXPECT_NE(edge, RED);
    EXPECT_NE(edge, BLACK) << "a sharp edge: drawn at full size";
    // A side bar exists only where the screen is wider than high; the check also keeps int(ox) - 1
    // from going negative.
    if (ox >= 1)
    {
        EXPECT_EQ(EngineTesting::ReadPixel(int(ox) - 1, h / 2) | 0xFF000000u, BLACK) << "the bar";
    }
    EngineTesting::SetFixedStep(0.0f);
    hge->System_Shutdown();
    hge->Release();
}
