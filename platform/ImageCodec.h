// Picture files in and out: decoding from memory and writing PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace ImageCodec
{
struct FreePixels
{
    void operator()(uint32_t* pixels) const { std::free(pixels); }
};
// Memory of malloc, so the decoder's own buffer can be kept without a copy.
using Pixels = std::unique_ptr<uint32_t[], FreePixels>;

// Pixels as 0xAARRGGBB, row by row.
struct Image
{
    int width = 0;
    int height = 0;
    Pixels pixels;
};

// The size a PNG header gives, without decoding the picture; false when it is none.
bool ReadSize(const void* data, size_t size, int* width, int* height);
// Decodes a PNG picture; false when the data is none.
bool Decode(const void* data, size_t size, Image* image);
// Writes 0xAARRGGBB pixels as a PNG file; false on a write error.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels);
} // namespace ImageCodec
