#pragma once

#include "framework/Config.h"

#include <exception>
#include <string>
#include <vector>

// One file of the profile folder ("profile", "settings"): read straight from disk, written
// atomically, and kept aside as "<name>.bad" when it turns out damaged, so that nothing the
// player made is ever overwritten unseen.
class ProfileFile
{
public:
    explicit ProfileFile(const std::string& path);

    // Parses the file into text. False when there is none or it cannot be parsed; a file
    // that exists but does not parse is kept aside first.
    bool Load(Config& text);

    // Keeps the file as last loaded aside, never over an earlier copy, and logs each problem found in it.
    void KeepDamagedCopy(const std::vector<std::string>& problems);

    // Writes the text to a temporary file in the same folder, flushes it to the disk and
    // renames it over the file; a failure is logged and leaves the old file whole.
    bool Save(const Config& text) const;

    // Where the next damaged copy goes: "<name>.bad", or "<name>.bad2" to ".bad9" while the
    // earlier ones are still there (the last one is reused after that).
    std::string GetDamagedCopyPath() const;

private:
    std::string m_path;
    std::string m_loadedBytes; // what Load found, to be kept aside unchanged
};

// Runs one read of a loaded file; a failure is noted in problems and the value read into
// keeps what it held.
template <typename ReadFn> void ReadOrNote(std::vector<std::string>& problems, ReadFn read)
{
    try
    {
        read();
    }
    catch (const std::exception& e)
    {
        problems.push_back(e.what());
    }
}

// Writes bytes to path atomically (temporary file, flush, rename); logs and returns false on failure.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
