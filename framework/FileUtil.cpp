/*
 * Wraps the POSIX file calls for listing folders, reading whole files and moving exact byte
 * counts, and works out where the program's data lies. Text reading is built on whole-file
 * reading, which in turn relies on the block loop to finish partial reads. Failures come back as
 * false, an empty path or a skipped entry, and folder and file handles are closed by small owner
 * types on every way out.
 */
#include "framework/FileUtil.h"

#include "base/FormattedException.h"
#include "framework/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};

// Closes the descriptor on every return of the function that holds it. A negative value from a
// failed open is left alone.
struct Descriptor
{
    explicit Descriptor(int fd_) : fd(fd_) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};
} // namespace

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void ListFilesRecursive(const std::string& folder, std::map<std::string, std::string>& names, size_t prefixLength)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get()))
    {
        const std::string entryName = entry->d_name;
        // These entries name the folder itself and its parent; entering them would recurse without
        // end.
        if (entryName == "." || entryName == "..")
            continue;
        const std::string path = folder + "/" + entryName;
        struct stat info
        {
        };
        if (stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            // A linked folder could lead back up the tree and never end.
            struct stat link
            {
            };
            // The earlier stat followed the link, so only lstat can tell a linked folder from a
            // real one. Linked files are still listed.
            if (lstat(path.c_str(), &link) != 0 || S_ISLNK(link.st_mode))
                continue;
            ListFilesRecursive(path, names, prefixLength);
            continue;
        }
        // The cap keeps substr from throwing when the prefix is longer than the path; the name is
        // then empty.
        std::string onDisk = path.substr(std::min(prefixLength, path.size()));
        // When the key is already there, emplace changes nothing and the iterator points at the
        // earlier spelling.
        auto [it, added] = names.emplace(ToLowerAscii(onDisk), onDisk);
        if (added)
            continue;
        // Of two names that differ only in case, the one first in byte order is served.
        if (onDisk < it->second)
            std::swap(it->second, onDisk);
        // After the swap the map holds the winner and onDisk the loser. "A.png" beats "a.png"
        // because 'A' is 65 and 'a' is 97, whichever the system listed first.
        LOG("Files '%s' and '%s' differ only in case; using '%s'", it->second.c_str(), onDisk.c_str(),
            it->second.c_str());
    }
}

bool ReadFileToString(const std::string& path, std::string& text)
{
    text.clear();
    std::vector<char> data;
    if (!ReadWholeFile(path, data))
        return false;
    text.assign(data.begin(), std::find(data.begin(), data.end(), '\0'));
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<char>& data)
{
    data.clear();
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {
    };
    if (file.fd < 0 || fstat(file.fd, &info) != 0)
    {
        LOG("Couldn't read file '%s'", path.c_str());
        return false;
    }
    // The shift keeps what a 32-bit size cannot hold: a 5 GiB file gives 1, while anything below 4
    // GiB gives 0.
    const uint64_t fileSizeHigh = static_cast<uint64_t>(info.st_size) >> 32;
    ASSERT(fileSizeHigh == 0);
    data.resize(static_cast<size_t>(info.st_size));
    // An empty file asks for 0 bytes and succeeds. A file that shrank since fstat runs out early
    // and counts as a failure.
    if (!ReadBlock(file.fd, data.data(), data.size()))
    {
        LOG("Couldn't read file '%s'", path.c_str());
        data.clear();
        return false;
    }
    return true;
}

bool ReadBlock(int fd, void* buffer, size_t count)
{
    char* at = static_cast<char*>(buffer);
    while (count > 0)
    {
        const ssize_t got = read(fd, at, count);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before count bytes came. Short reads are normal: 10 bytes may
        // arrive as 4 and then 6.
        if (got <= 0)
            return false;
        at += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteBlock(int fd, const void* buffer, size_t count)
{
    const char* at = static_cast<const char*>(buffer);
    while (count > 0)
    {
        const ssize_t put = write(fd, at, count);
        if (put < 0 && errno == EINTR)
            continue;
        // On failure, the bytes put by earlier turns have already been written.
        if (put <= 0)
            return false;
        at += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    // On Linux this link names the running executable. An error yields an empty path, which makes
    // FindDataFolder skip both places beside the program.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

std::string FindDataFolder(const std::filesystem::path& programFolder, const std::string& installedData)
{
    std::error_code ec;
    if (!programFolder.empty())
        for (const std::filesystem::path& candidate : {programFolder / "data", programFolder / installedData})
            if (std::filesystem::is_directory(candidate, ec))
                return std::filesystem::canonical(candidate, ec).string();
    return "data";
}
