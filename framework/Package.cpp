/*
 * Reads and writes package files: a 16-byte header, then the directory, then the data of the files
 * back to back. Open checks the directory, keeps it in m_directory and leaves the descriptor open;
 * the read methods look a name up there and seek in that descriptor, so they return false until
 * Open has succeeded. Create works the other way: BuildDirectory fixes sizes and offsets, and
 * WritePackage writes the bytes in that same order. It leaves m_file alone, so a new package still
 * needs Open before it can be read.
 */
#include "framework/Package.h"

#include "base/FormattedException.h"
#include "framework/FileUtil.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const size_t HEADER_SIZE = 16;
const size_t ENTRY_SIZE = 16;
const size_t NAME_SIZE_FIELD = 4;

uint32_t LoadWord(const unsigned char* bytes)
{
    // Built byte by byte, so the result is the same on any host. The top byte is widened first
    // because a value of 0x80 or more shifted by 24 would not fit a signed int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void StoreWord(unsigned char* bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

// The masks apply to little-endian words; in memory that is these native words.
uint32_t NativeMask(uint32_t mask)
{
    return std::endian::native == std::endian::little ? mask : __builtin_bswap32(mask);
}

void ScrambleWords(char* buffer, size_t size, uint32_t mask)
{
    const uint32_t native = NativeMask(mask);
    // Only whole words are changed: of 10 bytes, the words at 0 and 4 are masked and the last two
    // bytes stay as they are. The copies through memcpy allow a buffer of any alignment.
    for (size_t at = 0; at + 4 <= size; at += 4)
    {
        uint32_t word;
        memcpy(&word, buffer + at, 4);
        word ^= native;
        memcpy(buffer + at, &word, 4);
    }
}

uint32_t StoredSize(const PackageEntry& entry)
{
    // Undoes the writer's ~size ^ mask. Size 5 is stored as 0xFFFFFFFA ^ 0xA4D2678B = 0x5B2D9871;
    // the same XOR gives 0xFFFFFFFA back, and the complement gives 5.
    return ~(entry.Size ^ PACKAGE_SIZE_MASK);
}

uint32_t StoredOffset(const PackageEntry& entry)
{
    return ~(entry.Offset ^ PACKAGE_OFFSET_MASK);
}

uint32_t DirectorySize(const PackageHeader& header)
{
    return ~(header.DirectorySize ^ PACKAGE_OFFSET_MASK);
}

// Reads exactly count bytes at the position.
bool ReadAt(int fd, uint64_t position, void* buffer, size_t count)
{
    // The seek moves the descriptor's one file position, so reads of the same package must not
    // overlap between threads.
    return lseek(fd, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position) &&
           ReadBlock(fd, buffer, count);
}

// Closes the descriptor on every way out of the scope, exceptions included; a negative one from a
// failed open is skipped.
struct FileCloser
{
    ~FileCloser()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};
} // namespace

Package::Package(const std::string& path) : m_path(path) {}

Package::~Package()
{
    Close();
}

void Package::Open()
{
    Close();
    m_file = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info
    {
    };
    if (m_file < 0 || fstat(m_file, &info) != 0)
        Refuse("it cannot be opened");
    unsigned char header[HEADER_SIZE];
    if (static_cast<uint64_t>(info.st_size) < HEADER_SIZE || !ReadAt(m_file, 0, header, HEADER_SIZE) ||
        LoadWord(header) != PACKAGE_SIGNATURE)
        Refuse("not a package file");
    m_packageHeader = {LoadWord(header), LoadWord(header + 4), LoadWord(header + 8), LoadWord(header + 12)};
    ReadDirectory(static_cast<uint64_t>(info.st_size));
}

