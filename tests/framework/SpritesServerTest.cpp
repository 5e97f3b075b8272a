/*
 * Draws through a real SpritesServer on a headless engine and checks the ids it hands out, the
 * textures it shares, the calls it refuses and the pixels that reach the frame. The pictures are
 * written once for the suite, while each test gets its own server, so ids count from 1 again every
 * time. Drawing tests put their RenderSprite calls between BeginFrame and EndFrame and read single
 * pixels back afterwards. ColorWithAlpha is tested apart, without an engine.
 */
#include "framework/SpritesServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "HeadlessSuite.h"
#include "platform/hgesprite.h"

namespace
{
// Colours are 0xAARRGGBB and opaque. Pixel checks mask them with 0xFFFFFF, because the alpha byte
// is not part of what is compared.
const uint32_t RED = 0xFFFF0000;
const uint32_t GREEN = 0xFF00FF00;
const uint32_t BLUE = 0xFF0000FF;
const uint32_t WHITE = 0xFFFFFFFF;

// 8x8 with a colour per quadrant: red top left, green top right, blue bottom left, white bottom right.
std::vector<uint32_t> Quadrants()
{
    // Row by row, the index is y * 8 + x: pixel (5, 2) is entry 21, and with y < 4 and x >= 4 it
    // is green.
    std::vector<uint32_t> pixels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[y * 8 + x] = y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE);
    return pixels;
}

class SpritesServerTest : public HeadlessSuite
{
protected:
    static void SetUpTestSuite()
    {
        Start([](HeadlessEngine& engine) {
            engine.WritePicture("gfx/quad.png", 8, 8, Quadrants());
            engine.WritePicture("gfx/red.png", 4, 2, RED);
            engine.WritePicture("gfx/white.png", 2, 2, WHITE);
        });
    }
    void SetUp() override
    {
        // The base set-up runs first, then a new server replaces the last test's. Tests that
        // expect a fixed id, such as "spriteId 1", rely on this.
        HeadlessSuite::SetUp();
        m_sprites = std::make_unique<SpritesServer>(s_engine->Hge());
    }

    std::unique_ptr<SpritesServer> m_sprites;
};

} // namespace

// Freed ids are reused as a stack: deleting 5 and then 7 gives back 7, then 5, and only then the
// unused 9. If the second delete of 7 counted, the second new sprite would get 7 again and two
// sprites would share an id.
TEST_F(SpritesServerTest, IdsStartAfterTheEmptySpriteAndDeletedOnesComeBackLastInFirstOut)
{
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(m_sprites->CreateSprite("gfx/red.png"));
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 8);

    m_sprites->DeleteSprite(5);
    m_sprites->DeleteSprite(7);
    m_sprites->DeleteSprite(7);  // already gone: not given back twice
    m_sprites->DeleteSprite(-1); // no sprite: nothing happens
    // For a deleted id GetSprite answers null, whereas GetSpriteSize and RenderSprite throw.
    EXPECT_EQ(m_sprites->GetSprite(7), nullptr);
    EXPECT_EQ(m_sprites->CreateSprite("gfx/red.png"), 7);
    EXPECT_EQ(m_sprites->CreateSprite("gfx/red.png"), 5);
    EXPECT_EQ(m_sprites->CreateSprite("gfx/red.png"), 9);
    EXPECT_NE(m_sprites->GetSprite(EMPTY_SPRITE_ID), nullptr);
}

// The part is cut from x 4, y 0 with size 3x2, and its size is that of the cut, not of the
// picture. Textures are shared by path: two sprites of one picture hold the same handle, and
// GetTexture returns it too.
TEST_F(SpritesServerTest, SizesAndSharedTextures)
{
    const int whole = m_sprites->CreateSprite("gfx/quad.png");
    const int part = m_sprites->CreateSprite("gfx/quad.png", Pointi(4, 0), Pointi(3, 2));
    EXPECT_EQ(m_sprites->GetSpriteSize(whole), Pointi(8, 8));
    EXPECT_EQ(m_sprites->GetSpriteSize(part), Pointi(3, 2));
    EXPECT_EQ(m_sprites->GetSpriteSize(EMPTY_SPRITE_ID), Pointi(1, 1));
    EXPECT_EQ(m_sprites->GetSprite(whole)->GetTexture(), m_sprites->GetSprite(part)->GetTexture());
    EXPECT_EQ(m_sprites->GetTexture("gfx/quad.png"), m_sprites->GetSprite(whole)->GetTexture());
    EXPECT_NE(m_sprites->GetTexture("gfx/red.png"), m_sprites->GetSprite(whole)->GetTexture());
}

