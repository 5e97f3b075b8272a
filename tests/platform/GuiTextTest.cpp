// The engine's text control: where its line stands in the rectangle by the
// mode, in the control's colour, and its text bounded however long the format
// makes it.
#include <cstring>
#include <string>

#include "EngineFixture.h"
#include "platform/hgefont.h"
#include "platform/hgeguictrls.h"

namespace
{
class GuiTextTest : public EngineFixture
{
protected:
    // A white bitmap; "A" is 4 x 6 with one pixel before and after, the tallest glyph 8 high.
    std::string WriteFont()
    {
        MakeTexture(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFF));
        const std::string path = TempPath("font.fnt");
        WriteFile(path, "[HGEFONT]\nBitmap = texture.png\nChar=\"A\",0,0,4,6,1,1\nChar=42,4,0,6,8,0,0\n");
        return path;
    }
};

TEST_F(GuiTextTest, TheLineStandsByItsModeCentredInTheHeight)
{
    hgeFont font(WriteFont().c_str());
    struct Case
    {
        int mode;
        int firstX; // the glyph's first and last column
    } cases[] = {{HGETEXT_LEFT, 11}, {HGETEXT_CENTER, 28}, {HGETEXT_RIGHT, 45}};
    for (const Case& c : cases)
    {
        // 40 x 16 from (10, 10): the 8 high line starts at y 14.
        hgeGUIText text(7, 10, 10, 40, 16, &font);
        text.SetMode(c.mode);
        text.SetColor(0xFFFF0000);
        text.SetText("A");
        DrawFrame([&] { text.Render(); });
        const int last = c.firstX + 3;
        EXPECT_EQ(Pixel(c.firstX - 1, 16), 0xFF000000u) << c.mode;
        EXPECT_EQ(Pixel(c.firstX, 14), 0xFFFF0000u) << c.mode;
        EXPECT_EQ(Pixel(last, 19), 0xFFFF0000u) << c.mode;
        EXPECT_EQ(Pixel(last + 1, 16), 0xFF000000u) << c.mode;
        EXPECT_EQ(Pixel(c.firstX, 13), 0xFF000000u) << c.mode;
        EXPECT_EQ(Pixel(c.firstX, 20), 0xFF000000u) << c.mode;
        EXPECT_EQ(7, text.id);
        EXPECT_TRUE(text.bStatic);
    }
}

TEST_F(GuiTextTest, PrintfFormatsIntoABoundedText)
{
    hgeGUIText text(1, 0, 0, 0, 30, nullptr);
    text.printf("%d", -1234);
    EXPECT_STREQ("-1234", text.GetText());
    const std::string longText(1000, 'x');
    text.printf("%s!", longText.c_str());
    EXPECT_EQ(size_t(hgeGUIText::MAX_TEXT), std::strlen(text.GetText()));
    text.SetText(longText.c_str());
    EXPECT_EQ(size_t(hgeGUIText::MAX_TEXT), std::strlen(text.GetText()));
    // Without a font it draws nothing and does not fail.
    DrawFrame([&] { text.Render(); });
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}
} // namespace
