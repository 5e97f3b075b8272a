#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "tests/support/Files.h"
#include "tests/support/PngHeader.h"
#include "tests/support/TempFolder.h"

namespace
{
// The inputs the picture fuzz target once stopped on, kept as its seeds.
const char REGRESSIONS[] = GAME_SOURCE_DIR "/fuzz/regressions/picture";

std::string BigEndian(uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// A chunk that claims length bytes and holds data (the decoder reads no checksum).
std::string Chunk(const char* type, const std::string& data, uint32_t length)
{
    return BigEndian(length) + type + data + std::string(4, '\0');
}

std::string Chunk(const char* type, const std::string& data)
{
    return Chunk(type, data, uint32_t(data.size()));
}

// A header of that size (8-bit RGBA unless said), then the chunks.
std::string Png(uint32_t width, uint32_t height, const std::string& chunks, char depth = 8)
{
    std::string header = PngHeader(width, height);
    header[24] = depth;
    return header + std::string(4, '\0') + chunks;
}

std::string ValidPng(const TempFolder& temp)
{
    const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
    const std::string path = temp / "valid.png";
    EXPECT_TRUE(ImageCodec::WritePng(path, 2, 2, pixels.data()));
    return ReadFileBytes(path);
}
} // namespace

// A few bytes may claim a picture of any size, or chunks of gigabytes: the decoder refuses
// them without asking for more than the bound, whatever it would have gone on to read.
TEST(ImageCodec, DamagedPicturesAskForNoMoreThanTheBound)
{
    const std::string smallData = Chunk("IDAT", std::string(100, 'x'));
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"a data chunk claiming 2 GiB", Png(4, 4, Chunk("IDAT", std::string(16, '\0'), 0x7FFFFFF0u))},
        {"a second data chunk claiming 1 GiB", Png(4, 4, smallData + Chunk("IDAT", "", 0x40000000u))},
        {"sides within the bound, pixels beyond it", Png(8192, 8192, smallData + Chunk("IEND", ""))},
        {"16-bit channels beyond the bound", Png(8192, 4096, smallData + Chunk("IEND", ""), 16)},
        {"a side beyond the bound", Png(8193, 1, smallData + Chunk("IEND", ""))},
    };
    for (const auto& entry : std::filesystem::directory_iterator(REGRESSIONS))
        cases.push_back({entry.path().filename().string(), ReadFileBytes(entry.path())});
    ASSERT_GT(cases.size(), 5u) << "no regression inputs in " << REGRESSIONS;
    for (const Case& c : cases)
    {
        ImageCodec::TakeLargestDecoderRequest();
        ImageCodec::Image image;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes.data(), c.bytes.size(), &image)) << c.name;
        EXPECT_LE(ImageCodec::TakeLargestDecoderRequest(), ImageCodec::MAX_DECODER_BLOCK) << c.name;
    }
}

TEST(ImageCodec, AWholePictureDecodesWhateverFollowsItsEnd)
{
    TempFolder temp("image-codec");
    const std::string valid = ValidPng(temp);
    for (const std::string& bytes :
         {valid, valid + "trailing bytes of no chunk", valid + Chunk("IDAT", "", 0x7FFFFFF0u)})
    {
        ImageCodec::Image image;
        ASSERT_TRUE(ImageCodec::Decode(bytes.data(), bytes.size(), &image)) << bytes.size() << " bytes";
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels[0], 0xFF102030u);
        EXPECT_EQ(image.pixels[1], 0x80405060u);
    }
    // Cut anywhere before its end, it is refused.
    for (size_t cut : {size_t(20), valid.size() / 2, valid.size() - 1})
    {
        ImageCodec::Image image;
        EXPECT_FALSE(ImageCodec::Decode(valid.data(), cut, &image)) << "cut at " << cut;
    }
}
