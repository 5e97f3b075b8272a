// Start-up's second half on the real data: the loading screen draws its
// picture for one frame, then the loader builds what the screens need and
// opens the main menu.
#include "tests/support/GameWorld.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "framework/Config.h"
#include "framework/Wnd.h"
#include "gamelogic/GameLogic.h"
#include "platform/EngineTesting.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/ThrownMessage.h"

namespace
{
class LoaderTest : public GameWorld
{
protected:
    // "gui.cfg" of the built data without these sections.
    static void DropGuiSections(const std::set<std::string>& dropped)
    {
        std::ifstream in(std::string(GAME_DATA_DIR) + "/gui.cfg");
        std::ostringstream text;
        bool keep = true;
        for (std::string line; std::getline(in, line);)
        {
            if (!line.empty() && line[0] == '[')
                keep = !dropped.count(line.substr(1, line.find(']') - 1));
            if (keep)
                text << line << '\n';
        }
        ASSERT_TRUE(g_gui->GetConfig().LoadFromString(text.str(), "gui.cfg"));
    }
};

TEST_F(LoaderTest, LoadingScreenDrawsOneFrameAndLeavesOnlyTheRoot)
{
    g_gui->GetConfig().GetSection("RootWnd").SetInt(0, "ShowLogo");
    QuilloryLoader loader;
    g_gui->AddWindow(WND_ROOT, new Wnd(nullptr, false));
    g_gui->PushWindow(WND_ROOT, false, true);
    loader.ShowLoadingScreen();
    SaveScreenshot("loading");
    EXPECT_EQ(WND_ROOT, g_gui->GetTopWindow()->id);
    // The centre shows the loading picture, not the black clear colour.
    EXPECT_NE(0u, EngineTesting::ReadPixel(512, 384) & 0x00FFFFFF);
}

TEST_F(LoaderTest, RootWindowRunsTheWholeLoaderAndOpensTheMainMenu)
{
    g_gui->GetConfig().GetSection("RootWnd").SetInt(0, "ShowLogo");
    QuilloryLoader loader;
    // Animations, fonts, sounds, every window and the cursor load from the built data.
    ASSERT_NO_THROW(g_gui->CreateRootWindow(&loader));
    EXPECT_NE(nullptr, g_gui->GetWindow(WND_LOADING));
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
    for (int id :
         {WND_OPTIONS, WND_CREDITS, WND_REALLY_QUIT, WND_START_NEW_GAME, WND_CONTINUE_LAST_GAME, WND_GAME_MENU})
        EXPECT_NE(nullptr, g_gui->GetWindow(id)) << id;
    EXPECT_NO_THROW(Frames(3));
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
}
// Windows read their sections, and the in-game screen makes what others share, as they are
// made: in a fixed order, so with two sections gone the error names the window made first.
TEST_F(LoaderTest, TheWindowsAreMadeInTheirFixedOrder)
{
    const char* sections[] = {
        "GameFieldWnd",     "MainMenu",           "OptionsWnd",    "CreditsWnd",          "HighScoresWnd",
        "IdeasWnd",         "IdeaInfoWnd",        "LevelBeginWnd", "ReadyGoWnd",          "NoMovesWnd",
        "LevelCompleteWnd", "LevelStatsWnd",      "ReallyQuitWnd", "StartNewGameWnd",     "ContinueLastGameWnd",
        "GameMenuWnd",      "CongratulationsWnd", "MinigameWnd",   "MinigameCompleteWnd", "StoryWnd",
        "TrophiesWnd",      "TrophyWnd",          "GotTrophyWnd",  "BonusGame1InfoWnd",   "BonusGame1CompleteWnd"};
    HeadlessGame::LoadResources();
    for (size_t i = 0; i + 1 < std::size(sections); ++i)
    {
        const std::string first = sections[i];
        HeadlessGame::StartGui();
        DropGuiSections({first, sections[i + 1]});
        const std::string message = ThrownMessage([] { QuilloryLoader().CreateWindows(); });
        EXPECT_NE(message.find("sectionName '" + first + "' invalid"), std::string::npos) << message;
    }
}

// The pictures the tuning and the levels name are shown late, some only after hours of play:
// the loader checks each first, before its loading screen, naming its file and key.
TEST_F(LoaderTest, EveryPictureTheTuningOrALevelNamesIsCheckedFirst)
{
    GameLogicConfig& tuning = globals.Tuning();
    LevelProps& level3 = globals.Level(3);
    LevelProps& level10 = globals.Level(10);
    const struct
    {
        std::string& path;
        const char* value;
        const char* message;
    } cases[] = {
        {tuning.IdeaQualityBrilliantPath, "gfx/ideas/none.png",
         "config.cfg IdeaQualityBrilliantPath: 'gfx/ideas/none.png' is missing"},
        {level3.LevelInfoTextPicture, "gfx/levels/none.png",
         "levels.cfg [Level3] LevelInfoTextPicture: 'gfx/levels/none.png' is missing"},
        {level10.MinigamePicture, "", "levels.cfg [Level10] MinigamePicture: names no picture (the value is empty)"},
        {level10.LevelBg, "levels.cfg", "levels.cfg [Level10] LevelBg: 'levels.cfg' is not a PNG picture"},
    };
    for (const auto& c : cases)
    {
        const std::string kept = c.path;
        c.path = c.value;
        QuilloryLoader loader;
        EXPECT_EQ(c.message, ThrownMessage([&] { loader.ShowLoadingScreen(); }));
        EXPECT_EQ(nullptr, g_gui->GetWindow(WND_LOADING)) << "checked before the loading screen";
        c.path = kept;
    }
}
} // namespace
