// The game on its packed data (a package and the loose music and icon) starts,
// looks and sounds as on the loose data it was packed from.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/MusicServer.h"
#include "framework/Package.h"
#include "platform/EngineTesting.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/MainMenuStart.h"
#include "tests/support/Screenshot.h"

namespace fs = std::filesystem;

namespace
{
struct Played
{
    std::vector<DWORD> menu;  // the main menu a while after the start
    std::vector<DWORD> board; // the board a while after Play
    bool musicPlaying = false;
};

std::vector<DWORD> Frame()
{
    int width = 0, height = 0;
    return EngineTesting::ReadFrame(&width, &height);
}

// Starts the whole game on the data folder as the program entry does, plays a little and looks;
// the frames are kept as screenshots under the name.
Played PlayOn(const char* dataFolder, const std::string& name)
{
    Played run;
    HeadlessGame game("packed-data", HeadlessGame::STEP, dataFolder);
    EXPECT_TRUE(game.IsStarted());
    HeadlessGame::StartGui();
    g_gui->GetConfig().GetSection("RootWnd").SetInt(0, "ShowLogo");
    MusicServer* music = g_app->GetMusicServer();
    music->Play(MUSIC_MAIN_MENU, 0.0f, 0.0f);
    SeedRandom(3);
    QuilloryLoader loader;
    g_gui->CreateRootWindow(&loader);
    EngineTesting::RunFrames(90);
    run.menu = Frame();
    SaveScreenshot(name + "-menu");
    run.musicPlaying = music->GetChannel() != 0 && game.Hge()->Channel_IsPlaying(music->GetChannel());
    StartGameFromMenu();
    EngineTesting::RunFrames(240);
    run.board = Frame();
    SaveScreenshot(name + "-board");
    return run;
}

int DifferingPixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}
} // namespace

TEST(PackedDataTest, HoldsOnePackageAndOnlyWhatTheEngineOpensByPath)
{
    std::set<std::string> loose;
    for (const auto& entry : fs::recursive_directory_iterator(GAME_PACKED_DATA_DIR))
        if (entry.is_regular_file())
        {
            const std::string name = fs::relative(entry.path(), GAME_PACKED_DATA_DIR).generic_string();
            EXPECT_TRUE(name == "data.pak" || name == "gfx/icon.png" || name.starts_with("music/")) << name;
            loose.insert(name);
        }
    EXPECT_TRUE(loose.count("data.pak"));
    EXPECT_TRUE(loose.count("music/mainmenu1.ogg"));
}

// Whatever the game loads later (a level's pictures, its story, its minigame) is in the package.
TEST(PackedDataTest, ThePackageHoldsEveryOtherDataFileByteForByte)
{
    Package package(std::string(GAME_PACKED_DATA_DIR) + "/data.pak");
    package.Open();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(GAME_DATA_DIR))
    {
        const std::string name = fs::relative(entry.path(), GAME_DATA_DIR).generic_string();
        if (!entry.is_regular_file() || name == "gfx/icon.png" || name.starts_with("music/"))
            continue;
        std::vector<char> bytes;
        ASSERT_TRUE(package.ReadFileToBuffer(name, bytes)) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadFileBytes(entry.path())) << name;
        ++files;
    }
    EXPECT_GT(files, 100);
}

TEST(PackedDataTest, TheGameLooksAndSoundsTheSameOnPackagesAsOnLooseFiles)
{
    const Played loose = PlayOn(GAME_DATA_DIR, "loose-data");
    const Played packed = PlayOn(GAME_PACKED_DATA_DIR, "packed-data");
    ASSERT_FALSE(loose.menu.empty());
    EXPECT_TRUE(loose.musicPlaying);
    EXPECT_TRUE(packed.musicPlaying);
    EXPECT_EQ(DifferingPixels(loose.menu, packed.menu), 0);
    EXPECT_EQ(DifferingPixels(loose.board, packed.board), 0);
    EXPECT_NE(DifferingPixels(loose.menu, loose.board), 0) << "Play left the main menu";
}
