// Test helper: the first 29 bytes of a PNG file, up to its size, and no picture after them:
// what a damaged or hostile file may claim.
#pragma once

#include <cstdint>
#include <string>

inline std::string PngHeader(uint32_t width, uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}
