/*
 * Pins down how Config reads, writes and reports settings: a test fills a Config from a string, a
 * file or setters, then compares the text it writes back, the typed values it returns or the
 * message it throws. ReadAs chains the strict loader to the writer, so one expected string covers
 * both parsing and output, while Message cuts an exception down to the part worth comparing. The
 * last two tests turn to the lenient loader, which collects a list of problems where the strict
 * one gives up. Each test builds its own Config objects, so no settings pass from one test to
 * another.
 */
#include "framework/Config.h"
#include "base/FormattedException.h"

#include "tests/support/TempFolder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace std::string_literals;

namespace
{
// What a text reads as, in the writer's canonical form; "FAIL" when refused.
std::string ReadAs(const std::string& text)
{
    Config config(true);
    if (!config.LoadFromString(text))
        return "FAIL";
    std::string dump;
    EXPECT_TRUE(config.WriteToString(dump));
    return dump;
}

// Drops the text up to the first ": " and keeps later ones, so "levels.cfg: Config::GetInt(): ..."
// stays whole behind its prefix. An action that throws nothing yields "no throw", which matches no
// expected message and so fails the comparison.
std::string Message(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const FormattedException& e)
    {
        const std::string text = e.what();
        return text.substr(text.find(": ") + 2);
    }
    return "no throw";
}
} // namespace

TEST(ConfigTest, ParsesTheTextFormat)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const std::string longValue(1200, 'v');
    // The first '=' splits a line, even before brackets count: "[a=b]" is the key "[a" with the
    // value "b]". The unnamed section is written first and ends with a blank line even when it has
    // no keys, hence the leading line feed before "[ a ]". An empty section name or a zero byte
    // ends the reading, so the broken lines after them do no harm. The "s" suffix keeps the text
    // behind the zero byte in the string.
    const Case cases[] = {
        {"a = b = c\n", "a = b = c\n\n"},
        {"a =\n", "a = \n\n"},
        {"= b\n", "FAIL"},
        {"   = b\n", "FAIL"},
        {"# only a comment\nx = 5 # five\n", "x = 5\n\n"},
        {"x=1\r\ny = 2\r\n", "x = 1\ny = 2\n\n"},
        {"x = 1\nx = 2\n", "x = 2\n\n"},
        {"k\t=  spaced value  \n", "k = spaced value\n\n"},
        {"[Sec\n", "FAIL"},
        {"junk\n", "FAIL"},
        {"r = 0\n  [Sec]  tail\nk = v\n", "r = 0\n\n[Sec]\nk = v\n\n"},
        {"[a=b]\n", "[a = b]\n\n"},
        {"[ a ]\nk = v\n", "\n[ a ]\nk = v\n\n"},
        {"[S]\nk = 1\n[T]\n[S]\nk = 2\n", "FAIL"},
        {"k = 1\n[]\nanything at all\n", "k = 1\n\n"},
        {"k = 1\n[S]\n= broken\n", "FAIL"},
        {"k = 1\0[S]\n= broken\n"s, "k = 1\n\n"},
        {"", "FAIL"},
        {"\n\n  \n", "\n"},
        {"k = " + longValue + "\n", "k = " + longValue + "\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAs(c.text), c.expected) << c.text;
}

TEST(ConfigTest, FailedLoadLeavesTheConfigEmpty)
{
    Config config(true);
    ASSERT_TRUE(config.LoadFromString("k = 1\n[S]\nx = 2\n"));
    EXPECT_FALSE(config.LoadFromString("k = 1\n[S]\n[S]\n"));
    EXPECT_THROW(config.GetInt("k"), FormattedException);
    EXPECT_THROW(config.GetSection("S"), FormattedException);
}

TEST(ConfigTest, TypedGettersReadLikeScanf)
{
    Config config(true);
    ASSERT_TRUE(config.LoadFromString("i = 12abc\nf = 1.5\nneg = -3\nbig = 2147483648\nmin = -2147483648\n"
                                      "two = 2\nyes = yes\nhex = FF00aa00\nhexBig = 1FFFFFFFF\n"
                                      "v = 1.5 -2\np = 3 4\npBad = 3\ntext =  a  b \n"));
    EXPECT_EQ(config.GetInt("i"), 12);
    EXPECT_EQ(config.GetInt("f"), 1);
    EXPECT_EQ(config.GetInt("neg"), -3);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(config.GetInt("min"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(config.GetFloat("f"), 1.5f);
    EXPECT_TRUE(config.GetBool("two"));
    EXPECT_EQ(config.GetHex("hex"), 0xFF00AA00u);
    EXPECT_EQ(config.GetVector2("v"), Vector2(1.5f, -2.0f));
    EXPECT_EQ(config.GetPointi("p"), Pointi(3, 4));
    EXPECT_EQ(config.GetString("text"), "a  b");

    EXPECT_EQ(Message([&] { config.GetInt("missing"); }), "ConfigSection::_GetRawStr(): invalid param missing");
    // One past the largest int is refused, not wrapped.
    EXPECT_EQ(Message([&] { config.GetInt("big"); }), "Config::GetInt(): param value is not int for big");
    // GetBool reads through GetInt, as the message shows: "yes" is refused, while 2 counts as true
    // above.
    EXPECT_EQ(Message([&] { config.GetBool("yes"); }), "Config::GetInt(): param value is not int for yes");
    EXPECT_EQ(Message([&] { config.GetFloat("yes"); }), "Config::GetFloat(): param value is not float for yes");
    // Nine hex digits need 33 bits, one more than the result holds.
    EXPECT_EQ(Message([&] { config.GetHex("hexBig"); }), "Config::GetHex(): param value is not int for hexBig");
    EXPECT_EQ(Message([&] { config.GetVector2("pBad"); }), "Config::GetVector2(): param value is not Vector2 for pBad");
    EXPECT_EQ(Message([&] { config.GetPointi("pBad"); }), "Config::GetPointi(): param value is not Pointi for pBad");
    EXPECT_EQ(Message([&] { config.GetInt("k", "Nowhere"); }), "Config::GetSection(): sectionName 'Nowhere' invalid");
}

TEST(ConfigTest, WritesWhatReadsBack)
{
    Config config(true);
    config.SetInt(-7, "Int");
    config.SetFloat(0.12345f, "Float");
    config.SetBool(true, "Bool");
    config.SetVector2(Vector2(1, 2.5f), "Pos", "Window");
    config.SetPointi(Pointi(3, -4), "Cell", "Window");
    config.SetString("1 2 3", "List", "Levels");
    std::string text;
    ASSERT_TRUE(config.WriteToString(text));
    // Keys and sections come out sorted, not in the order they were set. Floats keep three
    // decimals, so 0.12345 is written as 0.123 and a round trip loses the rest.
    EXPECT_EQ(text, "Bool = 1\nFloat = 0.123\nInt = -7\n\n[Levels]\nList = 1 2 3\n\n"
                    "[Window]\nCell = 3 -4\nPos = 1.000 2.500\n\n");
    Config back(true);
    ASSERT_TRUE(back.LoadFromString(text));
    EXPECT_EQ(back.GetPointi("Cell", "Window"), Pointi(3, -4));
    std::vector<std::string> keys;
    // Without a section name only the keys of the unnamed section are listed.
    back.GetKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"Bool", "Float", "Int"}));
}

