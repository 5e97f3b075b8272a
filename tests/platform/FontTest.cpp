/*
 * Writes small font descriptions to disk, loads them with hgeFont and checks parsing, measuring
 * and drawing. The bitmap is plain white, so a drawn glyph shows as a solid block in the font's
 * colour and its edges can be checked pixel by pixel.
 */
#include "EngineFixture.h"
#include "platform/hgefont.h"

class FontTest : public EngineFixture
{
protected:
    // A 16 x 8 white bitmap and a description of it under this test's folder.
    std::string WriteFont(const std::string& description)
    {
        // Called for the file it leaves behind, texture.png, which the description names; the
        // returned texture is not used.
        MakeTexture(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFF));
        const std::string path = TempPath("font.fnt");
        WriteFile(path, description);
        return path;
    }

    // A is 4 wide with 1 before and 1 after it, so it advances by 6. Code 42 is hexadecimal for B,
    // 6 wide without margins, so it advances by 6 too.
    static constexpr const char* GLYPHS = "Bitmap = texture.png\n"
                                          "Char=\"A\",0,0,4,6,1,1\n"
                                          "Char=42,4,0,6,8,0,0\n";
};

TEST_F(FontTest, OnlyAnExactHeaderLineLoads)
{
    struct Case
    {
        const char* header;
        bool loads;
    };
    const Case cases[] = {
        {"[HGEFONT]\n", true},   {"[HGEFONT]\r\n", true}, {"[HGEFONT] \n", false},
        {" [HGEFONT]\n", false}, {"[hgefont]\n", false},  {"", false},
    };
    for (const Case& c : cases)
    {
        hgeFont font(WriteFont(std::string(c.header) + GLYPHS).c_str());
        EXPECT_EQ(font.IsLoaded(), c.loads) << '"' << c.header << '"';
        EXPECT_EQ(font.GetSprite('A') != nullptr, c.loads) << '"' << c.header << '"';
    }
    hgeFont missing(TempPath("none.fnt").c_str());
    EXPECT_FALSE(missing.IsLoaded());
    // A font that failed to load must still answer calls, with a width of zero.
    EXPECT_EQ(missing.GetStringWidth("AB"), 0.0f);
}

TEST_F(FontTest, ReadsGlyphsByCharacterOrHexCode)
{
    hgeFont font(WriteFont(std::string("[HGEFONT]\n") + GLYPHS).c_str());
    ASSERT_NE(font.GetSprite('A'), nullptr);
    ASSERT_NE(font.GetSprite('B'), nullptr);
    EXPECT_EQ(font.GetSprite('C'), nullptr);
    EXPECT_EQ(font.GetSprite('B')->GetWidth(), 6.0f);
    EXPECT_EQ(font.GetPreWidth('A'), 1.0f);
    EXPECT_EQ(font.GetPostWidth('A'), 1.0f);
    EXPECT_EQ(font.GetHeight(), 8.0f); // the tallest glyph
}

TEST_F(FontTest, StringWidthCountsSpacingTrackingAndScale)
{
    hgeFont font(WriteFont(std::string("[HGEFONT]\n") + GLYPHS).c_str());
    struct Case
    {
        const char* text;
        bool multiline;
        float scale, tracking;
        float width;
    };
    // Tracking of 2 adds once between two glyphs: 12 + 2 = 14. Over several lines the widest
    // counts, ABA with 18; with multiline off, measuring stops at the first break. The unknown ?
    // adds nothing.
    const Case cases[] = {
        {"A", true, 1, 0, 6},       {"AB", true, 1, 0, 12},     {"AB", true, 1, 2, 14},  {"AB", true, 2, 0, 24},
        {"A\nABA", true, 1, 0, 18}, {"A\nABA", false, 1, 0, 6}, {"A?B", true, 1, 0, 12}, {"", true, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        font.SetScale(c.scale);
        font.SetTracking(c.tracking);
        EXPECT_FLOAT_EQ(font.GetStringWidth(c.text, c.multiline), c.width) << c.text;
    }
}

TEST_F(FontTest, RendersAlignedToWholePixelsAndAdvancesLines)
{
    hgeFont font(WriteFont(std::string("[HGEFONT]\n") + GLYPHS).c_str());
    font.SetColor(0xFFFF0000);
    DrawFrame([&] {
        font.Render(20.5f, 2, HGETEXT_CENTER, "A"); // 6 wide: starts at floor(17.5), the glyph one further on
        font.Render(40, 2, HGETEXT_RIGHT, "A\nA");  // the second line one glyph height (8) lower
    });
    // The centred A covers columns 18 to 21, so 17 and 22 stay black. The right-aligned one starts
    // at 40 - 6 = 34 and covers 35 to 38 after its margin. Its second line begins at row 10, which
    // leaves row 9 black.
    EXPECT_EQ(Pixel(18, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(21, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(17, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(22, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(35, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(38, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(39, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(35, 11), 0xFFFF0000u);
    EXPECT_EQ(Pixel(35, 9), 0xFF000000u);
}
