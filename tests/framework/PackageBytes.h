#pragma once

// Builds package files byte by byte, independently of the game's own writer,
// so the tests pin the stored format itself.

#include "framework/Package.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace PackageBytes
{
struct File
{
    std::string name;
    std::string data;
};

inline void PutWord(std::string& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

// XOR of the whole little-endian words within the first length bytes.
inline std::string Scrambled(std::string bytes, size_t length, uint32_t mask)
{
    for (size_t i = 0; i + 4 <= length; i += 4)
        for (size_t b = 0; b < 4; ++b)
            bytes[i + b] = static_cast<char>(bytes[i + b] ^ ((mask >> (8 * b)) & 0xFF));
    return bytes;
}

inline std::string Entry(const std::string& name, uint32_t size, uint32_t offset)
{
    std::string out;
    PutWord(out, static_cast<uint32_t>(name.size() + 1));
    out += Scrambled(name, name.size(), PACKAGE_NAME_MASK);
    out += '\0';
    PutWord(out, ~size ^ PACKAGE_SIZE_MASK);
    PutWord(out, 0);
    PutWord(out, ~size ^ PACKAGE_SIZE_MASK);
    PutWord(out, ~offset ^ PACKAGE_OFFSET_MASK);
    return out;
}

inline std::string Header(uint32_t count, uint32_t directorySize)
{
    std::string out = std::string("GML", 3) + '\0';
    PutWord(out, count ^ PACKAGE_COUNT_MASK);
    PutWord(out, ~directorySize ^ PACKAGE_OFFSET_MASK);
    PutWord(out, 0);
    return out;
}

// The files' entries in the given order, then their data back to back.
inline std::string Build(const std::vector<File>& files)
{
    std::string directory, data;
    for (const File& file : files)
    {
        directory += Entry(file.name, static_cast<uint32_t>(file.data.size()), static_cast<uint32_t>(data.size()));
        data += Scrambled(file.data, file.data.size(), PACKAGE_DATA_MASK);
    }
    return Header(static_cast<uint32_t>(files.size()), static_cast<uint32_t>(directory.size())) + directory + data;
}

inline void Save(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace PackageBytes