// The texture has to be found before an id is taken. Otherwise the failed call would use up an id
// and the next sprite would be before + 2.
TEST_F(SpritesServerTest, AMissingTextureThrowsAndTakesNoId)
{
    const int before = m_sprites->CreateSprite("gfx/red.png");
    EXPECT_NE(ThrownMessage([&] {
                  m_sprites->CreateSprite("gfx/nothere.png");
              }).find("Invalid path for texture: gfx/nothere.png"),
              std::string::npos);
    EXPECT_EQ(m_sprites->CreateSprite("gfx/red.png"), before + 1);
}

TEST_F(SpritesServerTest, BadAndDeletedIdsAreRefusedWithTheirIdNamed)
{
    // This is the first sprite of a new server, so its id is 1, as the messages below spell out,
    // and id + 1 is the first value past the range.
    const int id = m_sprites->CreateSprite("gfx/red.png");
    m_sprites->DeleteSprite(id);
    const Vector2 p(10.0f, 10.0f);
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"get below range", [&] { m_sprites->GetSprite(-2); }, "SpritesServer::RenderSprite(): spriteId invalid"},
        {"get above range", [&] { m_sprites->GetSprite(id + 1); }, "SpritesServer::RenderSprite(): spriteId invalid"},
        {"delete above range", [&] { m_sprites->DeleteSprite(MAX_SPRITES); },
         "SpritesServer::DeleteSprite(): spriteId invalid"},
        {"size above range", [&] { m_sprites->GetSpriteSize(id + 1); },
         "SpritesServer::GetSpriteSize(): spriteId invalid"},
        {"render above range", [&] { m_sprites->RenderSprite(id + 1, p, 0.0f, 1.0f, 1.0f, 1.0f); },
         "SpritesServer::RenderSprite(): spriteId invalid"},
        {"size of deleted", [&] { m_sprites->GetSpriteSize(id); },
         "SpritesServer::GetSpriteSize(): spriteId 1 was deleted"},
        {"render deleted", [&] { m_sprites->RenderSprite(id, p, 0.0f, 1.0f, 1.0f, 1.0f); },
         "SpritesServer::RenderSprite(): spriteId 1 was deleted"},
        {"stretch deleted", [&] { m_sprites->RenderSprite(id, p, p, 0xFFFFFFFF); },
         "SpritesServer::RenderSprite(): spriteId 1 was deleted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each call runs twice, once for the exception's type and once for its text, so a refused
        // call must leave the server as it was.
        EXPECT_THROW(c.call(), std::out_of_range);
        EXPECT_EQ(ThrownMessage(c.call), c.message);
    }
}

// The empty sprite already takes one place in the table, so MAX_SPRITES - 1 allocations fill it
// and the next one must hit the assertion.
TEST_F(SpritesServerTest, TheSpriteTableIsLimited)
{
    for (int i = 1; i < MAX_SPRITES; ++i)
        m_sprites->AllocSpriteId();
    EXPECT_NE(
        ThrownMessage([&] { m_sprites->AllocSpriteId(); }).find("Debug assertion failed: m_numSprites < MAX_SPRITES"),
        std::string::npos);
}

