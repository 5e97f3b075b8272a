/*
 * Checks the package reader against bytes laid out by PackageBytes, and then the writer against
 * the same layout, so a mistake made alike in both still shows. The first tests open good, empty
 * and rewritten packages and look files up by name; the next feeds in broken ones and expects an
 * exception that names the path. The last two go the other way: Create packs a folder, and the
 * result is compared byte by byte or served back through FileServer. Files live in temporary
 * folders belonging to the test.
 */
#include "framework/Package.h"

#include "PackageBytes.h"
#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/FileUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using PackageBytes::File;

namespace
{
std::string Bytes(const std::vector<char>& buffer)
{
    // Built from the whole range, so zero bytes inside the data are kept and compared too.
    return std::string(buffer.begin(), buffer.end());
}
} // namespace

TEST(PackageTest, ReadsAHandBuiltPackage)
{
    const TempFolder folder;
    // 0 to 3 bytes are stored plain, 5 bytes have one scrambled word; the name
    // ",x/b.bin" starts with the name mask's first byte, so its scrambled form starts with a zero byte.
    const std::vector<File> files = {
        {"empty.txt", ""},
        {"abc", "xyz"},
        {"five.bin", "12345"},
        {",x/b.bin", "\x01\x02\x03\x04\x00\x05\x06\x07\x08"s},
        {"text.cfg", "key = 1\0tail"s},
    };
    const std::string path = folder.Write("test.pak", PackageBytes::Build(files));
    Package package(path);
    // Until Open has read the directory, no name is found, even one that the file holds.
    EXPECT_FALSE(package.HasFile("abc"));
    package.Open();
    ASSERT_TRUE(package.IsOpen());
    for (const File& file : files)
    {
        // The leftover byte shows that a read replaces the buffer: after "empty.txt" it must be
        // empty, not '?'.
        std::vector<char> buffer = {'?'};
        ASSERT_TRUE(package.ReadFileToBuffer(file.name, buffer)) << file.name;
        EXPECT_EQ(Bytes(buffer), file.data) << file.name;
    }
    std::string text;
    ASSERT_TRUE(package.ReadFileToString("text.cfg", text));
    // The stored text has a zero byte after "key = 1"; reading to a string stops there, while the
    // buffer read above returned the tail as well.
    EXPECT_EQ(text, "key = 1");

    std::vector<char> untouched = {'u'};
    EXPECT_FALSE(package.ReadFileToBuffer("missing", untouched));
    // Names are matched with their case: "abc" is stored, "Abc" is not found.
    EXPECT_FALSE(package.ReadFileToString("Abc", text));
    EXPECT_EQ(untouched, std::vector<char>{'u'});
    package.Close();
    EXPECT_FALSE(package.HasFile("abc"));
    EXPECT_FALSE(package.ReadFileToString("abc", text));
}

TEST(PackageTest, EmptyPackageAndDuplicateNamesAndReopening)
{
    const TempFolder folder;
    // No files gives a 16-byte header with an empty directory, which is a valid package and not a
    // damaged one.
    const std::string emptyPath = folder.Write("empty.pak", PackageBytes::Build({}));
    Package empty(emptyPath);
    EXPECT_NO_THROW(empty.Open());
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_FALSE(empty.HasFile(""));

    const std::string path = folder.Write("dup.pak", PackageBytes::Build({{"a", "first"}, {"a", "second"}}));
    Package package(path);
    package.Open();
    std::string text;
    ASSERT_TRUE(package.ReadFileToString("a", text));
    // With two entries of one name, the later entry wins.
    EXPECT_EQ(text, "second");
    // The same object is opened again without a Close; the second Open must drop the old entries,
    // not add to them.
    folder.Write("dup.pak", PackageBytes::Build({{"b", "new"}}));
    package.Open();
    EXPECT_FALSE(package.HasFile("a"));
    EXPECT_TRUE(package.HasFile("b"));
}

