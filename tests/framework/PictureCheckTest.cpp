// A picture checked at loading without decoding it: the header and the chunks up to the
// end must be whole, so a missing, empty, cut or damaged file is named before a screen
// that needs it opens.
#include "framework/PictureCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/FileServer.h"
#include "tests/support/Files.h"
#include "tests/support/PngHeader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

namespace
{
// PNG stores its numbers with the highest byte first: 4096 becomes 00 00 10 00.
std::string BigEndian(uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// A chunk with a checksum of zeros: the check does not read the checksums.
std::string Chunk(const std::string& type, const std::string& data)
{
    // The length counts the data alone, so an empty chunk still takes 12 bytes: length, type and
    // checksum of four each.
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

// The 13 bytes of an IHDR chunk; the three zeros are the compression, filter and interlace
// methods.
std::string Header(uint32_t width, uint32_t height, int bitDepth, int colourType)
{
    return BigEndian(width) + BigEndian(height) + static_cast<char>(bitDepth) + static_cast<char>(colourType) +
           std::string(3, '\0');
}

const std::string SIGNATURE("\x89PNG\r\n\x1A\n", 8);

// The middle goes between header and end, so a case can leave out the pixels or add a palette.
std::string Png(const std::string& header, const std::string& middle)
{
    return SIGNATURE + Chunk("IHDR", header) + middle + Chunk("IEND", "");
}

// Not real compressed data: a picture with it still passes, because nothing is decoded.
const std::string PIXELS = Chunk("IDAT", "pixels");

std::string GamePicture()
{
    return ReadFileBytes(std::string(GAME_DATA_DIR) + "/gfx/levels/bg01.png");
}
} // namespace

TEST(PictureCheckTest, OnlyAWholePictureOfATakenSizePasses)
{
    const std::string game = GamePicture();
    // An empty problem means that the picture passes. The broken pictures mostly differ from a
    // good one in a single point, so the message shows which check refused them. Cutting 12 bytes
    // takes off exactly the IEND chunk. Colour type 6 allows depths 8 and 16, so depth 4 is
    // refused, while a palette picture (type 3) may have 4. The length 0x7FFFFFFF would overflow a
    // signed 32-bit sum if a position were added to it.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"the game's own", game, ""},
        {"made here", Png(Header(4, 2, 8, 6), PIXELS), ""},
        {"a palette one", Png(Header(4, 2, 4, 3), Chunk("PLTE", "rgb") + PIXELS), ""},
        {"largest", Png(Header(MAX_PICTURE_SIDE, MAX_PICTURE_SIDE, 16, 2), PIXELS), ""},
        {"empty", "", "is empty"},
        {"not a picture", "GIF89a and more bytes than a header", "is not a PNG picture"},
        {"cut in half", game.substr(0, game.size() / 2), "is cut short"},
        {"without its end", game.substr(0, game.size() - 12), "is cut short"},
        {"the signature alone", SIGNATURE, "is cut short"},
        {"a header claiming too much", PngHeader(1661, 65535), "is 1661x65535 pixels; a side must be from 1 to 4096"},
        {"one side too long", Png(Header(MAX_PICTURE_SIDE + 1, 2, 8, 6), PIXELS),
         "is 4097x2 pixels; a side must be from 1 to 4096"},
        {"no width", Png(Header(0, 2, 8, 6), PIXELS), "is 0x2 pixels; a side must be from 1 to 4096"},
        {"first chunk not the header", SIGNATURE + PIXELS + Chunk("IHDR", Header(4, 2, 8, 6)), "has no picture header"},
        {"a depth its colours cannot have", Png(Header(4, 2, 4, 6), PIXELS),
         "has a picture header no PNG reader takes"},
        {"an unknown colour type", Png(Header(4, 2, 8, 5), PIXELS), "has a picture header no PNG reader takes"},
        {"no pixels", Png(Header(4, 2, 8, 6), ""), "holds no pixels"},
        {"a palette picture without one", Png(Header(4, 2, 8, 3), PIXELS), "has no palette"},
        {"a chunk longer than the file", SIGNATURE + Chunk("IHDR", Header(4, 2, 8, 6)) + BigEndian(0x7FFFFFFF) + "IDAT",
         "is cut short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureBytesProblem(c.bytes), c.problem) << c.name;
}

TEST(PictureCheckTest, AFileOfTheDataIsNamedWithTheKeyThatAsksForIt)
{
    TempFolder folder("picture-check");
    folder.Write("data/gfx/good.png", Png(Header(4, 2, 8, 6), PIXELS));
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes end inside the type of the
    // pixel chunk.
    folder.Write("data/gfx/cut.png", Png(Header(4, 2, 8, 6), PIXELS).substr(0, 40));
    FileServer files(nullptr, (folder / "data").c_str());
    TestGlobals globals;
    // CheckPicture is given no server and reads through this global. The globals object is
    // declared after the server, so it is destroyed first.
    globals.Use(g_fileServer, files);
    // 4 + 5000 + 4 = 5008 characters. The message quotes the first 120 and gives the full count,
    // so a broken value cannot flood it.
    const std::string longPath = "gfx/" + std::string(5000, 'a') + ".png";
    const struct
    {
        std::string path;
        std::string message;
    } cases[] = {
        {"gfx/good.png", ""},
        {"gfx/cut.png", "gui.cfg [MainMenu] BgPath: 'gfx/cut.png' is cut short"},
        {"gfx/none.png", "gui.cfg [MainMenu] BgPath: 'gfx/none.png' is missing"},
        {"", "gui.cfg [MainMenu] BgPath: names no picture (the value is empty)"},
        {longPath, "gui.cfg [MainMenu] BgPath: '" + longPath.substr(0, 120) + "... (5008 characters)' is missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownMessage([&] { CheckPicture(c.path, "gui.cfg [MainMenu] BgPath"); }), c.message) << c.path;
}
