#include "platform/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
size_t g_largestRequest = 0;

// The decoder's every block goes through these: one beyond the bound is refused, and the
// decoder gives up on the picture instead of asking for gigabytes a damaged file claims.
void* DecoderAlloc(size_t size)
{
    g_largestRequest = std::max(g_largestRequest, size);
    return size <= ImageCodec::MAX_DECODER_BLOCK ? std::malloc(size) : nullptr;
}

void* DecoderRealloc(void* pointer, size_t size)
{
    g_largestRequest = std::max(g_largestRequest, size);
    return size <= ImageCodec::MAX_DECODER_BLOCK ? std::realloc(pointer, size) : nullptr;
}
} // namespace

// Private copies of the stb coders, so no other library's copy can clash with ours. The game's
// pictures are PNG files; the decoders of other formats are left out, and with them what they
// would let a damaged file reach.
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// The decoded picture is kept as it comes: its memory must be malloc's, as Pixels frees it.
#define STBI_MALLOC(size) DecoderAlloc(size)
#define STBI_REALLOC(pointer, size) DecoderRealloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#define STBI_MAX_DIMENSIONS ImageCodec::MAX_SIDE
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace
{
uint32_t PackArgb(const unsigned char* rgba)
{
    return (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | uint32_t(rgba[2]);
}

uint32_t ReadBigEndian(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// Every chunk up to the end chunk lies within the file. The decoder takes a chunk's length
// on trust and makes room for it before it reads a byte of it.
bool ChunksFitTheFile(const unsigned char* data, size_t size)
{
    const size_t SIGNATURE = 8, HEADER = 8, CRC = 4;
    for (size_t at = SIGNATURE; at + HEADER + CRC <= size; at += HEADER + ReadBigEndian(data + at) + CRC)
        if (std::equal(data + at + 4, data + at + HEADER, "IEND"))
            return true;
    return false;
}
} // namespace

bool ImageCodec::FitsBound(int width, int height)
{
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
           size_t(width) * size_t(height) * 4 <= MAX_PICTURE_BYTES;
}

size_t ImageCodec::TakeLargestDecoderRequest()
{
    return std::exchange(g_largestRequest, 0);
}

bool ImageCodec::ReadSize(const void* data, size_t size, int* width, int* height)
{
    // Read here, not by the decoder, which refuses to tell a size beyond its bound.
    static const unsigned char START[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t WIDTH_AND_HEIGHT = 8;
    if (!data || size < sizeof(START) + WIDTH_AND_HEIGHT || !std::equal(std::begin(START), std::end(START), bytes))
        return false;
    const uint32_t w = ReadBigEndian(bytes + sizeof(START)), h = ReadBigEndian(bytes + sizeof(START) + 4);
    if (w == 0 || h == 0 || w > uint32_t(INT_MAX) || h > uint32_t(INT_MAX))
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

bool ImageCodec::Decode(const void* data, size_t size, Image* image)
{
    if (!data || size == 0 || size > size_t(INT_MAX))
        return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    int w = 0, h = 0, channels = 0;
    if (!ReadSize(data, size, &w, &h) || !FitsBound(w, h) || !ChunksFitTheFile(bytes, size))
        return false;
    unsigned char* rgba = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!rgba)
        return false;
    // Each pixel's four bytes become one word in the same place: no second buffer is made.
    image->pixels.reset(reinterpret_cast<uint32_t*>(rgba));
    const size_t count = size_t(w) * size_t(h);
    for (size_t i = 0; i < count; ++i)
        image->pixels[i] = PackArgb(rgba + i * 4);
    image->width = w;
    image->height = h;
    return true;
}

bool ImageCodec::WritePng(const std::string& path, int width, int height, const uint32_t* pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    {
        rgba[i * 4 + 0] = (pixels[i] >> 16) & 0xFF;
        rgba[i * 4 + 1] = (pixels[i] >> 8) & 0xFF;
        rgba[i * 4 + 2] = pixels[i] & 0xFF;
        rgba[i * 4 + 3] = pixels[i] >> 24;
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
