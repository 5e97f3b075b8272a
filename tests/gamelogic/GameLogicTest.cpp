/*
 * Takes GameLogic through start-up, saving, loading and refusal, with the profile and data folders
 * supplied by the fixture. The first tests call the folder functions directly under changed
 * environment variables. The next ones use Start(), which builds the objects the logic points to
 * without an engine, and destroy the logic before they look at the files it leaves.
 * GameLogicEngineTest adds a real HGE and application for screen modes, the cursor and fonts.
 * Notices to the player are read from standard error, so capturing has to begin before the logic
 * is made.
 */
#include "gamelogic/GameLogic.h"

#include "LogicFilesFixture.h"
#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/FileUtil.h"
#include "framework/ScreenOptions.h"
#include "tests/support/TestGlobals.h"

#include <gmock/gmock.h>

#include <pwd.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace
{
class GameLogicTest : public LogicFilesFixture
{
protected:
    void SetUp() override
    {
        LogicFilesFixture::SetUp();
        // The value is copied into a string because a later setenv() or unsetenv() may invalidate
        // the pointer getenv() returned.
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

    // Each object needs the one before it: the engine config is read through the file server, the
    // screen options point to that config, and the logic points to the options. A second call
    // replaces the config and options, so the logic from an earlier call must be destroyed first.
    std::unique_ptr<GameLogic> Start()
    {
        StartFileServer();
        m_engineConfig = std::make_unique<EngineConfig>("sysconfig.cfg");
        m_screenOptions = std::make_unique<ScreenOptions>(m_engineConfig.get());
        return std::make_unique<GameLogic>(m_screenOptions.get());
    }

    // Stays empty when HOME was not set at the start of the test.
    std::optional<std::string> m_oldHome;
    std::unique_ptr<EngineConfig> m_engineConfig;
    // Declared after the config it points to, so it is destroyed before it.
    std::unique_ptr<ScreenOptions> m_screenOptions;
};

TEST_F(GameLogicTest, ProfileFolderIsMadeWithItsParentsAndReused)
{
    // Neither a nor b has been made by the test, so the call has to create the whole chain. The
    // result ends in a slash, which lets file names be appended directly.
    setenv("XDG_DATA_HOME", (Root() + "/a/b").c_str(), 1);
    const std::string dir = CreateProfileDir();
    EXPECT_EQ(dir, Root() + "/a/b/DerediziDivo/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // The file marks the folder: if the second call emptied or replaced it, the text would be
    // gone.
    WriteFile(dir + "profile", "kept");
    EXPECT_EQ(CreateProfileDir(), dir);
    EXPECT_EQ(ReadFile(dir + "profile"), "kept");
}

TEST_F(GameLogicTest, ProfileFolderFallsBackToHome)
{
    setenv("HOME", Root().c_str(), 1);
    // An empty or relative XDG_DATA_HOME counts as not set, as the XDG base directory rules ask,
    // and the path is then built from HOME.
    for (const char* xdg : {"", "relative/path"})
    {
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(CreateProfileDir(), Root() + "/.local/share/DerediziDivo/");
    }
}

TEST_F(GameLogicTest, WithoutHomeTheUserDatabaseGivesTheHomeFolder)
{
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With both variables gone, the password database is the remaining source of the home folder.
    // The expected path has no final slash and no game folder, unlike that of CreateProfileDir().
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(GetApplicationDataDir(), std::string(user->pw_dir) + "/.local/share");
}

TEST_F(GameLogicTest, ProfileFolderFailuresAreReportedNamingTheFolder)
{
    WriteFile(Root() + "/file", "x");
    // The parent is a plain file, so making "sub" under it fails with the system's "Not a
    // directory".
    setenv("XDG_DATA_HOME", (Root() + "/file/sub").c_str(), 1);
    EXPECT_EQ(ThrownMessage(CreateProfileDir),
              "CreateProfileDir(): couldn't get ApplicationData '" + Root() + "/file/sub': Not a directory");
    // Here the data folder can be used, but the game's own folder name is already taken by a file.
    // This gives a different message from the case above.
    setenv("XDG_DATA_HOME", (Root() + "/xdg").c_str(), 1);
    WriteFile(Root() + "/xdg/DerediziDivo", "not a folder");
    EXPECT_EQ(ThrownMessage(CreateProfileDir), "CreateProfileDir(): couldn't create profile directory '" + Root() +
                                                   "/xdg/DerediziDivo': a file of that name is in the way");
}

TEST_F(GameLogicTest, FreshStartWritesBothFilesAndTheNextStartReadsThem)
{
    auto logic = Start();
    EXPECT_EQ(logic->GetProfileDir(), ProfileDir());
    EXPECT_TRUE(logic->GetPlayer().IsNewGame());
    // The logic is destroyed before the files are read, so whatever it writes on its way out is
    // included.
    logic.reset();
    // The exact text is pinned, so a new setting or a changed order of keys must be reflected
    // here.
    EXPECT_EQ(ReadFile(ProfileDir() + "settings"), "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");
    EXPECT_THAT(ReadFile(ProfileDir() + "profile"), HasSubstr("GlobalNumLevel = 1\n"));
    EXPECT_THAT(ReadFile(ProfileDir() + "profile"), HasSubstr("TutorialShown = 0 0 0 0 0 0 0 0 0\n\n"));

    logic = Start();
    logic->GetSettings().SetMusicOn(false);
    // Moves the player from sublevel 1 to 2, a change that shows in the next start only if it was
    // saved and read back.
    logic->GetPlayer().NextSublevel();
    logic.reset();
    logic = Start();
    EXPECT_FALSE(logic->GetSettings().IsMusicOn());
    EXPECT_EQ(logic->GetPlayer().GetLevelNumSublevel(), 2);
    // A ".bad" file would mean that the logic had set aside a file it wrote itself.
    EXPECT_FALSE(Exists(ProfileDir() + "profile.bad"));
    EXPECT_FALSE(Exists(ProfileDir() + "settings.bad"));
}

// Nothing can be saved: the player is told once, and nothing is copied aside at each start.
TEST_F(GameLogicTest, AProfileThatIsAFolderIsToldOnceAndNotCopiedAside)
{
    // A folder under the file's name makes every attempt to write the profile fail, while the
    // settings beside it can still be saved.
    std::filesystem::create_directories(ProfileDir() + "profile");
    for (int start = 0; start < 2; ++start)
    {
        testing::internal::CaptureStderr();
        auto logic = Start();
        EXPECT_TRUE(logic->GetSaveFailureNotice().WasShown());
        // Two more changes of progress, neither of which may bring up the notice again.
        logic->GetPlayer().NextSublevel();
        logic->GetPlayer().SetStoryShown(1);
        logic.reset();
        const std::string told = testing::internal::GetCapturedStderr();
        const std::string box = "Error: Couldn't save to '" + ProfileDir() + "profile': ";
        EXPECT_NE(told.find(box), std::string::npos) << told;
        // The first and the last match are at the same place, so the notice appears exactly once.
        EXPECT_EQ(told.find(box), told.rfind(box)) << told;
        EXPECT_NE(told.find("The progress of this run may not be kept."), std::string::npos);
    }
    EXPECT_FALSE(Exists(ProfileDir() + "profile.bad"));
    EXPECT_TRUE(Exists(ProfileDir() + "settings"));
}

// A link in the profile folder is not read through, so whatever it leads to is never copied
// in: it is moved aside as the link it is, and its target is left as it was.
TEST_F(GameLogicTest, AProfileOrSettingsThatIsALinkIsNotFollowed)
{
    const std::string target = Root() + "/elsewhere";
    // The text has valid keys in it: if the link were followed, the score would be 999999 and the
    // screen mode full screen, and the checks after the start would catch it.
    const std::string secret = "GlobalScore = 999999\nFullScreen = 1\nnot for the profile folder\n";
    WriteFile(target, secret);
    std::filesystem::create_directories(ProfileDir());
    for (const char* name : {"profile", "settings"})
        std::filesystem::create_symlink(target, ProfileDir() + name);
    auto logic = Start();
    EXPECT_EQ(logic->GetPlayer().GetGlobalScore(), 0);
    EXPECT_FALSE(m_screenOptions->IsFullScreen());
    logic.reset();
    EXPECT_EQ(ReadFile(target), secret);
    for (const std::string name : {"profile", "settings"})
    {
        const std::string path = ProfileDir() + name;
        // Both names must now be ordinary files written by the game, with the link itself, still
        // pointing to the same target, under the ".bad" name.
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(path + ".bad")) << name;
        EXPECT_EQ(std::filesystem::read_symlink(path + ".bad"), target) << name;
    }
}

// A data folder where the profile folder cannot be made (no one may write in /proc, not even
// root) is no reason to refuse play: the profile lives in memory, and the player is told once.
TEST_F(GameLogicTest, WithoutAProfileFolderTheGamePlaysInMemoryAndSaysSoOnce)
{
    setenv("XDG_DATA_HOME", "/proc/self", 1);
    testing::internal::CaptureStderr();
    auto logic = Start();
    // An empty folder name is how the logic shows that it has nowhere to save.
    EXPECT_TRUE(logic->GetProfileDir().empty());
    EXPECT_TRUE(logic->GetSaveFailureNotice().WasShown());
    Player& player = logic->GetPlayer();
    // The 700 points are expected in the global score once NextSublevel() has run, which shows
    // that progress still works without a file.
    player.SetSublevelStats(60, 700, 2);
    player.NextSublevel();
    player.SetStoryShown(1);
    EXPECT_EQ(player.GetLevelNumSublevel(), 2);
    EXPECT_EQ(player.GetGlobalScore(), 700);
    logic->GetSettings().SetMusicOn(false);
    // Saving reports success although there is no folder, so a caller has no failure to announce.
    EXPECT_TRUE(logic->GetSettings().Save());
    logic.reset();
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string box = "Error: CreateProfileDir(): couldn't create profile directory '/proc/self/DerediziDivo': ";
    EXPECT_NE(told.find(box), std::string::npos) << told;
    // Searches for the bare prefix, so a second error of any wording would be noticed as well.
    EXPECT_EQ(told.find("Error: "), told.rfind("Error: ")) << told;
    EXPECT_NE(told.find("The game plays on, but the progress of this run will not be kept."), std::string::npos);
}

TEST_F(GameLogicTest, ColourListsMustCoverEveryLevel)
{
    // The list has eight colours, while Level7 needs a ninth.
    EditDataKey("config.cfg", "OneColoredAnimColors",
                "FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FFFFFFFF");
    std::filesystem::create_directories(ProfileDir());
    // The refusal must leave an existing profile as it was, so a mistake in the data files does
    // not cost the player any progress.
    WriteFile(ProfileDir() + "profile", "progress of an earlier run");
    EXPECT_THAT(
        ThrownMessage([this] { Start(); }),
        HasSubstr("config.cfg: OneColoredAnimColors holds 8 colours, too few for colour 9 of Level7 in levels.cfg"));
    EXPECT_EQ(ReadFile(ProfileDir() + "profile"), "progress of an earlier run");
}

TEST_F(GameLogicTest, ResourcesAndSettingsNeedNoEngine)
{
    // Start() makes no engine, so both calls below have to cope without one.
    auto logic = Start();
    EXPECT_NO_THROW(logic->LoadResources());
    EXPECT_NO_THROW(logic->ApplySettings());
}

// Every picture the two files name is one the data build makes, spelled as the lookup wants it.
TEST(GameLogicDataTest, EveryPictureNamedIsInTheBuiltData)
{
    FileServer data(nullptr, GAME_DATA_DIR);
    // Declared after the file server it publishes, so the old global is put back before that
    // server is destroyed. The config must be made after Use(), because it is read through
    // g_fileServer.
    TestGlobals globals;
    globals.Use(g_fileServer, data);
    const GameLogicConfig config("config.cfg");
    const LevelPropsCollection levels;
    std::vector<std::string> paths = {config.CursorPath,      config.MiddlefonPath,  config.Wnd1024x1024Path,
                                      config.Wnd1024x512Path, config.Wnd512x256Path, config.BtnOkPath,
                                      config.BtnYesPath,      config.BtnNoPath,      config.BtnMenuPath};
    for (int quality = IDEA_TRIVIAL; quality <= IDEA_INNOVATIVE; ++quality)
        paths.push_back(config.GetIdeaQualityImagePath(quality));
    for (int trophy = 0; trophy < TROPHY_NUM_TYPES; ++trophy)
        paths.push_back(config.GetTrophyImgPath(trophy));
    // Levels count from 1, so the last number equals the count, whereas the trophies above run
    // from 0 to one below theirs.
    for (int32_t n = 1; n <= levels.GetNumLevels(); ++n)
    {
        const LevelProps& level = levels.GetLevelProps(static_cast<uint32_t>(n));
        for (const std::string& path :
             {level.LevelBg, level.LevelInfoTextPicture, level.MinigamePicture, level.MinigameSelectPicture})
            paths.push_back(path);
    }
    for (const std::string& path : paths)
    {
        // Paths are checked for existence and for lower case separately, since a file system that
        // ignores case could find a wrongly spelled one.
        EXPECT_TRUE(data.FileExists(path)) << path;
        EXPECT_EQ(path, ToLowerAscii(path));
    }
}

// The engine is made but not started, as when the settings are first applied at start-up.
class GameLogicEngineTest : public GameLogicTest
{
protected:
    // The size is edited before the file server and the application start, so that they see it.
    // 512x384 is half the 1024x768 design size in each direction, which gives the window scale of
    // 0.5 used in the tests.
    void SetUp() override
    {
        GameLogicTest::SetUp();
        EditDataKey("sysconfig.cfg", "ScreenSize", "512 384");
        std::filesystem::create_directories(ProfileDir());
        m_hge = hgeCreate(HGE_VERSION);
        StartFileServer(m_hge);
        m_app.Make(g_app, m_hge);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of making: the logic uses the application, and the
        // application uses the engine, which is therefore released last.
        m_logic.reset();
        m_app.Restore();
        StopFileServer();
        m_hge->Release();
        GameLogicTest::TearDown();
    }

    // The settings file, window mode and mouse position must all be in place before the logic is
    // made, because its constructor already applies the settings. The engine is put in the mode
    // the file asks for.
    void StartLogic(bool fullScreen, Vector2 mouse)
    {
        WriteFile(ProfileDir() + "settings",
                  std::string("FullScreen = ") + (fullScreen ? "1" : "0") + "\nMusicOn = 1\nSoundOn = 1\n");
        m_hge->System_SetState(HGE_WINDOWED, !fullScreen);
        m_hge->Input_SetMousePos(mouse.x, mouse.y);
        // Made without arguments, the logic works with the screen options of g_app, which is why a
        // test can change the mode through them later.
        m_logic = std::make_unique<GameLogic>();
    }

    Vector2 Mouse() const
    {
        Vector2 mouse(0.0f, 0.0f);
        m_hge->Input_GetMousePos(&mouse.x, &mouse.y);
        return mouse;
    }

    const EngineConfig& Engine() const { return *g_app->GetEngineConfig(); }

    HGE* m_hge = nullptr;
    std::unique_ptr<GameLogic> m_logic;

private:
    TestGlobals m_app; // g_app while the test runs
};

TEST_F(GameLogicEngineTest, FirstApplySetsTheModeAndKeepsTheCursorOnItsDesignPoint)
{
    StartLogic(true, Vector2(256.0f, 192.0f)); // the design centre in the 512x384 window
    EXPECT_FALSE(m_hge->System_GetState(HGE_WINDOWED));
    // Window point 256 at scale 0.5 is design point 512, which is then multiplied by the
    // full-screen scale.
    EXPECT_NEAR(Mouse().x, 512.0f * Engine().GetFullScreenScale().x, 0.01f);
    EXPECT_NEAR(Mouse().y, 384.0f * Engine().GetFullScreenScale().y, 0.01f);
}

TEST_F(GameLogicEngineTest, FirstApplyRemapsTheCursorEvenWhenTheModeMatches)
{
    StartLogic(false, Vector2(100.0f, 50.0f));
    EXPECT_TRUE(m_hge->System_GetState(HGE_WINDOWED));
    // Stored as if it came from the full-screen mode: full-screen inverse scale, then the window's.
    EXPECT_NEAR(Mouse().x, 100.0f * Engine().GetFullScreenInvScale().x * 0.5f, 0.01f);
    EXPECT_NEAR(Mouse().y, 50.0f * Engine().GetFullScreenInvScale().y * 0.5f, 0.01f);
}

TEST_F(GameLogicEngineTest, LaterApplySwitchesOnlyOnAChange)
{
    StartLogic(false, Vector2(0.0f, 0.0f));
    // Moved after the first apply, so any shift seen below comes from the second one.
    m_hge->Input_SetMousePos(200.0f, 100.0f);
    m_logic->ApplySettings();
    // Compared exactly: with the mode unchanged the cursor must not be touched, not even by a
    // rounding error.
    EXPECT_EQ(Mouse().x, 200.0f);
    EXPECT_EQ(Mouse().y, 100.0f);

    g_app->GetScreenOptions()->SetFullScreen(true);
    m_logic->ApplySettings();
    EXPECT_FALSE(m_hge->System_GetState(HGE_WINDOWED));
    // The cursor still stands at window point (200, 100), which is design point (400, 200).
    EXPECT_NEAR(Mouse().x, 400.0f * Engine().GetFullScreenScale().x, 0.01f);
    EXPECT_NEAR(Mouse().y, 200.0f * Engine().GetFullScreenScale().y, 0.01f);
}

TEST_F(GameLogicEngineTest, FontsTakeTheirFixedIds)
{
    StartLogic(false, Vector2(0.0f, 0.0f));
    // The built data's fonts, pictures and models, for the rest of the test.
    TestGlobals data;
    // Replaces the fixture's file server until this local object goes out of scope at the end of
    // the test, which is before TearDown() runs.
    data.Make(g_fileServer, m_hge, GAME_DATA_DIR);
    // Loading the resources also checks the animated models, so the animations must be there
    // first.
    g_app->LoadAnimations();
    EXPECT_NO_THROW(m_logic->LoadResources());
    // A second load would hand out ids 3 to 5.
    EXPECT_EQ(ThrownMessage([this] { m_logic->LoadResources(); }),
              "GameLogic:71: Debug assertion failed: fontId == FONT_SCORE");
}

TEST_F(GameLogicEngineTest, TheAnimatedModelsOfPlayAreCheckedAtLoading)
{
    StartLogic(false, Vector2(0.0f, 0.0f));
    // The built data's fonts, pictures and models, for the rest of the test.
    TestGlobals data;
    data.Make(g_fileServer, m_hge, GAME_DATA_DIR);
    // Defines Fishka with a single animation in place of the built data's models, so the model is
    // found but has too few animations.
    g_app->GetAnimatedModelsServer()->Parse("[AnimatedModel]\nFishka\ngfx/cursor.png 1 16\n[/AnimatedModel]\n",
                                            "animations.cfg");
    // The pattern must match the whole message. The number needed is left open, so adding
    // animations to the game does not break the test.
    EXPECT_THAT(ThrownMessage([this] { m_logic->LoadResources(); }),
                testing::MatchesRegex("animations.cfg: the animated model 'Fishka' holds 1 animations, [0-9]+ needed"));
}
} // namespace
