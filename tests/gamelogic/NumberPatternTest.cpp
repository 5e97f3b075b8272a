// Numbered picture paths from data files: only "%d" and "%%" pass, exactly one
// "%d", and the number goes in as text.
#include <gtest/gtest.h>

#include <string>

#include "gamelogic/NumberPattern.h"

namespace
{
TEST(NumberPatternTest, OnlyPatternsWithOneNumberAndPlainPercentSignsPass)
{
    struct Case
    {
        const char* pattern;
        bool good;
    } cases[] = {
        {"gfx/level%d.png", true}, {"%d", true},       {"100%%/%d%%.png", true}, {"gfx/level.png", false},
        {"%d/%d.png", false},      {"%s.png", false},  {"%n%d", false},          {"%5d.png", false},
        {"level%d%", false},       {"%%d.png", false}, {"%x.png", false},        {"%ld.png", false},
    };
    for (const Case& c : cases)
    {
        std::string message;
        try
        {
            CheckNumberPattern(c.pattern, "gui.cfg [W] Key");
        }
        catch (const std::exception& e)
        {
            message = e.what();
        }
        EXPECT_EQ(c.good, message.empty()) << c.pattern << ": " << message;
        if (!c.good)
        {
            EXPECT_EQ(0u, message.find("gui.cfg [W] Key: '")) << message;
        }
    }
}

TEST(NumberPatternTest, TheNumberReplacesTheConversionAsText)
{
    struct Case
    {
        const char* pattern;
        int number;
        const char* path;
    } cases[] = {
        {"gfx/level%d.png", 3, "gfx/level3.png"},
        {"%d", -12, "-12"},
        {"100%%/%d%%.png", 2147483647, "100%/2147483647%.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, FormatNumberPattern(c.pattern, c.number)) << c.pattern;
    // A long pattern is no buffer's problem.
    const std::string longPattern = std::string(5000, 'a') + "%d";
    EXPECT_EQ(std::string(5000, 'a') + "7", FormatNumberPattern(longPattern, 7));
}
} // namespace
