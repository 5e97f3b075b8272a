// The built game on an X display of the test's own (Xvfb), as a desktop treats its window:
// another window over it while it has no focus, a window manager's full-screen key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameProcess.h"
#include "tests/support/XClient.h"
#include "tests/support/XvfbDisplay.h"

namespace
{
const char TITLE[] = "kestrun's Quillory Game v.1.0.3";
const int SCREEN_WIDTH = 1366;
const int SCREEN_HEIGHT = 768;

size_t CountOf(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    return size_t(std::count(pixels.begin(), pixels.end(), colour));
}

// Nearly no pixel of them is black.
bool IsPicture(const std::vector<uint32_t>& pixels)
{
    return CountOf(pixels, 0) < pixels.size() / 10;
}

// The game started on the test's display and shown there, ended by SIGTERM with the fixture.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(GameFolder::GAME)) << "build the game first";
        if (m_display.Name().empty())
            GTEST_SKIP() << "no Xvfb to run the game on";
        m_client.emplace(m_display.Name());
        ASSERT_TRUE(m_client->IsOpen());
    }
    void TearDown() override
    {
        if (m_game <= 0)
            return;
        kill(m_game, SIGTERM);
        EXPECT_EQ(ExitStatus(m_game, std::chrono::seconds(30)), std::optional(0))
            << m_folder.Log() << m_folder.Errors();
    }

    // Starts the game and waits for its main menu in its window.
    void StartGame()
    {
        m_folder.CopyBuiltData();
        m_game = m_folder.Start("x11", m_display.Name());
        ASSERT_TRUE(PollUntil(std::chrono::seconds(90), [this] {
            return m_folder.Log().find("Loading finished") != std::string::npos;
        })) << m_folder.Log();
        ASSERT_TRUE(PollUntil(std::chrono::seconds(10), [this] { return (m_window = m_client->FindWindow(TITLE)); }));
        m_client->Focus(m_window);
        // The menu fades in over a few frames.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::string Settings() const { return ReadFileBytes(m_folder.ProfileDir() / "settings"); }

    XvfbDisplay m_display{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::optional<XClient> m_client;
    GameFolder m_folder{"desktop"};
    pid_t m_game = -1;
    Window m_window = 0;
};
} // namespace

// Without a compositor a window shows nothing of its own once uncovered until it draws again,
// and without focus the game draws nothing: it hands the last frame over again.
TEST_F(DesktopTest, AnUncoveredWindowShowsItsLastFrameWhileItHasNoFocus)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const uint32_t MAGENTA = 0xFF00FF;
    const int x = 500, y = 200, side = 300;
    const Window cover = m_client->Cover(x, y, side, side, MAGENTA);
    m_client->Focus(cover);
    // Once the focus has gone, the picture stands still.
    std::vector<uint32_t> last;
    ASSERT_TRUE(PollUntil(std::chrono::seconds(20), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<uint32_t> now = m_client->Read(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        const bool still = now == last;
        last = std::move(now);
        return still;
    })) << "the game still ran without focus";

    m_client->Unmap(cover);
    std::vector<uint32_t> uncovered;
    EXPECT_TRUE(PollUntil(std::chrono::seconds(10), [&] {
        uncovered = m_client->Read(x, y, side, side);
        return CountOf(uncovered, MAGENTA) == 0;
    })) << "the other window's picture stayed on the game's";
    EXPECT_TRUE(IsPicture(uncovered)) << "the game's window stayed black";
}

// The window manager's full screen shows the picture as the game's own full screen does, with
// bars beside it, and the options follow it there and back.
TEST_F(DesktopTest, AWindowManagersFullScreenShowsThePictureLetterboxedAndTheOptionsFollow)
{
    DisplayProgram windowManager("openbox", m_display.Name());
    if (!PollUntil(std::chrono::seconds(10), [&] { return m_client->HasWindowManager(); }))
        GTEST_SKIP() << "no openbox to manage the window";
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (bool on : {true, false, true})
    {
        SCOPED_TRACE(on ? "into full screen" : "out of it");
        m_client->RequestFullScreen(m_window, on);
        const std::string wanted = std::string("FullScreen = ") + (on ? "1" : "0");
        EXPECT_TRUE(PollUntil(std::chrono::seconds(10), [&] { return Settings().find(wanted) != std::string::npos; }))
            << Settings() << m_folder.Log();
        int width = 0, height = 0;
        EXPECT_TRUE(PollUntil(std::chrono::seconds(10),
                              [&] {
                                  m_client->GetSize(m_window, &width, &height);
                                  return on == (width == SCREEN_WIDTH && height == SCREEN_HEIGHT);
                              }))
            << width << "x" << height;
    }
    // The 4:3 picture fills the height, centred: bars of (1366 - 1024) / 2 = 171 pixels.
    const int bar = (SCREEN_WIDTH - SCREEN_HEIGHT * 4 / 3) / 2;
    const auto column = [&](int x) { return m_client->Read(x, 0, 1, SCREEN_HEIGHT); };
    const bool letterboxed = PollUntil(std::chrono::seconds(10), [&] {
        for (int x : {0, bar - 2, SCREEN_WIDTH - bar + 1, SCREEN_WIDTH - 1})
            if (CountOf(column(x), 0) != size_t(SCREEN_HEIGHT))
                return false;
        for (int x : {bar + 2, SCREEN_WIDTH / 2, SCREEN_WIDTH - bar - 3})
            if (!IsPicture(column(x)))
                return false;
        return true;
    });
    EXPECT_TRUE(letterboxed) << "no picture between bars of " << bar << " pixels";
}
