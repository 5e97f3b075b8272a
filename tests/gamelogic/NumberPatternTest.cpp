// Numbered picture paths from data files: only the key's own conversions in
// their order and "%%" pass, the values go in as text, and a path that does not
// fit its buffer comes out empty.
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
TEST(NumberPatternTest, APatternHoldsExactlyItsConversionsInOrder)
{
    struct Case
    {
        const char* pattern;
        const char* conversions;
        const char* problem; // the start of the message, empty when the pattern passes
    } cases[] = {
        {"gfx/story/story%d_%d.png", "dd", ""},
        {"story%d.png", "dd", "must hold exactly \"%d\" then \"%d\""},
        {"story%d_%d_%d.png", "dd", "must hold exactly"},
        {"idea%d_%c.png", "dc", ""},
        {"100%%/idea%d%c.png", "dc", ""},
        {"idea%c_%d.png", "dc", "must hold exactly \"%d\" then \"%c\""},
        {"idea%d_%s.png", "dc", "may hold only"},
        {"idea%d_%c%n", "dc", "may hold only"},
        {"trophy%c.png", "d", "must hold exactly one \"%d\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(0u, PatternProblem(c.pattern, c.conversions).find(c.problem)) << c.pattern;
    EXPECT_THROW(CheckPattern("idea%d.png", "dc", "gui.cfg [IdeaInfoWnd] IdeaInfoPattern"), std::exception);
}

TEST(NumberPatternTest, ValuesFillTheConversionsAndAPathOverItsBufferIsEmpty)
{
    struct Case
    {
        std::string pattern;
        int first, second;
        size_t buffer;
        std::string path;
    } cases[] = {
        {"gfx/story/story%d_%d.png", 11, 3, STORY_PATH_BUFFER, "gfx/story/story11_3.png"},
        {"gfx/ideas/idea%d_%c.png", 10, 'b', PICTURE_PATH_BUFFER, "gfx/ideas/idea10_b.png"},
        {"%d%%%c", -4, 'a', 8, "-4%a"},
        // The path and its end fill the buffer exactly; one more character does not fit.
        {std::string(256, 'a') + "%d_%d", 1, 2, STORY_PATH_BUFFER, std::string(256, 'a') + "1_2"},
        {std::string(257, 'a') + "%d_%d", 1, 2, STORY_PATH_BUFFER, ""},
        {std::string(5000, 'a') + "%d_%c", 1, 'a', PICTURE_PATH_BUFFER, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, FormatPattern(c.pattern, {c.first, c.second}, c.buffer)) << c.pattern.substr(0, 40);
}
} // namespace
