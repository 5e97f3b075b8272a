/*
 * Judges a PNG by its bytes and hands the finding up as text, where an empty string means that
 * nothing is wrong. CheckPictures passes each entry to CheckPicture, which has the file loaded
 * through g_fileServer and its bytes examined, header first and then chunk by chunk. Only
 * CheckPicture turns a finding into an exception; the functions below it just return the words
 * that follow the path in the message. The global file server must be set before a path is
 * checked.
 */
#include "framework/PictureCheck.h"

#include <cstdint>
#include <vector>

#include "base/FormattedException.h"
#include "framework/FileServer.h"

namespace
{
const std::string_view SIGNATURE("\x89PNG\r\n\x1A\n", 8);
const size_t CHUNK_FRAME = 12; // length, type and checksum around the data
const size_t HEADER_SIZE = 13;
const size_t SHOWN_PATH_START = 120;
const int PALETTE_COLOURS = 3;

// The caller must make sure that four bytes are there from at on. The cast keeps a byte of 0x80 or
// more from being sign-extended and spoiling the higher bits. Bytes 00 00 01 00 give 256.
uint32_t ReadBigEndian(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The bit depths the PNG format allows for each colour type.
bool IsKnownFormat(int bitDepth, int colourType)
{
    switch (colourType)
    {
    case 0:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case PALETTE_COLOURS:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

// The header's problem, empty when none; colourType is set from it.
std::string HeaderProblem(std::string_view header, int& colourType)
{
    const uint32_t width = ReadBigEndian(header, 0);
    const uint32_t height = ReadBigEndian(header, 4);
    if (width == 0 || height == 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE)
        return "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels; a side must be from 1 to " +
               std::to_string(MAX_PICTURE_SIDE);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(header[i]); };
    colourType = byte(9);
    // By the PNG layout, bytes 8 to 12 are bit depth, colour type, compression, filter and
    // interlace. The standard defines only method 0 for compression and filter, and 0 or 1 for
    // interlace. A palette picture of depth 16 fails here.
    if (!IsKnownFormat(byte(8), byte(9)) || byte(10) != 0 || byte(11) != 0 || byte(12) > 1)
        return "has a picture header no PNG reader takes";
    return std::string();
}
} // namespace

std::string PictureBytesProblem(std::string_view bytes)
{
    if (bytes.empty())
        return "is empty";
    // substr stops at the end of the data, so input shorter than the signature compares unequal
    // instead of throwing.
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE)
        return "is not a PNG picture";
    // The size is looked at first: a few bytes may claim a picture too big to take.
    const size_t headerData = SIGNATURE.size() + 8;
    // Needs 8 + 8 + 13 = 29 bytes, which keeps the fixed header reads below inside the data.
    if (bytes.size() < headerData + HEADER_SIZE)
        return "is cut short";
    if (bytes.substr(SIGNATURE.size() + 4, 4) != "IHDR" || ReadBigEndian(bytes, SIGNATURE.size()) != HEADER_SIZE)
        return "has no picture header";
    int colourType = -1;
    if (std::string problem = HeaderProblem(bytes.substr(headerData, HEADER_SIZE), colourType); !problem.empty())
        return problem;
    bool palette = false;
    bool pixels = false;
    // Starts again at the header chunk, so that one is measured like the others. The condition
    // guarantees a whole frame at this position before its length is read.
    for (size_t at = SIGNATURE.size(); at + CHUNK_FRAME <= bytes.size();)
    {
        const uint32_t length = ReadBigEndian(bytes, at);
        // Subtracting on this side cannot wrap, because the loop condition holds, while adding the
        // frame to a huge length could overflow where size_t has 32 bits.
        if (length > bytes.size() - at - CHUNK_FRAME)
            return "is cut short";
        const std::string_view type = bytes.substr(at + 4, 4);
        palette = palette || type == "PLTE";
        pixels = pixels || type == "IDAT";
        if (type == "IEND")
        {
            if (!pixels)
                return "holds no pixels";
            // A palette picture without its palette has no colours to show.
            if (colourType == PALETTE_COLOURS && !palette)
                return "has no palette";
            return std::string();
        }
        at += CHUNK_FRAME + length;
    }
    // Reached when the chunks run out before an IEND.
    return "is cut short";
}

std::string PictureFileProblem(const std::string& path)
{
    if (!g_fileServer->FileExists(path))
        return "is missing";
    std::vector<char> bytes;
    if (!g_fileServer->ReadFileBytes(path, bytes))
        return "cannot be read";
    return PictureBytesProblem(std::string_view(bytes.data(), bytes.size()));
}

std::string ShortenedPath(const std::string& path)
{
    // A path of 240 characters is shown whole; one of 241 becomes its first 120 followed by "...
    // (241 characters)".
    if (path.size() <= 2 * SHOWN_PATH_START)
        return path;
    return path.substr(0, SHOWN_PATH_START) + "... (" + std::to_string(path.size()) + " characters)";
}

// Built by appending: prepending a literal to a string trips a false -Wrestrict alarm of GCC 12 at -O3.
std::string ShownPath(const std::string& path)
{
    std::string shown = "'";
    shown += ShortenedPath(path);
    shown += '\'';
    return shown;
}

void CheckPictures(const std::vector<PictureKey>& pictures, const std::string& where)
{
    // The first bad picture throws, so later entries are then not looked at. Each path pointer
    // must be valid.
    for (const PictureKey& picture : pictures)
        CheckPicture(*picture.path, where + " " + picture.key);
}

void CheckPicture(const std::string& path, const std::string& where)
{
    if (path.empty())
        throw FormattedException("%s: names no picture (the value is empty)", where.c_str());
    const std::string problem = PictureFileProblem(path);
    if (!problem.empty())
        throw FormattedException("%s: %s %s", where.c_str(), ShownPath(path).c_str(), problem.c_str());
}