TEST(ConfigTest, RefusesToWriteWhatWouldNotReadBack)
{
    struct Case
    {
        std::string value;
        std::string key;
        const char* section;
    };
    // Each text would read back as something else: '#' starts a comment, a line feed ends the
    // value, edge spaces are trimmed, "a=b" splits at its '=' and ']' closes a section name early.
    // The setters accept them all; the refusal comes from WriteToString. A null section means the
    // unnamed one.
    const Case cases[] = {
        {"a # b", "k", nullptr}, {"two\nlines", "k", nullptr}, {" edge", "k", nullptr},
        {"v", "", nullptr},      {"v", "a=b", nullptr},        {"v", "k", ""},
        {"v", "k", "a]b"},
    };
    for (const Case& c : cases)
    {
        Config config(true);
        config.SetString(c.value, c.key, c.section);
        std::string text;
        EXPECT_FALSE(config.WriteToString(text)) << c.key << "=" << c.value;
    }
}

TEST(ConfigTest, SaveReportsFailuresAndNeedsDiskMode)
{
    const TempFolder folder;
    const std::string path = folder / "profile";
    Config config(true);
    config.SetInt(5, "Level", "Player");
    ASSERT_TRUE(config.Save(path));
    Config back(true);
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.GetInt("Level", "Player"), 5);
    EXPECT_FALSE(config.Save(folder / "missing/profile"));
    // On Linux this device opens normally and then fails each write as if the disk were full,
    // which covers an error after a successful open. It is skipped where it does not exist.
    if (access("/dev/full", W_OK) == 0)
    {
        EXPECT_FALSE(config.Save("/dev/full"));
    }
    // Saving without disk mode throws, unlike a failed write, which returns false.
    EXPECT_THROW(Config(false).Save(path), FormattedException);
    EXPECT_FALSE(back.Load(folder / "none"));
}

