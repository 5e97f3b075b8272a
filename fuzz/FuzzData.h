// What the fuzz targets share: the engine started headless, a data folder of their own that
// each input is written into, and the game's built data for what an input leans on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/support/HeadlessEngine.h"

namespace Fuzz
{
// The game's built data folder: $FUZZ_DATA_DIR, else "build/data".
inline std::string BuiltData()
{
    const char* folder = std::getenv("FUZZ_DATA_DIR");
    return folder && *folder ? folder : "build/data";
}

// One engine for the whole run, with sound when asked for the first time.
inline HeadlessEngine& Engine(bool sound = false)
{
    static HeadlessEngine engine(HeadlessEngine::WIDTH, HeadlessEngine::HEIGHT, sound);
    return engine;
}

inline std::string Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input as a file of the fuzz data folder and lists the folder afresh; true when
// the listing (which opens every package) took it.
inline bool WriteData(const std::string& name, const uint8_t* data, size_t size)
{
    Engine().WriteText(name, Text(data, size));
    try
    {
        Engine().StartFileServer();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The file server over the built data, for what the input needs besides itself.
inline void UseBuiltData()
{
    Engine().StartFileServer(BuiltData());
}

// Runs a load of outside input: refusing it with an exception is right; a crash, a leak or
// a hang is what the fuzzer looks for.
template <typename Load> void Refusable(Load load)
{
    try
    {
        load();
    }
    catch (const std::exception&)
    {
    }
}
} // namespace Fuzz
