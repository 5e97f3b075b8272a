/*
 * Loads textures, text and sounds through the engine and checks what comes back, or which message
 * is thrown. The failing loads sit in tables as functions, and ThrownText runs each one and hands
 * back its message for comparison. The hooks leave the name they were given in g_hookName, and a
 * test that installs one takes it out again with nullptr. Most tests use the fixture's engine,
 * while the last two create their own, set its states before System_Initiate and release it at the
 * end.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "base/FormattedException.h"
#include "tests/support/AudioTestOgg.h"
#include "tests/support/PngHeader.h"

using LoadTest = EngineFixture;

namespace
{
// Only FormattedException is turned into text; an exception of another type passes through and
// fails the test.
std::string ThrownText(const std::function<void()>& load)
{
    try
    {
        load();
    }
    catch (const FormattedException& e)
    {
        return e.what();
    }
    // No expected text matches this, so a load that succeeds fails the caller's comparison.
    return "(nothing thrown)";
}

// Holds the pointer, not a copy, so it can be read only while the name passed to the hook lives.
const char* g_hookName = nullptr;
HTEXTURE TextureHook(const char* filename, bool)
{
    g_hookName = filename;
    return 77;
}
// The buffer comes from new[], so whoever asked for the text has to free it with delete[].
void TextHook(const char* filename, char** text)
{
    g_hookName = filename;
    *text = new char[3]{'o', 'k', 0};
}
} // namespace

TEST_F(LoadTest, TextureLoadFailuresThrowTheirTexts)
{
    const std::string garbage = TempPath("garbage.png");
    WriteFile(garbage, "not a picture");
    const char bytes[] = "still not a picture";
    struct Case
    {
        const char* name;
        // Kept as a function so that the load runs inside ThrownText's try, not while the table is
        // being built.
        std::function<void()> load;
        std::string expected;
    };
    const Case cases[] = {
        {"missing file", [&] { m_hge->Texture_Load("no/such/file.png"); }, "No texture: 'no/such/file.png'"},
        {"undecodable file", [&] { m_hge->Texture_Load(garbage.c_str()); }, "Can't create texture: '" + garbage + "'"},
        {"undecodable memory", [&] { m_hge->Texture_Load(bytes, sizeof(bytes)); }, "Can't create texture: '<memory>'"},
    };
    for (const Case& c : cases)
    {
        const std::string text = ThrownText(c.load);
        // "graphics:<line>: <text>": the engine's graphics source threw it.
        EXPECT_EQ(text.rfind("graphics:", 0), 0u) << c.name << ": " << text;
        // The size is tested first: for a text shorter than the expected one the subtraction would
        // wrap and substr would throw std::out_of_range.
        EXPECT_TRUE(text.size() >= c.expected.size() && text.substr(text.size() - c.expected.size()) == c.expected)
            << c.name << ": " << text;
    }
    // The stored message is the bare text, without the picture's name that the exception carries.
    EXPECT_STREQ(m_hge->System_GetErrorMessage(), "Can't create texture");
}

TEST_F(LoadTest, APictureTooLargeIsRefusedFromItsHeader)
{
    const std::string file = TempPath("huge.png");
    // The two pictures break the limit on different sides: here 1661 fits and the height does not,
    // below the width is one past 8192.
    WriteFile(file, PngHeader(1661, 65535));
    const std::string wide = PngHeader(8193, 1);
    const struct
    {
        std::function<void()> load;
        std::string expected;
    } cases[] = {
        {[&] { m_hge->Texture_Load(file.c_str()); },
         "Can't create texture: '" + file + "' is 1661x65535 pixels, more than 8192 on a side"},
        {[&] { m_hge->Texture_Load(wide.data(), DWORD(wide.size())); },
         "Can't create texture: '<memory>' is 8193x1 pixels, more than 8192 on a side"},
    };
    for (const auto& c : cases)
    {
        const std::string text = ThrownText(c.load);
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

TEST_F(LoadTest, TextureLoadExUsesTheHookOrThePath)
{
    const HTEXTURE byPath = MakeTexture(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    EXPECT_EQ(m_hge->Texture_GetWidth(byPath), 3);
    // MakeTexture leaves its picture under this name, so it can be loaded again by path.
    const std::string path = TempPath("texture.png");
    const HTEXTURE loaded = m_hge->Texture_LoadEx(path.c_str());
    EXPECT_EQ(m_hge->Texture_GetHeight(loaded), 2);

    m_hge->Texture_SetLoadFunc(TextureHook);
    EXPECT_EQ(m_hge->Texture_LoadEx("fonts/a.png"), 77u);
    EXPECT_STREQ(g_hookName, "fonts/a.png");
    m_hge->Texture_SetLoadFunc(nullptr);
}

TEST_F(LoadTest, ResourceLoadTextCopiesTheFileOrAsksTheHook)
{
    // Starts as a non-null value, so the null afterwards proves that the failed load wrote it.
    char* text = reinterpret_cast<char*>(1);
    m_hge->Resource_LoadText(TempPath("missing.txt").c_str(), &text);
    EXPECT_EQ(text, nullptr);

    const std::string path = TempPath("a.txt");
    // The length is given because the string would otherwise end at the zero inside, after "ab".
    WriteFile(path, std::string("ab\0cd", 5));
    m_hge->Resource_LoadText(path.c_str(), &text);
    ASSERT_NE(text, nullptr);
    // Six bytes: the five of the file and a zero added after them. A string comparison would stop
    // at the third.
    EXPECT_EQ(std::memcmp(text, "ab\0cd\0", 6), 0);
    delete[] text;

    m_hge->Resource_SetTextLoadFunc(TextHook);
    m_hge->Resource_LoadText("gui.cfg", &text);
    EXPECT_STREQ(g_hookName, "gui.cfg");
    EXPECT_STREQ(text, "ok");
    delete[] text;
    m_hge->Resource_SetTextLoadFunc(nullptr);
}

TEST_F(LoadTest, SilentSoundLoadsNothing)
{
    // The same missing name throws in the SoundLoad test, where the device is open; here it gives
    // 1.
    EXPECT_EQ(m_hge->Effect_Load("sound/none.ogg"), 1u);
}

TEST(EngineStates, InitiatedFlagAndFullScreenSize)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    EXPECT_FALSE(hge->System_IsInitiated());
    EXPECT_EQ(hge->System_GetState(HGE_FSWIDTH), 800);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_USESOUND, false);
    // This also changes the full-screen width, so the 640 below must be set after it or it would
    // be overwritten with 320.
    hge->System_SetState(HGE_SCREENWIDTH, 320);
    hge->System_SetState(HGE_SCREENHEIGHT, 200);
    EXPECT_EQ(hge->System_GetState(HGE_FSWIDTH), 320);
    hge->System_SetState(HGE_FSWIDTH, 640);
    hge->System_SetState(HGE_FSHEIGHT, 480);
    EXPECT_EQ(hge->System_GetState(HGE_FSWIDTH), 640);
    EXPECT_EQ(hge->System_GetState(HGE_SCREENBPP), 32);

    ASSERT_TRUE(hge->System_Initiate());
    EXPECT_TRUE(hge->System_IsInitiated());
    hge->System_SetState(HGE_FSWIDTH, 100); // too late: the window exists
    EXPECT_EQ(hge->System_GetState(HGE_FSWIDTH), 640);
    hge->System_SetState(HGE_SCREENWIDTH, 400); // changes the stored full-screen width only
    EXPECT_EQ(hge->System_GetState(HGE_FSWIDTH), 400);
    EXPECT_EQ(hge->System_GetState(HGE_SCREENWIDTH), 320);

    hge->System_Shutdown();
    EXPECT_FALSE(hge->System_IsInitiated());
    hge->Release();
    // The last release leaves a fresh engine for the next user.
    HGE* again = hgeCreate(HGE_VERSION);
    // 800 and not windowed are the defaults again, not the 400 and true set on the engine released
    // above.
    EXPECT_EQ(again->System_GetState(HGE_FSWIDTH), 800);
    EXPECT_FALSE(again->System_GetState(HGE_WINDOWED));
    again->Release();
}

TEST(SoundLoad, FailuresThrowTheirTextsWhenTheDeviceIsOpen)
{
    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before the engine starts, since SDL reads it when it opens audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0); // a device that always opens
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, true);
    ASSERT_TRUE(hge->System_Initiate());
    const std::string garbage = (std::filesystem::temp_directory_path() / "platform_tests_garbage.ogg").string();
    {
        // The inner block closes the stream, so the bytes are on disk before the load reads them.
        std::ofstream out(garbage, std::ios::binary);
        out << "not a sound";
    }
    struct Case
    {
        const char* name;
        std::function<void()> load;
        std::string expected;
    };
    // Past its headers the decoder finds a page that fails its check.
    const std::string damaged = (std::filesystem::temp_directory_path() / "platform_tests_damaged.ogg").string();
    AudioTestOgg::WriteFile(damaged, AudioTestOgg::FlipAudioByte(AudioTestOgg::SineOgg(441000, 44100, 1, 4000)));
    const char bytes[] = "no sound either";
    const Case cases[] = {
        {"missing file", [&] { hge->Effect_Load("sound/none.ogg"); }, "No sound file: 'sound/none.ogg'"},
        {"damaged file", [&] { hge->Effect_Load(damaged.c_str()); }, "Invalid sound: '" + damaged + "'"},
        {"undecodable file", [&] { hge->Effect_Load(garbage.c_str()); }, "Invalid sound or no file: '" + garbage + "'"},
        {"undecodable memory", [&] { hge->Effect_Load(bytes, sizeof(bytes)); }, "Invalid sound or no file: '<memory>'"},
    };
    for (const Case& c : cases)
    {
        const std::string text = ThrownText(c.load);
        EXPECT_EQ(text.rfind("sound:", 0), 0u) << c.name << ": " << text;
        // The colon in "Invalid sound: '" keeps the damaged file's message apart from "Invalid
        // sound or no file: '", which a search for the shorter words alone would also accept.
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.name << ": " << text;
    }
    // A missing stream is reported by a 0 handle, not by an exception, so it stays out of the
    // table.
    EXPECT_EQ(hge->Stream_Load("music/none.ogg"), 0u);
    std::filesystem::remove(garbage);
    std::filesystem::remove(damaged);
    hge->Release();
}