// Every name size, offset and file size is checked against the file here, so a
// damaged package is refused at once instead of serving bytes it does not have.
void Package::ReadDirectory(uint64_t fileSize)
{
    // Summed in 64 bits, so a directory size near 4 GiB cannot wrap. The test against the file
    // size comes before the allocation and so also limits how much is allocated.
    const uint64_t dataStart = HEADER_SIZE + static_cast<uint64_t>(DirectorySize(m_packageHeader));
    if (dataStart > fileSize)
        Refuse("the directory runs past the end of the file");
    std::vector<unsigned char> directory(static_cast<size_t>(dataStart - HEADER_SIZE));
    if (!ReadAt(m_file, HEADER_SIZE, directory.data(), directory.size()))
        Refuse("the directory cannot be read");

    const uint32_t count = m_packageHeader.Count ^ PACKAGE_COUNT_MASK;
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The checks keep at from passing directory.size(), so this subtraction cannot wrap below
        // zero.
        if (directory.size() - at < NAME_SIZE_FIELD)
            Refuse("the directory ends inside an entry");
        const uint32_t nameSize = LoadWord(&directory[at]);
        at += NAME_SIZE_FIELD;
        if (nameSize == 0)
            Refuse("an entry has an empty name");
        // Widened before adding: in 32 bits a name size of 0xFFFFFFFF plus 16 would wrap to 15 and
        // pass.
        if (directory.size() - at < static_cast<uint64_t>(nameSize) + ENTRY_SIZE)
            Refuse("the directory ends inside an entry");
        std::string name(reinterpret_cast<const char*>(&directory[at]), nameSize);
        // The name size counts the closing zero, which the writer leaves unmasked, so it is left
        // out here too. Including it would mask one word too many whenever the size is a multiple
        // of 4.
        ScrambleName(name.data(), nameSize - 1);
        name.resize(strnlen(name.c_str(), name.size()));
        at += nameSize;
        const unsigned char* words = &directory[at];
        const PackageEntry entry = {LoadWord(words), LoadWord(words + 4), LoadWord(words + 8), LoadWord(words + 12)};
        at += ENTRY_SIZE;
        if (dataStart + StoredOffset(entry) + StoredSize(entry) > fileSize)
            Refuse("a stored file runs past the end of the file");
        // If a name occurs twice, the later entry wins.
        m_directory[name] = entry;
    }
}

void Package::Close()
{
    if (m_file >= 0)
        close(m_file);
    m_file = -1;
    m_directory.clear();
    m_packageHeader = PackageHeader();
}

bool Package::IsOpen() const
{
    return m_file >= 0;
}

bool Package::HasFile(const std::string& name) const
{
    // The open test is needed besides the lookup: Create fills m_directory without opening the
    // package.
    return IsOpen() && m_directory.count(name) != 0;
}

bool Package::ReadFileToString(const std::string& name, std::string& text) const
{
    std::vector<char> buffer;
    if (!ReadStored(name, buffer))
        return false;
    text.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
    return true;
}

bool Package::ReadFileToBuffer(const std::string& name, std::vector<char>& buffer) const
{
    // ReadStored resizes its buffer before reading, so it gets a local one and the caller's
    // changes only on success.
    std::vector<char> data;
    if (!ReadStored(name, data))
        return false;
    buffer = std::move(data);
    return true;
}

bool Package::ReadStored(const std::string& name, std::vector<char>& buffer) const
{
    const auto it = m_directory.find(name);
    if (!IsOpen() || it == m_directory.end())
        return false;
    const uint64_t position =
        HEADER_SIZE + static_cast<uint64_t>(DirectorySize(m_packageHeader)) + StoredOffset(it->second);
    buffer.resize(StoredSize(it->second));
    if (!ReadAt(m_file, position, buffer.data(), buffer.size()))
        return false;
    ScrambleData(buffer.data(), buffer.size());
    return true;
}

void Package::ScrambleName(char* name, size_t length)
{
    ScrambleWords(name, length, PACKAGE_NAME_MASK);
}

void Package::ScrambleData(char* buffer, size_t size)
{
    ScrambleWords(buffer, size, PACKAGE_DATA_MASK);
}

void Package::Create(const std::string& folder)
{
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // Listed before the output exists, so a failed scan leaves no file behind and a package
    // created inside the folder does not pack itself.
    const Sources sources = BuildDirectory(root);
    const FileCloser out{open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (out.fd < 0)
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Couldn't create package '%s': %s", m_path.c_str(),
                    errno == EEXIST ? "Package already exists" : strerror(errno));
    try
    {
        WritePackage(out.fd, sources);
    }
    catch (...)
    {
        // O_EXCL made the open fail on an existing file, so what is removed here is the partial
        // package this call created.
        unlink(m_path.c_str());
        throw;
    }
}

