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

// The largest picture decoded, far beyond the game's own (2048 x 512): a few bytes of a
// damaged file may claim any size, and the decoder would ask for its memory first.
constexpr int MAX_SIDE = 8192;
constexpr size_t MAX_PICTURE_BYTES = size_t(64) << 20;
// The largest block the decoder may ask for: a picture of 16-bit channels within the bound,
// as it comes out of the compressed stream with a filter byte a row.
constexpr size_t MAX_DECODER_BLOCK = 2 * MAX_PICTURE_BYTES + (size_t(1) << 20);

// Whether a picture of that size is within the bound.
bool FitsBound(int width, int height);
// The size a PNG header gives, without decoding the picture; false when it is none.
bool ReadSize(const void* data, size_t size, int* width, int* height);
// Decodes a PNG picture; false when the data is none, or a picture beyond the bound.
bool Decode(const void* data, size_t size, Image* image);
// Writes 0xAARRGGBB pixels as a PNG file; false on a write error.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels);

// Tests: the largest block the decoder asked for since the last call.
size_t TakeLargestDecoderRequest();
} // namespace ImageCodec
