/*
 * Runs Settings against a real ScreenOptions and a settings file in the test's profile folder, and
 * checks both the loaded values and the exact text written back. StartOptions comes first in each
 * test, because LoadSettings hands m_screenOptions on to Settings. Full screen lives in
 * ScreenOptions while music and sound live in Settings, yet one file holds all three. Destroying a
 * Settings writes that file, so the tests end its life before they read the text.
 */
#include "gamelogic/Settings.h"

#include "LogicFilesFixture.h"
#include "framework/EngineConfig.h"
#include "framework/ScreenOptions.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace
{
class SettingsTest : public LogicFilesFixture
{
protected:
    void SetUp() override
    {
        LogicFilesFixture::SetUp();
        std::filesystem::create_directories(ProfileDir());
    }

    // The options of a run whose system configuration says fullScreenByDefault.
    void StartOptions(bool fullScreenByDefault)
    {
        EditDataKey("sysconfig.cfg", "FullScreenByDefault", fullScreenByDefault ? "1" : "0");
        StartFileServer();
        m_engineConfig = std::make_unique<EngineConfig>("sysconfig.cfg");
        m_screenOptions = std::make_unique<ScreenOptions>(m_engineConfig.get());
    }

    std::unique_ptr<Settings> LoadSettings()
    {
        auto settings = std::make_unique<Settings>(m_screenOptions.get());
        settings->Load(SettingsPath());
        return settings;
    }

    std::string SettingsPath() const { return ProfileDir() + "settings"; }

    // Members are destroyed in reverse order, so the screen options go before the configuration
    // whose pointer they were given.
    std::unique_ptr<EngineConfig> m_engineConfig;
    std::unique_ptr<ScreenOptions> m_screenOptions;
};

TEST_F(SettingsTest, FirstRunWritesTheDefaults)
{
    for (bool fullScreenByDefault : {false, true})
    {
        std::filesystem::remove(SettingsPath());
        StartOptions(fullScreenByDefault);
        // Set to the opposite of the default, so the check after loading passes only if the load
        // itself put the default in place.
        m_screenOptions->SetFullScreen(!fullScreenByDefault);
        auto settings = LoadSettings();
        EXPECT_EQ(m_screenOptions->IsFullScreen(), fullScreenByDefault);
        EXPECT_TRUE(settings->IsMusicOn());
        EXPECT_TRUE(settings->IsSoundOn());
        settings.reset();
        EXPECT_EQ(ReadFile(SettingsPath()),
                  std::string("FullScreen = ") + (fullScreenByDefault ? "1" : "0") + "\nMusicOn = 1\nSoundOn = 1\n\n");
    }
}

TEST_F(SettingsTest, SavedOptionsRoundTrip)
{
    StartOptions(false);
    {
        auto settings = LoadSettings();
        settings->SetMusicOn(false);
        m_screenOptions->SetFullScreen(true);
        settings->Save();
        EXPECT_EQ(ReadFile(SettingsPath()), "FullScreen = 1\nMusicOn = 0\nSoundOn = 1\n\n");
        // No Save follows: the end of the scope alone must bring this change to the file.
        settings->SetSoundOn(false);
    }
    EXPECT_EQ(ReadFile(SettingsPath()), "FullScreen = 1\nMusicOn = 0\nSoundOn = 0\n\n");
    m_screenOptions->SetFullScreen(false);
    auto settings = LoadSettings();
    EXPECT_TRUE(m_screenOptions->IsFullScreen());
    EXPECT_FALSE(settings->IsMusicOn());
    EXPECT_FALSE(settings->IsSoundOn());
}

TEST_F(SettingsTest, AnyNonZeroIsOnAndIsWrittenAsOne)
{
    StartOptions(false);
    WriteFile(SettingsPath(), "FullScreen = 5\nMusicOn = 0\nSoundOn = -2\n");
    auto settings = LoadSettings();
    EXPECT_TRUE(m_screenOptions->IsFullScreen());
    settings.reset();
    EXPECT_EQ(ReadFile(SettingsPath()), "FullScreen = 1\nMusicOn = 0\nSoundOn = 1\n\n");
    EXPECT_FALSE(Exists(SettingsPath() + ".bad"));
}

struct DamagedSettingsCase
{
    const char* text;
    bool fullScreen, musicOn, soundOn;
};

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndTheGameStarts)
{
    // A bad line costs only its own value. In the second case MusicOn falls back to on, while the
    // SoundOn = 0 after it is still read.
    const DamagedSettingsCase cases[] = {
        {"FullScreen = 1\nMusicOn = 0\n", true, false, true},                // SoundOn lost
        {"FullScreen = 1\nMusicOn = off\nSoundOn = 0\n", true, true, false}, // malformed
        {"FullScreen = 1\nMusic", true, true, true},                         // cut mid-line
        {"", false, true, true},                                             // cut to nothing
    };
    // One ScreenOptions serves all the cases, so the empty file must also turn off the full screen
    // that the three cases before it left on.
    StartOptions(false);
    for (const DamagedSettingsCase& c : cases)
    {
        WriteFile(SettingsPath(), c.text);
        // Removed so that the copy compared below can only come from this case's load.
        std::filesystem::remove(SettingsPath() + ".bad");
        auto settings = LoadSettings();
        EXPECT_EQ(m_screenOptions->IsFullScreen(), c.fullScreen) << c.text;
        EXPECT_EQ(settings->IsMusicOn(), c.musicOn) << c.text;
        EXPECT_EQ(settings->IsSoundOn(), c.soundOn) << c.text;
        EXPECT_EQ(ReadFile(SettingsPath() + ".bad"), c.text);
        settings.reset();
        EXPECT_THAT(ReadFile(SettingsPath()), HasSubstr("SoundOn = "));
    }
}
} // namespace
