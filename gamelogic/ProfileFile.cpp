/*
 * Loads and saves a profile file so that an interrupted save leaves the old contents in place.
 * Load keeps the raw bytes in memory, and KeepDamagedCopy writes those, so it needs a Load before
 * it but still works after the file was replaced. Saves and damaged copies both go through
 * WriteFileAtomically.
 */
#include "gamelogic/ProfileFile.h"

#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "platform/Win32.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// Whole file as bytes; false when it cannot be opened.
bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// Makes a rename in the folder survive a power cut as well.
void SyncFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // The slash stays in the folder name, so a file in the root gives "/" and not an empty name.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    const std::string tempPath = path + ".tmp";
    auto fail = [&](int code) {
        LOG("Couldn't write file '%s': %s", path.c_str(), std::strerror(code));
        if (error)
            *error = std::strerror(code);
        return false;
    };
    // O_TRUNC clears what an interrupted write left behind. The renamed file brings its own mode
    // along, so a newly made one is open to its owner only.
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete contents.
    bool ok = WriteBlock(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    // Taken now because close and unlink may change errno; it counts only when ok is false.
    int code = errno;
    // close can report a late write error, but an earlier failure keeps its own code.
    if (close(fd) != 0 && ok)
    {
        ok = false;
        code = errno;
    }
    if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        ok = false;
        code = errno;
    }
    if (!ok)
    {
        unlink(tempPath.c_str());
        return fail(code);
    }
    SyncFolder(path);
    return true;
}

void SaveFailureNotice::Report(const std::string& path, const std::string& reason)
{
    if (m_shown)
        return;
    // Set before the box opens, so a failure reported meanwhile shows no second one.
    m_shown = true;
    const std::string text =
        "Couldn't save to '" + path + "': " + reason + ".\nThe progress of this run may not be kept.";
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

ProfileFile::ProfileFile(const std::string& path, SaveFailureNotice* notice) : m_path(path), m_notice(notice) {}

bool ProfileFile::Load(Config& text)
{
    // A folder of the name is no damaged file: copying it aside would only repeat at every start.
    if (IsFolder(m_path))
    {
        LOG("Couldn't read file '%s': it is a folder", m_path.c_str());
        return false;
    }
    if (!ReadBytes(m_path, m_loadedBytes))
    {
        LOG("Couldn't read file '%s'", m_path.c_str());
        return false;
    }
    // A line cut short costs only its own key: the lines around it still count.
    std::vector<std::string> problems;
    const bool read = text.LoadLeniently(m_loadedBytes, problems);
    if (!read)
        problems.push_back("the file is empty");
    if (!problems.empty())
        KeepDamagedCopy(problems);
    return read;
}

void ProfileFile::KeepDamagedCopy(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        LOG("Damaged file '%s': %s", m_path.c_str(), problem.c_str());
    if (m_keptAside)
        return;
    // Set before the write, so a copy that fails is not tried again; later problems are still
    // logged.
    m_keptAside = true;
    const std::string copyPath = GetDamagedCopyPath();
    if (WriteFileAtomically(copyPath, m_loadedBytes))
        LOG("Kept a copy of the damaged file as '%s'", copyPath.c_str());
}

std::string ProfileFile::GetDamagedCopyPath() const
{
    const int MAX_COPIES = 9;
    std::string path = m_path + ".bad";
    // With ".bad" and ".bad2" present the result is ".bad3"; the loop ends at ".bad9" without
    // testing whether that exists.
    for (int n = 2; n <= MAX_COPIES && access(path.c_str(), F_OK) == 0; ++n)
        path = m_path + ".bad" + std::to_string(n);
    return path;
}

bool ProfileFile::Save(const Config& text) const
{
    std::string bytes;
    // Refused before the disk is touched, so the old file stays; the notice is not told.
    if (!text.WriteToString(bytes))
    {
        LOG("Couldn't write file '%s': a value would not read back", m_path.c_str());
        return false;
    }
    std::string error;
    if (WriteFileAtomically(m_path, bytes, &error))
        return true;
    if (m_notice)
        m_notice->Report(m_path, error);
    return false;
}
