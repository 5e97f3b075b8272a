/*
 * Reads and writes the small text files of the profile so that a bad file or a failed write costs
 * as little as possible. Load reads the bytes, lets Config parse what it can and passes the
 * problems to KeepDamagedCopy, which writes those same bytes aside and so counts on an earlier
 * Load. Save and the damaged copies both go through WriteFileAtomically, and a save that fails
 * there reaches the player through SaveFailureNotice. The exact getters check single values and
 * throw on a malformed one, which ReadOrNote turns into a problem line.
 */
#include "gamelogic/ProfileFile.h"

#include "base/FormattedException.h"
#include "framework/FileUtil.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "platform/Win32.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// How the list helpers split a list.
const char* const LIST_SEPARATORS = "(), ;\t";

// The whole plain file the descriptor is open on; why not in why.
bool ReadOpenFile(int fd, std::string& bytes, std::string& why)
{
    struct stat info
    {
    };
    // Asked of the open descriptor, not of the path, so the kind and size belong to the very file
    // that is read below.
    if (fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(info.st_mode))
        why = "it is not a plain file";
    else
    {
        bytes.resize(static_cast<size_t>(info.st_size));
        if (ReadBlock(fd, bytes.data(), bytes.size()))
            return true;
        why = std::strerror(errno);
    }
    bytes.clear();
    return false;
}

// Never through a symbolic link (why is then "link"); non-blocking, so that a pipe of that
// name cannot hold up the start.
bool ReadBytes(const std::string& path, std::string& bytes, std::string& why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // Load compares against this exact word to tell a link, which it moves aside, from the
        // other failures, which it only logs.
        why = errno == ELOOP ? "link" : std::strerror(errno);
        return false;
    }
    const bool read = ReadOpenFile(fd, bytes, why);
    close(fd);
    return read;
}

// Takes only a complete int: "12" passes, while "", " 12", "12x" and "3000000000" fail and leave
// value untouched. errno is cleared first because strtoll sets it on overflow but does not reset
// it on success.
bool ParseExactInt(const std::string& text, int& value)
{
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    // strtoll would skip blanks in front and stop at anything after the digits.
    if (end == text.c_str() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) || errno == ERANGE ||
        read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

// Looks for the key first, so that a missing one throws by name. The binary search needs GetKeys
// to deliver the keys sorted.
const std::string& RawValue(const Config& text, const std::string& key)
{
    std::vector<std::string> keys;
    text.GetKeys(keys);
    if (!std::binary_search(keys.begin(), keys.end(), key))
        throw FormattedException("%s is missing", key.c_str());
    return text.GetSection(nullptr)._GetRawStr(key);
}

// Makes a rename in the folder survive a power cut as well.
void SyncFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The renamed file is already in place by now, so a folder that cannot be synced is not
    // reported as a failed save.
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    // Beside the target, since a rename replaces a file in one step only within one file system.
    const std::string tempPath = path + ".tmp";
    auto fail = [&](int code) {
        LOG("Couldn't write file '%s': %s", path.c_str(), std::strerror(code));
        if (error)
            *error = std::strerror(code);
        return false;
    };
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno);
    // The flush comes before the rename: otherwise a power cut could leave the final name on a
    // file whose contents never reached the disk.
    bool ok = WriteBlock(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    int code = errno;
    // Closing can report a late write error; it counts only when nothing failed before, so the
    // first reason is the one kept.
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
    Show("Couldn't save to '" + path + "': " + reason + ".\nThe progress of this run may not be kept.");
}

void SaveFailureNotice::ReportNoFolder(const std::string& why)
{
    Show(why + ".\nThe game plays on, but the progress of this run will not be kept.");
}

void SaveFailureNotice::Show(const std::string& text)
{
    if (m_shown)
        return;
    // Report and ReportNoFolder share this flag, so whichever comes first silences the other.
    m_shown = true;
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

ProfileFile::ProfileFile(const std::string& path, SaveFailureNotice* notice) : m_path(path), m_notice(notice) {}

// A folder or a pipe of the name is no damaged file: copying it aside would only repeat at
// every start. A link is not read through: whatever it leads to would be copied in here.
bool ProfileFile::Load(Config& text)
{
    std::string why;
    if (!ReadBytes(m_path, m_loadedBytes, why))
    {
        if (why == "link")
            KeepLinkAside();
        else
            LOG("Couldn't read file '%s': %s", m_path.c_str(), why.c_str());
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
    // Set before the write, so a later call, as for bad values found after bad lines, only logs
    // and makes no second copy.
    m_keptAside = true;
    const std::string copyPath = GetDamagedCopyPath();
    if (WriteFileAtomically(copyPath, m_loadedBytes))
        LOG("Kept a copy of the damaged file as '%s'", copyPath.c_str());
}

void ProfileFile::KeepLinkAside()
{
    LOG("Couldn't read file '%s': it is a symbolic link, which the game does not follow", m_path.c_str());
    const std::string copyPath = GetDamagedCopyPath();
    if (std::rename(m_path.c_str(), copyPath.c_str()) == 0)
        LOG("Kept the link aside as '%s'", copyPath.c_str());
    else
        LOG("Couldn't keep the link aside as '%s': %s", copyPath.c_str(), std::strerror(errno));
}

std::string ProfileFile::GetDamagedCopyPath() const
{
    const int MAX_COPIES = 9;
    std::string path = m_path + ".bad";
    // With ".bad" and ".bad2" taken the loop stops at ".bad3"; with all up to ".bad8" taken it
    // ends on ".bad9" without testing that one.
    for (int n = 2; n <= MAX_COPIES && access(path.c_str(), F_OK) == 0; ++n)
        path = m_path + ".bad" + std::to_string(n);
    return path;
}

bool ProfileFile::Save(const Config& text) const
{
    std::string bytes;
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

int GetExactInt(const Config& text, const std::string& key)
{
    const std::string& raw = RawValue(text, key);
    int value = 0;
    if (!ParseExactInt(raw, value))
        throw FormattedException("%s is not a whole number: '%s'", key.c_str(), raw.c_str());
    return value;
}

bool GetExactBool(const Config& text, const std::string& key)
{
    // A whole number other than 0 counts as true; a word such as "true" throws.
    return GetExactInt(text, key) != 0;
}

std::vector<int> GetExactIntList(const Config& text, const std::string& key)
{
    const std::string& raw = RawValue(text, key);
    std::vector<std::string> items;
    Tokenize(raw, items, LIST_SEPARATORS);
    std::vector<int> values(items.size());
    // One bad item refuses the whole list; a value without items gives an empty vector.
    for (size_t i = 0; i < items.size(); ++i)
        if (!ParseExactInt(items[i], values[i]))
            throw FormattedException("%s is not a list of whole numbers: '%s'", key.c_str(), raw.c_str());
    return values;
}
