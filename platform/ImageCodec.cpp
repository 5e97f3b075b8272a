#include "platform/ImageCodec.h"

#include <climits>
#include <cstdlib>
#include <vector>

// Private copies of the stb coders, so no other library's copy can clash with ours. The game's
// pictures are PNG files; the decoders of other formats are left out, and with them what they
// would let a damaged file reach.
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// The decoded picture is kept as it comes: its memory must be malloc's, as Pixels frees it.
#define STBI_MALLOC(size) std::malloc(size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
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
} // namespace

bool ImageCodec::ReadSize(const void* data, size_t size, int* width, int* height)
{
    if (!data || size == 0 || size > size_t(INT_MAX))
        return false;
    int channels = 0;
    return stbi_info_from_memory(static_cast<const stbi_uc*>(data), int(size), width, height, &channels) != 0;
}

bool ImageCodec::Decode(const void* data, size_t size, Image* image)
{
    if (!data || size == 0 || size > size_t(INT_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &channels, 4);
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