TEST(PackageTest, RefusesDamagedPackages)
{
    const std::string good = PackageBytes::Build({{"name.txt", "contents"}});
    // Claims one entry in a directory of 30 bytes, for the case that follows it with 30 zeros. A
    // stored name size counts the ending zero, so even an empty name has size 1 and 0 is refused.
    const std::string header = PackageBytes::Header(1, 30);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"cut header", good.substr(0, 10)},
        {"wrong signature", "GMX" + good.substr(3)},
        {"cut directory", good.substr(0, 20)},
        {"cut data", good.substr(0, good.size() - 1)},
        {"directory past the end", PackageBytes::Header(0, 1000)},
        {"more entries than the directory holds", PackageBytes::Header(2, 29) + good.substr(16)},
        {"name size 0", header + std::string(30, '\0')},
        {"name past the directory",
         [&] {
             std::string bytes = good;
             // Byte 16 is the first after the header, the low byte of the name size. It goes from
             // 9 ("name.txt" and its zero) to 127, while the directory has 29 bytes.
             bytes[16] = '\x7F';
             return bytes;
         }()},
        {"size of 4 GiB - 1", PackageBytes::Header(1, 25) + PackageBytes::Entry("a.txt", 0xFFFFFFFFu, 0) + "data"},
        {"offset past the end", PackageBytes::Header(1, 25) + PackageBytes::Entry("a.txt", 2, 0xFFFFFFF0u) + "da"},
    };
    const TempFolder folder;
    for (const Case& c : cases)
    {
        const std::string path = folder.Write("bad.pak", c.bytes);
        Package package(path);
        try
        {
            package.Open();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": opened";
        }
        catch (const FormattedException& e)
        {
            EXPECT_NE(std::string(e.what()).find("Damaged package '" + path + "'"), std::string::npos) << e.what();
        }
        // A failed Open must not leave the package half open.
        EXPECT_FALSE(package.IsOpen()) << c.what;
    }
    Package missing(folder / "none.pak");
    EXPECT_THROW(missing.Open(), FormattedException);
}

TEST(PackageTest, WriterStoresTheFormatInNameOrder)
{
    const TempFolder source;
    source.Write("data/b.txt", "hello");
    // Stored as "sub/a.bin": the writer puts names in lower case, and the order expected below is
    // that of the stored names.
    source.Write("data/Sub/A.BIN", "\x01\x02\x03\x04\x05"s);
    source.Write("data/empty", "");
    const TempFolder out;
    Package writer(out / "out.pak");
    writer.Create(source / "data/");

    std::ifstream in(out / "out.pak", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written,
              PackageBytes::Build({{"b.txt", "hello"}, {"empty", ""}, {"sub/a.bin", "\x01\x02\x03\x04\x05"s}}));

    // A second Create for the same output throws, and must do so before touching the file already
    // there.
    EXPECT_THROW(writer.Create(source / "data"), FormattedException);
    std::ifstream again(out / "out.pak", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), written);
}

TEST(PackageTest, GameDataServedFromOnlyAPackageIsTheSame)
{
    std::map<std::string, std::string> names;
    // The last argument cuts off the folder and its slash. The map's key is the name to ask for,
    // its value the path on disk below the data folder.
    ListFilesRecursive(GAME_DATA_DIR, names, std::string(GAME_DATA_DIR).size() + 1);
    ASSERT_FALSE(names.empty());
    const TempFolder folder;
    // The temporary Package is destroyed at the end of this statement, before the file is moved.
    Package(folder / "data.pak").Create(GAME_DATA_DIR);
    std::filesystem::create_directories(folder / "data/packs");
    std::filesystem::rename(folder / "data.pak", folder / "data/packs/data.pak");

    // The folder holds nothing but packs/data.pak, so whatever the server finds must come out of
    // the package.
    const FileServer server(nullptr, (folder / "data").c_str());
    Package package(folder / "data/packs/data.pak");
    package.Open();
    for (const auto& [name, onDisk] : names)
    {
        std::string packedText, looseText;
        ASSERT_TRUE(server.ReadFile(name, packedText)) << name;
        ASSERT_TRUE(ReadFileToString(std::string(GAME_DATA_DIR) + "/" + onDisk, looseText));
        EXPECT_EQ(packedText, looseText) << name;
        // Compared as bytes too, since a package's string read ends at the first zero byte.
        std::vector<char> packed, loose;
        ASSERT_TRUE(package.ReadFileToBuffer(name, packed));
        ASSERT_TRUE(ReadWholeFile(std::string(GAME_DATA_DIR) + "/" + onDisk, loose));
        EXPECT_EQ(packed, loose) << name;
    }
}
