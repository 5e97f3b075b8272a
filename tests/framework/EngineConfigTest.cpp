/*
 * Checks that the engine settings read from "sysconfig.cfg" give the right sizes, scales and
 * times, that bad files are refused with a message naming the file, and that ScreenOptions follows
 * the chosen screen mode. A test first hands its text to the fixture, which writes the file and
 * starts a file server over it; only then is an EngineConfig built from the name alone. The bad
 * texts come from one good text with a single line removed, replaced or added.
 */
#include "framework/EngineConfig.h"
#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/Config.h"
#include "framework/ScreenOptions.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrownMessage.h"

namespace
{
const char SYSCONFIG[] = "DefaultScreenSize = 1024 768\n"
                         "ScreenSize = 1280 720\n"
                         "FullScreenByDefault = 1\n"
                         "MaxFps = 60\n"
                         "FadeTime = 0.5\n"
                         "WindowMaterializeTime = 0.25\n"
                         "WindowDematerializeTime = 0.75\n"
                         "TimeScale = 0.5\n";

// The text without the line of the key.
std::string Without(const std::string& text, const std::string& key)
{
    // The leading newline keeps "ScreenSize" from matching inside "DefaultScreenSize". The first
    // key has no newline before it, so find gives npos and adding 1 wraps to 0, which is where
    // that line starts. An absent key would also give 0 and cost the text its first line, so pass
    // only keys that are present.
    const size_t at = text.find("\n" + key + " =") + 1;
    return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

class EngineConfigTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an engine
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_engine.IsStarted()); }
    // A file server over a data folder holding this "sysconfig.cfg".
    void UseSysconfig(const std::string& text)
    {
        // The file must be written before the server starts, because the server lists the folder
        // when it is created. Starting again replaces the former server, so one test can call this
        // repeatedly.
        m_engine.WriteText("sysconfig.cfg", text);
        m_engine.StartFileServer();
    }
    static std::string LoadError()
    {
        // The config is dropped at once; only the exception's text is kept. A load that succeeds
        // gives an empty string.
        return ThrownMessage([] { EngineConfig config("sysconfig.cfg"); });
    }

    HeadlessEngine m_engine;
};
} // namespace

