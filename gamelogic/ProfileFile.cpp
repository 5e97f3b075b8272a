#include "gamelogic/ProfileFile.h"

#include "framework/FileUtil.h"
#include "framework/Log.h"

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
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::string tempPath = path + ".tmp";
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        LOG("Couldn't write file '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = WriteBlock(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        LOG("Couldn't write file '%s': %s", path.c_str(), std::strerror(error));
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

ProfileFile::ProfileFile(const std::string& path) : m_path(path) {}

bool ProfileFile::Load(Config& text)
{
    if (!ReadBytes(m_path, m_loadedBytes))
    {
        LOG("Couldn't read file '%s'", m_path.c_str());
        return false;
    }
    if (text.LoadFromString(m_loadedBytes))
        return true;
    KeepDamagedCopy({m_loadedBytes.empty() ? "the file is empty" : "the file cannot be parsed"});
    return false;
}

void ProfileFile::KeepDamagedCopy(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        LOG("Damaged file '%s': %s", m_path.c_str(), problem.c_str());
    const std::string copyPath = GetDamagedCopyPath();
    if (WriteFileAtomically(copyPath, m_loadedBytes))
        LOG("Kept a copy of the damaged file as '%s'", copyPath.c_str());
}

std::string ProfileFile::GetDamagedCopyPath() const
{
    const int MAX_COPIES = 9;
    std::string path = m_path + ".bad";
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
    return WriteFileAtomically(m_path, bytes);
}
