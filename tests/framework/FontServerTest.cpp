/*
 * Loads bitmap fonts through the font server and checks ids, error messages, text measuring and
 * the pixels that printing leaves. The suite writes one picture and a set of descriptions once,
 * and its tests share that engine and data folder. Font ids are handed out by AddFont and passed
 * to the other calls, so a test adds its fonts first. Printing is checked by drawing a frame,
 * ending it and then reading pixels back.
 */
#include "framework/FontServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "HeadlessSuite.h"
#include "platform/hgefont.h"

namespace
{
// 'A' is a 4x6 white block at (0, 0), 'B' a 3x6 one at (4, 0) with 1 before and 2 after it.
const char GLYPHS[] = "Bitmap = glyphs.png\nChar=\"A\",0,0,4,6,0,0\nChar=42,4,0,3,6,1,2\n";

class FontServerTest : public HeadlessSuite
{
protected:
    static void SetUpTestSuite()
    {
        // Start runs this before it starts the file server, so the files are there when the folder
        // is listed. Most of the bad descriptions differ from the good one in a single point,
        // which ties each failure to one cause.
        Start([](HeadlessEngine& engine) {
            engine.WritePicture("fonts/glyphs.png", 8, 6, 0xFFFFFFFF);
            engine.WriteText("fonts/good.fnt", std::string("[HGEFONT]\n") + GLYPHS);
            engine.WriteText("fonts/lower.fnt", std::string("[hgefont]\n") + GLYPHS);
            engine.WriteText("fonts/blank_after.fnt", std::string("[HGEFONT] \n") + GLYPHS);
            engine.WriteText("fonts/blank_before.fnt", std::string(" [HGEFONT]\n") + GLYPHS);
            engine.WriteText("fonts/no_header.fnt", GLYPHS);
            engine.WriteText("fonts/no_bitmap.fnt", "[HGEFONT]\nBitmap = gone.png\nChar=\"A\",0,0,4,6,0,0\n");
            engine.WriteText("fonts/no_letters.fnt", "[HGEFONT]\nBitmap = glyphs.png\nChar=zz\n");
        });
    }

    // GoogleTest makes a new fixture object for each test, so ids begin at 0 again although the
    // engine is shared.
    FontServer m_fonts;
};

} // namespace

TEST_F(FontServerTest, OnlyADescriptionStartingExactlyWithTheHeaderLoads)
{
    struct Case
    {
        const char* file;
        const char* problem; // empty: it loads
    } cases[] = {
        {"fonts/good.fnt", ""},
        {"fonts/lower.fnt", "its description is missing, empty or of another format"},
        {"fonts/blank_after.fnt", "its description is missing, empty or of another format"},
        {"fonts/blank_before.fnt", "its description is missing, empty or of another format"},
        {"fonts/no_header.fnt", "its description is missing, empty or of another format"},
        {"fonts/missing.fnt", "its description is missing, empty or of another format"},
        {"fonts/no_bitmap.fnt", "its picture 'fonts/gone.png' is missing or broken"},
        {"fonts/no_letters.fnt", "it holds no letter"},
    };
    // The id the next font that loads must get. It moves on only after a success, so a refused
    // font must not use up an id.
    int next = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // When AddFont throws, the comparison inside the lambda is never reached and the message
        // is what counts.
        const std::string error = ThrownMessage([&] { EXPECT_EQ(m_fonts.AddFont(c.file), next); });
        if (*c.problem == '\0')
        {
            EXPECT_EQ(error, "");
            EXPECT_GT(m_fonts.GetTextSize(next++, "AB").x, 0.0f);
        }
        else
            EXPECT_EQ(error, std::string(c.file) + ": the font cannot be used: " + c.problem);
    }
    // Only good.fnt loads, so next is 1 here and no font may have that id.
    EXPECT_THROW(m_fonts.GetFont(next), std::out_of_range);
}

TEST_F(FontServerTest, BadIdsAreRefused)
{
    // Three adds cannot give an id above 2, so 3 lies past the end and -1 before the start.
    for (int i = 0; i < 3; ++i)
        m_fonts.AddFont("fonts/good.fnt");
    for (int id : {3, -1})
    {
        EXPECT_THROW(m_fonts.GetFont(id), std::out_of_range);
        EXPECT_EQ(ThrownMessage([&] { m_fonts.GetFont(id); }), "FontServer::GetFont(): fontId invalid");
        EXPECT_THROW(m_fonts.PrintText(id, "A", HGETEXT_LEFT, Vector2(0.0f, 0.0f), 1.0f, 1.0f), std::out_of_range);
    }
}

TEST_F(FontServerTest, TextSizeMeasuresTheFirstLineUnscaled)
{
    const int id = m_fonts.AddFont("fonts/good.fnt");
    const Vector2 ab = m_fonts.GetTextSize(id, "AB");
    EXPECT_GT(ab.x, m_fonts.GetTextSize(id, "A").x);
    // The second line is longer on purpose: it must not widen the result, and the height stays
    // that of one line.
    EXPECT_FLOAT_EQ(m_fonts.GetTextSize(id, "AB\nBBBBBB").x, ab.x);
    EXPECT_FLOAT_EQ(ab.y, 6.0f);
    m_fonts.PrintText(id, "AB", HGETEXT_LEFT, Vector2(0.0f, 0.0f), 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_fonts.GetTextSize(id, "AB").x, ab.x); // printing leaves the scale at 1
}

TEST_F(FontServerTest, PrintTextPlacesAlignsAndFadesText)
{
    const int id = m_fonts.AddFont("fonts/good.fnt");
    hgeFont* font = m_fonts.GetFont(id);
    // Opaque yellow. The prints below use their own alpha and scale, and both must be back to the
    // font's values at the end.
    font->SetColor(0xFFFFFF00);
    s_engine->BeginFrame();
    // 'A' doubled to 8x12 with its middle on (32, 32), then plain 'A's from the left and to the right.
    m_fonts.PrintText(id, "A", HGETEXT_CENTER | HGETEXT_MIDDLE, Vector2(32.0f, 32.0f), 2.0f, 1.0f);
    m_fonts.PrintText(id, "A", HGETEXT_LEFT, Vector2(4.0f, 4.0f), 1.0f, 1.0f);
    m_fonts.PrintText(id, "A", HGETEXT_RIGHT, Vector2(60.0f, 4.0f), 1.0f, 0.0f);
    s_engine->EndFrame();
    // The doubled 'A' covers x 28 to 35 and y 26 to 37: (29, 27) and (35, 37) are inside, while
    // (27, 32), (36, 32), (32, 25) and (32, 38) lie just outside its four edges. The left 'A'
    // covers x 4 to 7 and y 4 to 9. The right one would cover x 56 to 59, so (57, 5) would be
    // yellow if alpha 0 were ignored.
    struct Probe
    {
        int x, y;
        uint32_t color;
    } probes[] = {
        {29, 27, 0xFFFF00}, {35, 37, 0xFFFF00}, {27, 32, 0}, {36, 32, 0}, {32, 25, 0}, {32, 38, 0},
        {4, 4, 0xFFFF00},   {7, 9, 0xFFFF00},   {8, 5, 0},   {5, 10, 0},  {57, 5, 0}, // drawn with alpha 0
    };
    for (const Probe& p : probes)
        EXPECT_EQ(HeadlessEngine::Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    // The last print used alpha 0, so a leftover would show up here as 0x00FFFF00.
    EXPECT_EQ(font->GetColor(), 0xFFFFFF00u);
    EXPECT_FLOAT_EQ(font->GetScale(), 1.0f);
}