TEST_F(EngineConfigTest, ReadsEveryKeyAndDerivesScalesAndAspects)
{
    UseSysconfig(SYSCONFIG);
    const EngineConfig config("sysconfig.cfg");
    EXPECT_EQ(config.GetDefaultScreenSize(), Vector2(1024.0f, 768.0f));
    EXPECT_EQ(config.GetDefaultScreenCentre(), Vector2(512.0f, 384.0f));
    EXPECT_EQ(config.GetWindowedScreenSize(), Vector2(1280.0f, 720.0f));
    EXPECT_FLOAT_EQ(config.GetDefaultAspect(), 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(config.GetWindowedAspect(), 1280.0f / 720.0f);
    // Scale is the window size over the design size: 1280 / 1024 = 1.25 and 720 / 768 = 0.9375.
    // The inverse scale swaps the two, so x is 1024 / 1280 = 0.8.
    EXPECT_FLOAT_EQ(config.GetWindowedScale().x, 1.25f);
    EXPECT_FLOAT_EQ(config.GetWindowedScale().y, 0.9375f);
    EXPECT_FLOAT_EQ(config.GetWindowedInvScale().x, 0.8f);
    EXPECT_FLOAT_EQ(config.GetWindowedInvScale().y, 768.0f / 720.0f);
    // Full screen: the largest picture of the design's aspect on the desktop.
    const Vector2& desktop = config.GetDesktopScreenSize();
    // The upper bounds below would also accept a zero size, so the width is checked from below
    // too.
    EXPECT_GT(desktop.x, 0.0f);
    EXPECT_LE(desktop.x, float(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_LE(desktop.y, float(GetSystemMetrics(SM_CYSCREEN)));
    // The largest picture that fits must touch the desktop on at least one side. On a 1920 by 1080
    // desktop a 4:3 picture is 1440 by 1080 and touches in height.
    EXPECT_TRUE(desktop.x == float(GetSystemMetrics(SM_CXSCREEN)) || desktop.y == float(GetSystemMetrics(SM_CYSCREEN)));
    // The tolerance leaves room for sides in whole pixels: 1365 by 1024 gives 1.33301 instead of
    // 1.33333. The checks below therefore compare with the measured size, not with the design's
    // ratio.
    EXPECT_NEAR(desktop.x / desktop.y, 1024.0f / 768.0f, 0.005f);
    EXPECT_FLOAT_EQ(config.GetDesktopAspect(), desktop.x / desktop.y);
    EXPECT_FLOAT_EQ(config.GetFullScreenScale().x, desktop.x / 1024.0f);
    EXPECT_FLOAT_EQ(config.GetFullScreenInvScale().y, 768.0f / desktop.y);
    EXPECT_TRUE(config.IsFullScreenByDefault());
    EXPECT_EQ(config.GetMaxFps(), 60);
    EXPECT_FLOAT_EQ(config.GetFadeTime(), 0.5f);
    EXPECT_FLOAT_EQ(config.GetWindowMaterializeTime(), 0.25f);
    EXPECT_FLOAT_EQ(config.GetWindowDematerializeTime(), 0.75f);
    EXPECT_FLOAT_EQ(config.GetTimeScale(), 0.5f);
    EXPECT_EQ(config.GetConfig().GetInt("MaxFps"), 60);
}

// The text with the key's value replaced.
std::string With(const std::string& text, const std::string& key, const std::string& value)
{
    // The new line goes to the end, so the key changes its place in the file. The text must end
    // with a newline, or the key would join the last line.
    return Without(text, key) + key + " = " + value + "\n";
}

TEST_F(EngineConfigTest, MissingBrokenIncompleteOrOutOfRangeFilesAreRefusedNamingTheFile)
{
    struct Case
    {
        const char* what;
        std::string text;
        // Searched for as a part of the thrown message, so a case may give just its beginning.
        const char* message;
    } cases[] = {
        {"empty", "", "Cannot load system configuration: 'sysconfig.cfg' is empty"},
        {"not parseable", std::string(SYSCONFIG) + "no equals sign here\n",
         "Cannot load system configuration: 'sysconfig.cfg', line 9: not a key, a section or blank"},
        {"a key missing", Without(SYSCONFIG, "MaxFps"),
         "sysconfig.cfg: ConfigSection::_GetRawStr(): invalid param MaxFps"},
        {"a malformed size", With(SYSCONFIG, "ScreenSize", "wide"),
         "sysconfig.cfg: Config::GetVector2(): param value is not Vector2 for ScreenSize"},
        {"no window", With(SYSCONFIG, "ScreenSize", "0 0"),
         "sysconfig.cfg: ScreenSize must be from 1 to 16384 on each side, not 0 0"},
        {"no design", With(SYSCONFIG, "DefaultScreenSize", "1024 -768"), "sysconfig.cfg: DefaultScreenSize must be"},
        {"a negative cap", With(SYSCONFIG, "MaxFps", "-5"), "sysconfig.cfg: MaxFps must be from 0 to 1000, not -5"},
        {"a negative fade", With(SYSCONFIG, "FadeTime", "-1"), "sysconfig.cfg: FadeTime must be from 0 to 60, not -1"},
        {"an endless fade", With(SYSCONFIG, "WindowMaterializeTime", "1e30"),
         "sysconfig.cfg: WindowMaterializeTime must be from 0 to 60"},
        {"a fade of no number", With(SYSCONFIG, "WindowDematerializeTime", "nan"),
         "sysconfig.cfg: WindowDematerializeTime must be from 0 to 60"},
        {"time stopped", With(SYSCONFIG, "TimeScale", "0"), "sysconfig.cfg: TimeScale must be above 0 and at most 100"},
        {"time reversed", With(SYSCONFIG, "TimeScale", "-1"), "sysconfig.cfg: TimeScale must be above 0"},
        {"time racing", With(SYSCONFIG, "TimeScale", "1e30"), "sysconfig.cfg: TimeScale must be above 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UseSysconfig(c.text);
        // An empty result fails as well, so a bad file that loads without an exception is caught
        // here. The second LoadError runs only when the check fails.
        EXPECT_NE(LoadError().find(c.message), std::string::npos) << LoadError();
    }
    // The file is removed while no server runs, and the new server then lists a folder without it.
    // A missing file must be told apart from an empty one, which has its own message above.
    m_engine.StopFileServer();
    std::filesystem::remove(m_engine.DataDir() / "sysconfig.cfg");
    m_engine.StartFileServer();
    EXPECT_EQ(LoadError(), "Cannot load system configuration: 'sysconfig.cfg' is missing or cannot be read");
}

TEST_F(EngineConfigTest, NoFrameCapIsAllowed)
{
    UseSysconfig(With(SYSCONFIG, "MaxFps", "0"));
    // Zero is the lowest value in the range of MaxFps, while TimeScale refuses zero.
    EXPECT_EQ(EngineConfig("sysconfig.cfg").GetMaxFps(), 0);
}

TEST_F(EngineConfigTest, ScreenOptionsPickTheValuesOfTheChosenMode)
{
    UseSysconfig(SYSCONFIG);
    const EngineConfig config("sysconfig.cfg");
    ScreenOptions options(&config);
    EXPECT_TRUE(options.IsFullScreen()); // "FullScreenByDefault"
    // Compared exactly, without a tolerance: the options must hand out the config's own numbers.
    EXPECT_EQ(options.GetScreenSize(), config.GetDesktopScreenSize());
    EXPECT_EQ(options.GetScale(), config.GetFullScreenScale());
    EXPECT_EQ(options.GetInvScale(), config.GetFullScreenInvScale());
    EXPECT_EQ(options.GetAspect(), config.GetDesktopAspect());
    options.SetFullScreen(false);
    EXPECT_EQ(options.GetScreenSize(), config.GetWindowedScreenSize());
    EXPECT_EQ(options.GetScale(), config.GetWindowedScale());
    EXPECT_EQ(options.GetInvScale(), config.GetWindowedInvScale());
    EXPECT_EQ(options.GetAspect(), config.GetWindowedAspect());
    // The mode was just set to windowed, so a true result shows that the reset returns to the
    // config's default.
    options.ResetFullScreen();
    EXPECT_TRUE(options.IsFullScreen());
    // ThrownMessage catches only exceptions derived from std::exception, so this needs a build
    // where a failed debug assertion throws one.
    EXPECT_NE(ThrownMessage([] { ScreenOptions none(nullptr); }).find("Debug assertion failed: m_engineConfig"),
              std::string::npos);
}
