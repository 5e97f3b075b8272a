// Keys read with the checks of their kind: a value out of its range is refused when it is
// read, naming the file, the section and the key, and an edge of the range is taken.
#include "framework/SectionKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Config.h"
#include "framework/FileServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

using ::testing::EndsWith;

namespace
{
// Sets the limits for the kinds that depend on the screen: positions end at 1024 768 and distances
// at 1024.
const Vector2 SCREEN(1024.0f, 768.0f);

using Read = std::function<void(const SectionKeys&, const std::string&)>;

// Each reader drops the value it gets, as the tests look only at whether the read throws and with
// what text.
const Read POS = [](const SectionKeys& k, const std::string& key) { k.Pos(key); };
const Read SCALE = [](const SectionKeys& k, const std::string& key) { k.Scale(key); };
const Read DURATION = [](const SectionKeys& k, const std::string& key) { k.Duration(key); };
const Read FADE = [](const SectionKeys& k, const std::string& key) { k.FadeTime(key); };
const Read DISTANCE = [](const SectionKeys& k, const std::string& key) { k.Distance(key); };
const Read DEGREES = [](const SectionKeys& k, const std::string& key) { k.Degrees(key); };
const Read TURN = [](const SectionKeys& k, const std::string& key) { k.TurnSpeed(key); };
const Read FLAG = [](const SectionKeys& k, const std::string& key) { k.Flag(key); };
const Read PICTURE = [](const SectionKeys& k, const std::string& key) { k.Picture(key); };

// "Key = value" in the section "[Wnd]" of "gui.cfg", read as the kind; what it throws.
std::string ReadAs(const Read& read, const std::string& value)
{
    // The text is parsed in memory; "gui.cfg" is just the name that messages show, and no such
    // file is opened.
    Config config;
    EXPECT_TRUE(config.LoadFromString("[Wnd]\nKey = " + value + "\n", "gui.cfg"));
    // The value is checked when the key is read, so the read itself has to run inside the call
    // that catches.
    return ThrownMessage([&] { read(SectionKeys(config.GetSection("Wnd"), SCREEN), "Key"); });
}
} // namespace

TEST(SectionKeysTest, EachKindTakesItsRangeAndRefusesTheRestNamingTheKey)
{
    // Cases sit on a limit or beyond it. Zero is taken as a duration but refused as a fade time or
    // a scale, whose ranges start above it. Comparisons with nan are false, so a check that only
    // asked "too small or too big?" would let it through; it must be refused too. Numbers are
    // printed back from the parsed value, 1e30 as 1e+30, while a flag is quoted as it was written.
    const struct
    {
        const char* kind;
        const Read& read;
        const char* value;
        const char* message; // after "gui.cfg [Wnd]: Key "; empty when taken
    } cases[] = {
        {"pos", POS, "0 0", ""},
        {"pos", POS, "1024 768", ""},
        {"pos", POS, "1024.5 0", "must lie on the screen, from 0 0 to 1024 768, not 1024.5 0"},
        {"pos", POS, "0 -1", "must lie on the screen, from 0 0 to 1024 768, not 0 -1"},
        {"pos", POS, "0 800", "must lie on the screen, from 0 0 to 1024 768, not 0 800"},
        {"pos", POS, "nan 5", "must lie on the screen, from 0 0 to 1024 768, not nan 5"},
        {"scale", SCALE, "10", ""},
        {"scale", SCALE, "0.01", ""},
        {"scale", SCALE, "1e30", "must be above 0 and at most 10, not 1e+30"},
        {"scale", SCALE, "0", "must be above 0 and at most 10, not 0"},
        {"scale", SCALE, "-1", "must be above 0 and at most 10, not -1"},
        {"scale", SCALE, "nan", "must be above 0 and at most 10, not nan"},
        {"duration", DURATION, "0", ""},
        {"duration", DURATION, "60", ""},
        {"duration", DURATION, "1e30", "must be from 0 to 60, not 1e+30"},
        {"fade", FADE, "60", ""},
        {"fade", FADE, "0", "must be above 0 and at most 60, not 0"},
        {"distance", DISTANCE, "1024", ""},
        {"distance", DISTANCE, "1025", "must be from 0 to 1024, not 1025"},
        {"distance", DISTANCE, "-1", "must be from 0 to 1024, not -1"},
        {"degrees", DEGREES, "-360", ""},
        {"degrees", DEGREES, "361", "must be from -360 to 360, not 361"},
        {"turn", TURN, "-3600", ""},
        {"turn", TURN, "1e30", "must be from -3600 to 3600, not 1e+30"},
        {"flag", FLAG, "1", ""},
        {"flag", FLAG, "0", ""},
        {"flag", FLAG, "2", "must be 0 or 1, not '2'"},
        {"flag", FLAG, "1e30", "must be 0 or 1, not '1e30'"},
    };
    for (const auto& c : cases)
    {
        // An empty message stands for a value that is taken, and must stay empty: the prefix is
        // added only when a refusal is expected.
        const std::string expected = *c.message ? std::string("gui.cfg [Wnd]: Key ") + c.message : "";
        EXPECT_EQ(ReadAs(c.read, c.value), expected) << c.kind << " " << c.value;
    }
}

TEST(SectionKeysTest, AMissingOrMalformedValueNamesTheFileSectionAndKey)
{
    Config config;
    // "10" is a single number where a position needs two, and the key "Gone" is not in the section
    // at all.
    ASSERT_TRUE(config.LoadFromString("[Wnd]\nPos = 10\n", "gui.cfg"));
    const SectionKeys keys(config.GetSection("Wnd"), SCREEN);
    // These errors come from the config's own reading, before any range is checked. What stands
    // before the file name is not pinned, so only the end is compared.
    EXPECT_THAT(ThrownMessage([&] { keys.Scale("Gone"); }),
                EndsWith(": gui.cfg [Wnd]: ConfigSection::_GetRawStr(): invalid param Gone"));
    EXPECT_THAT(ThrownMessage([&] { keys.Pos("Pos"); }),
                EndsWith(": gui.cfg [Wnd]: Config::GetVector2(): param value is not Vector2 for Pos"));
}

TEST(SectionKeysTest, APictureMustBeThereAndWhole)
{
    TempFolder folder("section-keys");
    // The eight bytes of the PNG signature and nothing after them, so the file is recognised as a
    // PNG but has no chunks.
    folder.Write("data/gfx/cut.png", std::string("\x89PNG\r\n\x1A\n", 8));
    FileServer files(nullptr, (folder / "data").c_str());
    TestGlobals globals;
    // ReadAs passes no server along; the picture is looked up through this global, which must be
    // set before the reads below.
    globals.Use(g_fileServer, files);
    // The text names file, section and key in front of the picture's path, so the entry to correct
    // can be found from the message.
    EXPECT_EQ(ReadAs(PICTURE, "gfx/cut.png"), "gui.cfg [Wnd] Key: 'gfx/cut.png' is cut short");
    EXPECT_EQ(ReadAs(PICTURE, "gfx/gone.png"), "gui.cfg [Wnd] Key: 'gfx/gone.png' is missing");
    EXPECT_EQ(ReadAs(PICTURE, ""), "gui.cfg [Wnd] Key: names no picture (the value is empty)");
}