Package::Sources Package::BuildDirectory(const std::string& folder)
{
    std::map<std::string, std::string> names;
    ListFilesRecursive(folder, names, folder.size() + 1);
    m_directory.clear();
    Sources sources;
    uint32_t offset = 0;
    for (const auto& [name, onDisk] : names)
    {
        const std::string path = folder + "/" + onDisk;
        struct stat info
        {
        };
        if (stat(path.c_str(), &info) != 0)
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("Couldn't read file '%s'", path.c_str());
        const uint64_t fileSizeHigh = static_cast<uint64_t>(info.st_size) >> 32;
        ASSERT(fileSizeHigh == 0);
        const uint32_t size = static_cast<uint32_t>(info.st_size);
        // The running total must fit 32 bits because it becomes the next file's offset. Files of
        // 10 and 6 bytes get offsets 0 and 10, leaving 16 for the next.
        if (static_cast<uint64_t>(offset) + size > 0xFFFFFFFFull)
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("Couldn't pack '%s': a package holds at most 4 GiB", path.c_str());
        const uint32_t stored = ~size ^ PACKAGE_SIZE_MASK;
        m_directory[name] = {stored, 0, stored, ~offset ^ PACKAGE_OFFSET_MASK};
        sources[name] = {path, size};
        offset += size;
    }
    return sources;
}

void Package::WritePackage(int fd, const Sources& sources) const
{
    // Space for the header, filled in once the directory's length is known; its fourth word stays
    // zero.
    std::vector<char> bytes(HEADER_SIZE, '\0');
    for (const auto& [name, entry] : m_directory)
    {
        unsigned char words[NAME_SIZE_FIELD + ENTRY_SIZE];
        // For "a.txt" this is 6 and the whole entry takes 4 + 6 + 16 = 26 bytes; masking the five
        // letters changes just the first four.
        StoreWord(words, static_cast<uint32_t>(name.size() + 1));
        bytes.insert(bytes.end(), words, words + NAME_SIZE_FIELD);
        std::string stored = name;
        ScrambleName(stored.data(), stored.size());
        bytes.insert(bytes.end(), stored.c_str(), stored.c_str() + stored.size() + 1);
        StoreWord(words, entry.Size);
        StoreWord(words + 4, entry.Reserved);
        StoreWord(words + 8, entry.SizeCopy);
        StoreWord(words + 12, entry.Offset);
        bytes.insert(bytes.end(), words, words + ENTRY_SIZE);
    }
    // Taken after the last insert, since growing the vector may move its bytes.
    unsigned char* header = reinterpret_cast<unsigned char*>(bytes.data());
    StoreWord(header, PACKAGE_SIGNATURE);
    StoreWord(header + 4, static_cast<uint32_t>(m_directory.size()) ^ PACKAGE_COUNT_MASK);
    StoreWord(header + 8, ~static_cast<uint32_t>(bytes.size() - HEADER_SIZE) ^ PACKAGE_OFFSET_MASK);
    bool written = WriteBlock(fd, bytes.data(), bytes.size());
    // Both maps are sorted by name, so the data goes out in the order in which BuildDirectory
    // assigned the offsets. Changing either order would make entries point at the wrong bytes.
    for (const auto& [name, source] : sources)
    {
        std::vector<char> data;
        // A file whose size has changed since the scan is refused, because it would shift the data
        // of every file after it.
        if (!ReadWholeFile(source.path, data) || data.size() != source.size)
            throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
                .Format("Couldn't read file '%s'", source.path.c_str());
        ScrambleData(data.data(), data.size());
        written = written && WriteBlock(fd, data.data(), data.size());
    }
    // Waiting for fsync lets a delayed write error still fail the call, so that Create removes the
    // file.
    if (!written || fsync(fd) != 0)
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Couldn't write package '%s': %m", m_path.c_str());
}

void Package::Refuse(const char* reason)
{
    // Closing first leaves the object closed, with an empty directory, when the exception reaches
    // the caller of Open.
    Close();
    throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
        .Format("Damaged package '%s': %s", m_path.c_str(), reason);
}
