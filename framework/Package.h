#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The five scrambling masks; packages made with other values cannot be read.
inline constexpr uint32_t PACKAGE_COUNT_MASK = 0x5A17C3E9u;
inline constexpr uint32_t PACKAGE_OFFSET_MASK = 0x3C9E1B74u;
inline constexpr uint32_t PACKAGE_SIZE_MASK = 0xA4D2678Bu;
inline constexpr uint32_t PACKAGE_NAME_MASK = 0x71F08D2Cu;
inline constexpr uint32_t PACKAGE_DATA_MASK = 0xC6395EA1u;
// The bytes 'G', 'M', 'L', 0 as one little-endian word.
inline constexpr uint32_t PACKAGE_SIGNATURE = 0x004C4D47u;

// The header's four words as stored.
struct PackageHeader
{
    uint32_t Signature = 0;
    uint32_t Count = 0;         // entry count ^ PACKAGE_COUNT_MASK
    uint32_t DirectorySize = 0; // ~size ^ PACKAGE_OFFSET_MASK: bytes from the header's end to the data
    uint32_t Reserved = 0;
};

// The four words after an entry's name as stored.
struct PackageEntry
{
    uint32_t Size = 0; // ~size ^ PACKAGE_SIZE_MASK
    uint32_t Reserved = 0;
    uint32_t SizeCopy = 0;
    uint32_t Offset = 0; // ~offset ^ PACKAGE_OFFSET_MASK, from the data start
};

// A package file: many data files in one, with a directory of names, sizes and
// offsets, scrambled word by word.
class Package
{
public:
    explicit Package(const std::string& path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Reads the header and directory afresh; a damaged or missing package throws, naming the file.
    void Open();
    void Close();
    bool IsOpen() const;
    // True when open and holding the name.
    bool HasFile(const std::string& name) const;
    // The stored file as text up to its first zero byte; false when not held or unreadable.
    bool ReadFileToString(const std::string& name, std::string& text) const;
    // Every byte of the stored file; false when not held or unreadable (the buffer is then untouched).
    bool ReadFileToBuffer(const std::string& name, std::vector<char>& buffer) const;
    // Writes a new package at the path from every file under the folder; names are
    // lower case and relative to the folder. Throws when a file cannot be read or the package exists or cannot be
    // written.
    void Create(const std::string& folder);

    // XOR of every whole word within the first length bytes; its own inverse.
    static void ScrambleName(char* name, size_t length);
    static void ScrambleData(char* buffer, size_t size);

private:
    // What the writer packs: lower-case name -> path on disk, and each file's size.
    struct SourceFile
    {
        std::string path;
        uint32_t size;
    };
    using Sources = std::map<std::string, SourceFile>;

    Sources BuildDirectory(const std::string& folder);
    void WritePackage(int fd, const Sources& sources) const;
    void ReadDirectory(uint64_t fileSize);
    bool ReadStored(const std::string& name, std::vector<char>& buffer) const;
    // Closes the package and throws "Damaged package '<path>': <reason>".
    [[noreturn]] void Refuse(const char* reason);

    std::string m_path;
    int m_file = -1;
    PackageHeader m_packageHeader;
    std::map<std::string, PackageEntry> m_directory;
};
