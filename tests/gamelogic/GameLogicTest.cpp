#include "gamelogic/GameLogic.h"

#include "framework/EngineConfig.h"
#include "framework/ScreenOptions.h"
#include "LogicFilesFixture.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace
{
class GameLogicTest : public LogicFilesFixture
{
protected:
    void SetUp() override
    {
        LogicFilesFixture::SetUp();
        const char* home = std::getenv("HOME");
        if (home)
            m_oldHome = home;
    }

    void TearDown() override
    {
        if (m_oldHome)
            setenv("HOME", m_oldHome->c_str(), 1);
        LogicFilesFixture::TearDown();
    }

    std::unique_ptr<GameLogic> Start()
    {
        StartFileServer();
        m_engineConfig = std::make_unique<EngineConfig>("sysconfig.cfg");
        m_screenOptions = std::make_unique<ScreenOptions>(m_engineConfig.get());
        return std::make_unique<GameLogic>(m_screenOptions.get());
    }

    std::optional<std::string> m_oldHome;
    std::unique_ptr<EngineConfig> m_engineConfig;
    std::unique_ptr<ScreenOptions> m_screenOptions;
};

TEST_F(GameLogicTest, ProfileFolderIsMadeWithItsParentsAndReused)
{
    setenv("XDG_DATA_HOME", (Root() + "/a/b").c_str(), 1);
    const std::string dir = CreateProfileDir();
    EXPECT_EQ(dir, Root() + "/a/b/DerediziDivo/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    WriteFile(dir + "profile", "kept");
    EXPECT_EQ(CreateProfileDir(), dir);
    EXPECT_EQ(ReadFile(dir + "profile"), "kept");
}

TEST_F(GameLogicTest, ProfileFolderFallsBackToHome)
{
    setenv("HOME", Root().c_str(), 1);
    for (const char* xdg : {"", "relative/path"})
    {
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(CreateProfileDir(), Root() + "/.local/share/DerediziDivo/");
    }
}

TEST_F(GameLogicTest, ProfileFolderFailuresAreReported)
{
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(ThrownMessage(CreateProfileDir), "CreateProfileDir(): couldn't get ApplicationData");
    WriteFile(Root() + "/file", "x");
    setenv("XDG_DATA_HOME", (Root() + "/file/sub").c_str(), 1);
    EXPECT_EQ(ThrownMessage(CreateProfileDir), "CreateProfileDir(): couldn't get ApplicationData");
    setenv("XDG_DATA_HOME", (Root() + "/xdg").c_str(), 1);
    WriteFile(Root() + "/xdg/DerediziDivo", "not a folder");
    EXPECT_EQ(ThrownMessage(CreateProfileDir), "CreateProfileDir(): couldn't create profile directory");
}

TEST_F(GameLogicTest, FreshStartWritesBothFilesAndTheNextStartReadsThem)
{
    auto logic = Start();
    EXPECT_EQ(logic->GetProfileDir(), ProfileDir());
    EXPECT_TRUE(logic->GetPlayer().IsNewGame());
    logic.reset();
    EXPECT_EQ(ReadFile(ProfileDir() + "settings"), "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");
    EXPECT_THAT(ReadFile(ProfileDir() + "profile"), HasSubstr("GlobalNumLevel = 1\n"));
    EXPECT_THAT(ReadFile(ProfileDir() + "profile"), HasSubstr("TutorialShown = 0 0 0 0 0 0 0 0 0\n\n"));

    logic = Start();
    logic->GetSettings().SetMusicOn(false);
    logic->GetPlayer().NextSublevel();
    logic.reset();
    logic = Start();
    EXPECT_FALSE(logic->GetSettings().IsMusicOn());
    EXPECT_EQ(logic->GetPlayer().GetLevelNumSublevel(), 2);
    EXPECT_FALSE(Exists(ProfileDir() + "profile.bad"));
    EXPECT_FALSE(Exists(ProfileDir() + "settings.bad"));
}

TEST_F(GameLogicTest, ColourListsMustCoverEveryLevel)
{
    EditDataKey("config.cfg", "OneColoredAnimColors", "FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FFFFFFFF");
    std::filesystem::create_directories(ProfileDir());
    WriteFile(ProfileDir() + "profile", "progress of an earlier run");
    EXPECT_THAT(ThrownMessage([this] { Start(); }),
                HasSubstr("config.cfg: OneColoredAnimColors holds 8 colours, too few for colour 9 of Level9 in levels.cfg"));
    EXPECT_EQ(ReadFile(ProfileDir() + "profile"), "progress of an earlier run");
}

TEST_F(GameLogicTest, ResourcesAndSettingsNeedNoEngine)
{
    auto logic = Start();
    EXPECT_NO_THROW(logic->LoadResources());
    EXPECT_NO_THROW(logic->ApplySettings());
}
}
