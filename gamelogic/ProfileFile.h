#pragma once

#include "framework/Config.h"

#include <exception>
#include <string>
#include <vector>

// Tells the player, once a run, that the profile folder cannot be written: a message box as
// the game's other errors use, besides the log line of each failure.
class SaveFailureNotice
{
public:
    // The first failure shows where the game could not write and why; later ones are only logged.
    void Report(const std::string& path, const std::string& reason);
    // There is no profile folder (why says what failed): the game plays with the profile in
    // memory, and its progress will not be kept.
    void ReportNoFolder(const std::string& why);
    bool WasShown() const { return m_shown; }

private:
    void Show(const std::string& text);

    bool m_shown = false;
};

// One file of the profile folder ("profile", "settings"): read straight from disk, written
// atomically, and kept aside as "<name>.bad" when it turns out damaged, so that nothing the
// player made is ever overwritten unseen.
class ProfileFile
{
public:
    // A failed save is told through notice, when there is one.
    explicit ProfileFile(const std::string& path, SaveFailureNotice* notice = nullptr);

    // Parses what it can of the file into text: a line that cannot be read is left out.
    // False when there is none (or a folder or anything but a plain file of that name) or it
    // is empty; a file that is empty or holds such a line is kept aside first. A symbolic link
    // is never followed: it is moved aside as it is.
    bool Load(Config& text);

    // Keeps the file as last loaded aside, once, never over an earlier copy, and logs each
    // problem found in it.
    void KeepDamagedCopy(const std::vector<std::string>& problems);

    // Writes the text to a temporary file in the same folder, flushes it to the disk and
    // renames it over the file; a failure is logged and leaves the old file whole.
    bool Save(const Config& text) const;

    // Where the next damaged copy goes: "<name>.bad", or "<name>.bad2" to ".bad9" while the
    // earlier ones are still there (the last one is reused after that).
    std::string GetDamagedCopyPath() const;

private:
    void KeepLinkAside();

    std::string m_path;
    SaveFailureNotice* m_notice;
    std::string m_loadedBytes; // what Load found, to be kept aside unchanged
    bool m_keptAside = false;
};

// Runs one read of a loaded file; a failure is noted in problems, followed by repair (what
// the value goes back to), and the value read into keeps what it held.
template <typename ReadFn>
void ReadOrNote(std::vector<std::string>& problems, ReadFn read, const std::string& repair = std::string())
{
    try
    {
        read();
    }
    catch (const std::exception& e)
    {
        problems.push_back(e.what() + repair);
    }
}

// The values of the profile folder's files as the game writes them: a value with anything
// more or less (garbage after a number, a number cut in two) is refused whole, not read in
// part. Each throws naming the key: "GlobalScore is not a whole number: '4x50'".
int GetExactInt(const Config& text, const std::string& key);
bool GetExactBool(const Config& text, const std::string& key);
std::vector<int> GetExactIntList(const Config& text, const std::string& key);

// Writes bytes to path atomically (temporary file, flush, rename); logs and returns false on
// failure, with its reason in error when given.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