// The new alpha replaces the old 0xAA and the colour bits stay. 0.5 * 255 is 127.5 and is cut to
// 0x7F; 0.999 * 255 is 254.7 and gives 0xFE, not 0xFF. NaN has to be caught before the conversion,
// since casting it to an integer is undefined.
TEST(ColorWithAlphaTest, CutsTowardZeroAndClamps)
{
    struct Case
    {
        float alpha;
        DWORD expected;
    } cases[] = {
        {0.5f, 0x7F123456},  {1.0f, 0xFF123456}, {2.0f, 0xFF123456},   {0.0f, 0x00123456},
        {-1.0f, 0x00123456}, {NAN, 0x00123456},  {0.999f, 0xFE123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorWithAlpha(0xAA123456, c.alpha), c.expected) << c.alpha;
}

// Where the centred form puts each quadrant of the 8x8 picture: drawn at (32, 32).
TEST_F(SpritesServerTest, CentredFormPlacesAndTurnsTheSpriteAboutItsMiddle)
{
    const int id = m_sprites->CreateSprite("gfx/quad.png");
    struct Probe
    {
        // A pixel of the frame and the colour expected there; 0 stands for the black background,
        // just outside the sprite. Plain, the 8x8 picture covers 28 to 35 both ways, so 27 and 36
        // are still black.
        int x, y;
        uint32_t color;
    };
    struct Case
    {
        const char* what;
        float angle, scaleX, scaleY;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain",
         0.0f,
         1.0f,
         1.0f,
         {{29, 29, RED}, {34, 29, GREEN}, {29, 34, BLUE}, {34, 34, WHITE}, {27, 32, 0}, {36, 32, 0}}},
        {"doubled, scale y taken from x",
         0.0f,
         2.0f,
         -1.0f,
         {{25, 25, RED}, {38, 25, GREEN}, {25, 38, BLUE}, {38, 38, WHITE}, {23, 32, 0}, {32, 49, 0}}},
        {"not a number for scale y, taken from x",
         0.0f,
         2.0f,
         NAN,
         {{25, 25, RED}, {38, 25, GREEN}, {25, 38, BLUE}, {38, 38, WHITE}, {23, 32, 0}, {32, 49, 0}}},
        // Kept, it moves the corner by nothing upwards; the engine draws a scale y of 0 as scale x.
        {"scale y 0",
         0.0f,
         2.0f,
         0.0f,
         {{25, 35, RED}, {38, 35, GREEN}, {25, 46, BLUE}, {38, 46, WHITE}, {25, 26, 0}, {32, 49, 0}}},
        {"stretched across",
         0.0f,
         3.0f,
         0.5f,
         {{21, 31, RED}, {42, 31, GREEN}, {21, 33, BLUE}, {32, 29, 0}, {32, 34, 0}}},
        // A quarter turn clockwise on the screen: the top-left quadrant goes to the top right.
        {"quarter turn",
         float(M_PI / 2),
         1.0f,
         1.0f,
         {{34, 29, RED}, {34, 34, GREEN}, {29, 29, BLUE}, {29, 34, WHITE}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs a frame that starts out black: (25, 26) is red in the doubled case and
        // must be black again when scale y is 0.
        s_engine->BeginFrame();
        m_sprites->RenderSprite(id, Vector2(32.0f, 32.0f), c.angle, c.scaleX, c.scaleY, 1.0f);
        s_engine->EndFrame();
        for (const Probe& p : c.probes)
            EXPECT_EQ(HeadlessEngine::Pixel(p.x, p.y), p.color & 0xFFFFFF) << p.x << "," << p.y;
    }
}

// The 2x2 picture scaled by 4 covers 28 to 35, so (32, 32) lies inside it. Half alpha over black
// leaves about 127, with 2 allowed for rounding in the blend. The sprite's stored colour must be
// opaque white again, or later draws would inherit the alpha.
TEST_F(SpritesServerTest, AlphaIsForOneDrawOnly)
{
    const int id = m_sprites->CreateSprite("gfx/white.png");
    s_engine->BeginFrame();
    m_sprites->RenderSprite(id, Vector2(32.0f, 32.0f), 0.0f, 4.0f, 4.0f, 0.5f);
    s_engine->EndFrame();
    const uint32_t grey = HeadlessEngine::Pixel(32, 32);
    EXPECT_NEAR(int(grey & 0xFF), 127, 2);
    EXPECT_EQ(m_sprites->GetSprite(id)->GetColor(), 0xFFFFFFFF);
}

// This form takes the top-left and bottom-right corners instead of a centre and scales. The empty
// sprite is 1x1, so stretched from (10, 10) to (20, 30) it becomes a plain filled rectangle.
TEST_F(SpritesServerTest, StretchedFormFillsTheRectangleInTheGivenColour)
{
    const int quad = m_sprites->CreateSprite("gfx/quad.png");
    s_engine->BeginFrame();
    m_sprites->RenderSprite(EMPTY_SPRITE_ID, Vector2(10.0f, 10.0f), Vector2(20.0f, 30.0f), 0xFF00FF00);
    m_sprites->RenderSprite(quad, Vector2(40.0f, 40.0f), Vector2(56.0f, 48.0f));
    s_engine->EndFrame();
    EXPECT_EQ(HeadlessEngine::Pixel(11, 11), GREEN & 0xFFFFFF);
    EXPECT_EQ(HeadlessEngine::Pixel(19, 29), GREEN & 0xFFFFFF);
    EXPECT_EQ(HeadlessEngine::Pixel(21, 20), 0u);
    EXPECT_EQ(HeadlessEngine::Pixel(15, 31), 0u);
    // Without a colour the sprite keeps its own: the quadrants, stretched 2x by 1x.
    EXPECT_EQ(HeadlessEngine::Pixel(41, 41), RED & 0xFFFFFF);
    EXPECT_EQ(HeadlessEngine::Pixel(54, 46), WHITE & 0xFFFFFF);
    // The colour given for one draw must not stick to the shared empty sprite.
    EXPECT_EQ(m_sprites->GetSprite(EMPTY_SPRITE_ID)->GetColor(), 0xFFFFFFFF);
}
