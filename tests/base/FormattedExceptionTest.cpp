/*
 * Checks the text that the formatted exceptions build: plain formatting and the cut at
 * MAX_MESSAGE, the system error put in for %m, the source name and line in front, and the message
 * a failed ASSERT throws. The %m cases set errno themselves, since the text follows its value.
 */
#include "base/FormattedException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

TEST(FormattedExceptionTest, FormatsAndCutsTheMessage)
{
    EXPECT_STREQ(FormattedException("Cannot load %s (%d)", "music.cfg", 3).what(), "Cannot load music.cfg (3)");
    const std::string longText(3000, 'x');
    const FormattedException cut("%s", longText.c_str());
    EXPECT_EQ(std::string(cut.what()), longText.substr(0, FormattedException::MAX_MESSAGE));
}

TEST(FormattedExceptionTest, ErrorTextOnlyForTheFormatsOwnPercentM)
{
    struct Case
    {
        const char* format;
        const char* argument;
        std::string expected;
    };
    // Copied into a string at once, as a later strerror() call may overwrite its buffer.
    const std::string error = strerror(ENOENT);
    // Only a %m in the format itself is replaced: one that comes in with the argument stays as
    // text, and "%%m" gives a plain "%m".
    const Case cases[] = {
        {"open failed: %m%s", "", "open failed: " + error},
        {"%s", "name %m with $S", "name %m with $S"},
        {"100%%m%s", "", "100%m"},
    };
    for (const Case& c : cases)
    {
        errno = ENOENT;
        EXPECT_EQ(std::string(FormattedException(c.format, c.argument).what()), c.expected) << c.format;
    }
    errno = EACCES;
    EXPECT_EQ(std::string(GetLastWin32ErrorText()), strerror(EACCES));
}

TEST(FormattedExceptionTest, FileLinePrefixUsesTheBareSourceName)
{
    struct Case
    {
        const char* file;
        std::string expected;
    };
    // The folder goes with either slash, but just the last extension: "Minigame.model" keeps its
    // dot. The long name is cut to 30 characters.
    const Case cases[] = {
        {"/work/main/framework/GameGui.cpp", "GameGui:144: boom"},
        {"screens\\LogoWnd.cpp", "LogoWnd:144: boom"},
        {"plain", "plain:144: boom"},
        {"gamelogic/Minigame/Minigame.model.cpp", "Minigame.model:144: boom"},
        {"a/b/ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn.cpp", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd:144: boom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FormattedExceptionWithFileLineInfo(c.file, 144).Format("boom").what()), c.expected);
}

TEST(FormattedExceptionTest, UnformattedFileLineMessageIsOneBlank)
{
    EXPECT_STREQ(FormattedExceptionWithFileLineInfo("x.cpp", 1).what(), " ");
}

TEST(FormattedExceptionTest, AssertThrowsTheConditionText)
{
    const int windows = 2;
    EXPECT_NO_THROW(ASSERT(windows == 2));
    try
    {
        ASSERT(windows == 3);
        FAIL() << "no throw";
    }
    catch (const FormattedException& e)
    {
        const std::string text = e.what();
        // rfind() from 0 tests for a prefix; the line number after it is left open.
        EXPECT_EQ(text.rfind("FormattedExceptionTest:", 0), 0u) << text;
        EXPECT_NE(text.find(": Debug assertion failed: windows == 3"), std::string::npos) << text;
    }
}