TEST(ConfigTest, ErrorsNameTheFileAndSection)
{
    Config config(true);
    ASSERT_TRUE(config.LoadFromString("k = x\n[Level2]\nn = 1\n", "levels.cfg"));
    EXPECT_EQ(Message([&] { config.GetInt("k"); }), "levels.cfg: Config::GetInt(): param value is not int for k");
    EXPECT_EQ(Message([&] { config.GetInt("m", "Level2"); }),
              "levels.cfg [Level2]: ConfigSection::_GetRawStr(): invalid param m");
    EXPECT_EQ(Message([&] { config.GetSection("Level3"); }),
              "levels.cfg: Config::GetSection(): sectionName 'Level3' invalid");
    EXPECT_EQ(ThrownMessage([&] { GetIntInRange(config.GetSection("Level2"), "n", 2, 9); }),
              "levels.cfg [Level2]: n must be from 2 to 9, not 1");

    struct Case
    {
        std::string text;
        std::string problem;
    };
    const Case failures[] = {
        {"", "'f.cfg' is empty"},
        {"a = 1\n\njunk\n", "'f.cfg', line 3: not a key, a section or blank"},
        {"a = 1\n = 2\n", "'f.cfg', line 2: no key before the '='"},
        {"[S]\n[T]\n[S]\n", "'f.cfg', line 3: a section repeated"},
    };
    for (const Case& c : failures)
    {
        EXPECT_FALSE(config.LoadFromString(c.text, "f.cfg"));
        EXPECT_EQ(config.GetLoadProblem(), c.problem) << c.text;
    }
}

TEST(ConfigTest, LenientLoadKeepsEveryLineItCanRead)
{
    Config config(true);
    std::vector<std::string> problems;
    ASSERT_TRUE(config.LoadLeniently("a = 1\nGlobalSc\nb = 2\n= 3\n[S]\nc = 4\n[S]\nd = 5\n", problems));
    EXPECT_EQ(ReadAs("a = 1\nb = 2\n[S]\nc = 4\nd = 5\n"), [&] {
        std::string text;
        config.WriteToString(text);
        return text;
    }());
    EXPECT_EQ(problems, (std::vector<std::string>{"line 2: not a key, a section or blank",
                                                  "line 4: no key before the '='", "line 7: a section repeated"}));
    EXPECT_FALSE(config.LoadLeniently("", problems));
}

// A zero byte, or a last line that lost its line feed (so perhaps the end of its value),
// costs only that line; the strict reading of a data file still ends at a zero byte.
TEST(ConfigTest, LenientLoadDropsOnlyTheLinesThatAreCutOrHoldAZeroByte)
{
    using namespace std::string_literals;
    // The literal is split after "\0" because "\050" would be read as one octal escape, the
    // character '('.
    const std::string text = "a = 41\0"
                             "50\nb = 2\n[\0S]\nc = 3\nd = 1234"s;
    Config config(true);
    std::vector<std::string> problems;
    ASSERT_TRUE(config.LoadLeniently(text, problems));
    std::string written;
    config.WriteToString(written);
    // The damaged section line is dropped as a whole, so c falls into the unnamed section. The
    // last line has no line feed and goes too, as 1234 may be only the start of a number.
    EXPECT_EQ(written, "b = 2\nc = 3\n\n");
    EXPECT_EQ(problems, (std::vector<std::string>{"line 1: a holds a zero byte", "line 3: holds a zero byte",
                                                  "line 5: d is cut short at the end of the file"}));
    problems.clear();
    ASSERT_TRUE(config.LoadLeniently("a = 1\n", problems));
    EXPECT_TRUE(problems.empty());
    // The strict reading stops at the zero byte: a keeps "41" and b is never reached.
    ASSERT_TRUE(config.LoadFromString(text, "f.cfg"));
    EXPECT_EQ(config.GetString("a"), "41");
    EXPECT_THROW(config.GetString("b"), std::exception);
}
