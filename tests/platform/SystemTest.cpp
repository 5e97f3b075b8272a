/*
 * Checks engine behaviour that outlives a single frame: window switches, title and icon, logging,
 * resource paths, desktop calls, and what a start or shut-down keeps or drops. The SystemTest
 * cases work on the fixture's engine in m_hge, while the plain TEST cases create their own, set
 * its states before System_Initiate where they start it, and release it at the end. Cursor count,
 * fixed step, event queue and audio are shared by the whole process, so a case must put back or
 * release what it changes.
 */
#include <SDL.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/AudioSystem.h"
#include "platform/ImageCodec.h"
#include "platform/SdlEngine.h"
#include "platform/Win32.h"
#include "platform/hgesprite.h"
#include "tests/support/AudioTestOgg.h"
#include "tests/support/PngHeader.h"

using SystemTest = EngineFixture;

// The texture is made before both switches and drawn after them, so the red pixel shows that the
// same handle outlived each one.
TEST_F(SystemTest, SwitchingWindowModeKeepsTexturesAndSizes)
{
    const HTEXTURE tex = MakeTexture(1, 1, {0xFFFF0000});
    hgeSprite s(tex, 0, 0, 1, 1);
    m_hge->System_SetState(HGE_WINDOWED, false);
    EXPECT_FALSE(m_hge->System_GetState(HGE_WINDOWED));
    m_hge->System_SetState(HGE_WINDOWED, true);
    DrawFrame([&] { s.RenderStretch(0, 0, 8, 8); });
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    int w = 0, h = 0;
    EngineTesting::ReadFrame(&w, &h);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(h, HEIGHT);
}

TEST_F(SystemTest, TitleAndIconApplyToTheOpenWindow)
{
    MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    m_hge->System_SetState(HGE_TITLE, "kestrun's Quillory Game v.1.0.3");
    m_hge->System_SetState(HGE_ICON, TempPath("texture.png").c_str());
    EXPECT_STREQ(m_hge->System_GetState(HGE_TITLE), "kestrun's Quillory Game v.1.0.3");
    m_hge->System_SetState(HGE_ICON, TempPath("missing.png").c_str()); // harmless
    SDL_Window* window = SdlEngine::Instance().GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "kestrun's Quillory Game v.1.0.3");
}

// The log function is a plain function with no object to write to, so its lines gather in this
// global; clear it before use.
std::vector<std::string> g_logged;
void KeepLine(const char* line)
{
    g_logged.push_back(line);
}

TEST_F(SystemTest, LogGoesToTheLogFunctionOrWithALogFileToStandardError)
{
    // Capturing starts before the first line is logged, so its absence from the result shows that
    // with neither a log file nor a function set, nothing reaches standard error.
    testing::internal::CaptureStderr();
    m_hge->System_Log("first %d", 1);
    m_hge->System_SetState(HGE_LOGFILE, "engine.log");
    m_hge->System_Log("second %d", 2);
    m_hge->System_SetState(HGE_LOGFILE, static_cast<const char*>(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "second 2\n");

    g_logged.clear();
    m_hge->System_SetLogFunc(&KeepLine);
    m_hge->System_Log("third %d", 3);
    // A broken icon is a log line, and the window goes on without one.
    const std::string broken = TempPath("broken.png");
    WriteFile(broken, "not a picture");
    m_hge->System_SetState(HGE_ICON, broken.c_str());
    const std::string huge = TempPath("huge.png");
    WriteFile(huge, PngHeader(1661, 65535));
    m_hge->System_SetState(HGE_ICON, huge.c_str());
    // With the function taken away, the next line must not arrive: the comparison wants exactly
    // three lines, in order.
    m_hge->System_SetLogFunc(nullptr);
    m_hge->System_Log("not kept");
    EXPECT_EQ(g_logged,
              (std::vector<std::string>{"third 3", "Can't load icon: " + broken, "Can't load icon: " + huge}));
}

TEST_F(SystemTest, ResourcesLoadRelativeToTheWorkingFolder)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "platform_tests_resources";
    std::filesystem::create_directories(folder);
    WriteFile((folder / "seven.bin").string(), "1234567");
    m_hge->Release(); // the last release: the next engine takes the working folder afresh
    m_hge = hgeCreate(HGE_VERSION);
    DWORD size = 0;
    void* data = m_hge->Resource_Load("platform_tests_resources/seven.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 7u);
    // The reported size is 7, so index 7 is one past the file's bytes: the loader adds a zero
    // there, and text can be read as a C string.
    EXPECT_EQ(static_cast<char*>(data)[7], 0);
    m_hge->Resource_Free(data);
    // size still holds 7 from the load above, so the 0 shows that a failed load resets it.
    EXPECT_EQ(m_hge->Resource_Load("platform_tests_resources/none.bin", &size), nullptr);
    EXPECT_EQ(size, 0u);
    std::filesystem::remove_all(folder);
}

TEST(Win32Calls, DesktopCursorAndSleep)
{
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(7), 0);
    // The game hides the cursor until the count is negative; the count must fall.
    const int start = ShowCursor(0);
    // From a count of 0 the four calls give -1, -2, -1 and 0: the last one restores the count for
    // later tests.
    EXPECT_EQ(ShowCursor(0), start - 1);
    EXPECT_EQ(ShowCursor(1), start);
    ShowCursor(1);

    HGE* hge = hgeCreate(HGE_VERSION);
    EngineTesting::SetFixedStep(0.01f);
    const DWORD before = timeGetTime();
    Sleep(2000); // a fixed step lets no real time pass
    // The limit lies well below the 2000 ms asked for, which leaves room for a slow machine yet
    // still catches a real sleep. The unsigned difference stays right if the clock wraps.
    EXPECT_LT(timeGetTime() - before, 1000u);
    hge->Release();
    EXPECT_FALSE(SdlEngine::IsFixedStepActive());
}

TEST(EngineStart, TexturesLoadedBeforeTheStartAreDrawn)
{
    const std::string path = (std::filesystem::temp_directory_path() / "platform_tests_early.png").string();
    const uint32_t red = 0xFFFF0000;
    ASSERT_TRUE(ImageCodec::WritePng(path, 1, 1, &red));
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_SCREENWIDTH, 16);
    hge->System_SetState(HGE_SCREENHEIGHT, 16);
    // Loading works with no renderer yet: the width is known at once, and the same handle must
    // draw after System_Initiate.
    const HTEXTURE tex = hge->Texture_Load(path.c_str());
    EXPECT_EQ(hge->Texture_GetWidth(tex), 1);
    EXPECT_EQ(hge->Target_Create(8, 8, false), 0u); // targets need the renderer
    ASSERT_TRUE(hge->System_Initiate());
    hgeSprite s(tex, 0, 0, 1, 1);
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0xFF000000);
    // The single texel covers the whole 16 x 16 screen, so the pixel read at its middle is red
    // only if the texture was drawn over the black clear.
    s.RenderStretch(0, 0, 16, 16);
    hge->Gfx_EndScene();
    EXPECT_EQ(EngineTesting::ReadPixel(8, 8), red);
    hge->System_Shutdown();
    EXPECT_EQ(hge->Texture_GetWidth(tex), 0); // the shut-down freed it
    hge->Release();
    std::filesystem::remove(path);
}

// Tests start and release the engine many times in one process: a start after the last
// release must not hear or feel anything of the run before.
TEST(EngineStart, AStartAfterTheLastReleaseKeepsNothingOfTheRunBefore)
{
    const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(4410, 44100, 2);
    std::vector<float> reference(4000), out(4000);
    {
        // This separate audio system has no earlier run behind it, so its mix is the reference for
        // the last comparison. It is gone before the engine starts.
        AudioSystem fresh;
        fresh.Effect_PlayEx(fresh.Effect_Load(ogg.data(), ogg.size()), 100, 0, 1.0f, false);
        fresh.MixForTest(reference.data(), 2000);
    }

    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_SCREENWIDTH, 16);
    hge->System_SetState(HGE_SCREENHEIGHT, 16);
    ASSERT_TRUE(hge->System_Initiate());
    // The reference is used again after the engine's release, so the audio system must outlive the
    // engine.
    AudioSystem& audio = EngineTesting::Audio();
    const HEFFECT before = audio.Effect_Load(ogg.data(), ogg.size());
    // A looping voice never ends by itself; together with the lowered volume, the pause, the moved
    // mouse and the queued motion it is what the next run must not inherit.
    audio.Effect_PlayEx(before, 100, 0, 1.0f, true);
    hge->System_SetState(HGE_FXVOLUME, 40);
    hge->Channel_PauseAll(); // the window lost the focus last
    hge->Input_SetMousePos(9.0f, 7.0f);
    SDL_Event motion{}; // still queued when the window closes, as a warp's motion can be
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = motion.motion.xrel = 9;
    motion.motion.y = motion.motion.yrel = 7;
    SDL_PushEvent(&motion);
    hge->System_Shutdown();
    hge->Release();

    hge = hgeCreate(HGE_VERSION);
    EXPECT_EQ(GetMouse(hge).x, 0.0f);
    hge->Input_SetMousePos(5.0f, 6.0f); // a test places the mouse before the game starts
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_USESOUND, false);
    ASSERT_TRUE(hge->System_Initiate());
    // A frame handles waiting events: had the old motion survived, the mouse would leave (5, 6)
    // for (9, 7) and count as over the window.
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(hge).x, 5.0f);
    EXPECT_EQ(GetMouse(hge).y, 6.0f);
    EXPECT_FALSE(hge->Input_IsMouseOver());
    hge->System_Shutdown();
    EXPECT_EQ(audio.GetVoiceCount(), 0);
    // The effect handle of the first run must no longer play, so 0 comes back instead of a
    // channel.
    EXPECT_EQ(audio.Effect_PlayEx(before, 100, 0, 1.0f, false), 0u);
    audio.Effect_PlayEx(audio.Effect_Load(ogg.data(), ogg.size()), 100, 0, 1.0f, false);
    audio.MixForTest(out.data(), 2000);
    // Samples are compared exactly: a volume still at 40, a lasting pause or a leftover voice
    // would each change the mix.
    EXPECT_EQ(out, reference);
    audio.Channel_StopAll();
    hge->Release();
}
