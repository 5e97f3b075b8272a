/*
 * Checks how names are looked up in a data folder that mixes loose files with packages, and how
 * the texture, text and font loaders use that lookup. The fixture fills a temporary folder before
 * a test builds its server, because the listing is made in the constructor. Plain lookups run with
 * a null engine, while textures and fonts need a started HeadlessEngine. The static load hooks
 * take no server and work through g_fileServer, so that global has to be set first. The last test
 * covers the search for the data folder itself.
 */
#include "framework/FileServer.h"

#include "PackageBytes.h"
#include "base/FormattedException.h"
#include "framework/FileUtil.h"
#include "platform/hgefont.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
// A data folder with loose files and packages that hold some of the same names.
class FileServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.Write("data/both.txt", "loose");
        m_folder.Write("data/Fonts/Font.FNT", "capital letters on disk");
        m_folder.Write("data/empty.txt", "");
        // There is no n3.png, so a search from 1 has to stop after n2.png and leave n4.png out.
        m_folder.Write("data/n1.png", "1");
        m_folder.Write("data/n2.png", "2");
        m_folder.Write("data/n4.png", "4");
        Pack("data/a.pak", {{"both.txt", "from a"}, {"ab.txt", "from a"}});
        Pack("data/b.pak", {{"ab.txt", "from b"}, {"m.txt", "from b"}, {"img/x.png", "x"}});
        // Both packages hold mm.txt, and m.pak is expected to win. That fixes the order as one of
        // plain text, where '.' sorts before '/'; comparing folder by folder would put "m" before
        // "m.pak" and let the inner package win.
        Pack("data/m.pak", {{"mm.txt", "from m"}});
        Pack("data/m/inner.pak", {{"mm.txt", "from m/inner"}});
        Pack("data/Packs/Upper.PAK", {{"upper.txt", "upper"}, {"empty.bin", ""}});
    }

    void Pack(const std::string& name, const std::vector<PackageBytes::File>& files)
    {
        m_folder.Write(name, PackageBytes::Build(files));
    }
    std::string Read(const FileServer& server, const std::string& name)
    {
        // The text starts filled so that a failed read must also clear it: the cases expect
        // "FAIL:", not "FAIL:unchanged". An empty file that reads well gives "" and stays distinct
        // from a failure.
        std::string text = "unchanged";
        return server.ReadFile(name, text) ? text : "FAIL:" + text;
    }

    TempFolder m_folder;
};

// The bytes of a picture file, written loose to the engine's data folder first.
std::string PictureBytes(HeadlessEngine& engine, const std::string& name, int width, int height, uint32_t color)
{
    // The loose file stays in the data folder, so a later server lists it too. Choose a name that
    // cannot stand in for the packed copy under test.
    engine.WritePicture(name, width, height, color);
    std::ifstream in(engine.DataDir() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(FileServerTest, LooseFilesFirstThenPackagesInPathOrder)
{
    const FileServer server(nullptr, (m_folder / "data").c_str());
    struct Case
    {
        const char* name;
        const char* text;
    };
    // ReadFile expects names in lower case: "fonts/font.fnt" finds Font.FNT on disk, while the
    // spelling used on disk fails.
    const Case cases[] = {
        {"both.txt", "loose"},
        {"ab.txt", "from a"},
        {"m.txt", "from b"},
        {"mm.txt", "from m"},
        {"img/x.png", "x"},
        {"upper.txt", "upper"},
        {"fonts/font.fnt", "capital letters on disk"},
        {"Fonts/Font.FNT", "FAIL:"},
        {"BOTH.TXT", "FAIL:"},
        {"none.txt", "FAIL:"},
        {"empty.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(server, c.name), c.text) << c.name;
    EXPECT_TRUE(server.FileExists("a.pak"));
    EXPECT_TRUE(server.FileExists("img/x.png"));
    // A package adds its files under their own names; its file name does not become a folder in
    // front of them.
    EXPECT_FALSE(server.FileExists("b/img/x.png"));
    // MakePath, unlike ReadFile, takes mixed case. A listed file gives its spelling on disk, and
    // an unknown name gives a lower-case path in the data folder.
    EXPECT_EQ(server.MakePath("Fonts/FONT.fnt"), m_folder / "data/Fonts/Font.FNT");
    EXPECT_EQ(server.MakePath("Music/New.ogg"), m_folder / "data/music/new.ogg");
}

TEST_F(FileServerTest, NumberedFilesStopAtTheFirstGap)
{
    const FileServer server(nullptr, (m_folder / "data").c_str());
    struct Case
    {
        const char* pattern;
        int first;
        std::vector<std::string> names;
    };
    // A pattern needs one %d and no other conversion. Without a number, "n1.png" would name the
    // same existing file at each step and never reach a gap, so it has to find nothing.
    const Case cases[] = {
        {"n%d.png", 1, {"n1.png", "n2.png"}},
        {"n%d.png", 3, {}},
        {"n%d.png", 4, {"n4.png"}},
        {"%s%n%d.png", 1, {}},
        {"n1.png", 1, {}},
    };
    for (const Case& c : cases)
    {
        // Found names must be added behind those already in the list. If the list were cleared,
        // erasing the first entry would lose n1.png and the comparison would fail.
        std::vector<std::string> names = {"kept"};
        server.FindNumberedFiles(names, c.pattern, c.first);
        names.erase(names.begin());
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TEST_F(FileServerTest, TextHookGivesACopyOrNull)
{
    // A pointer that is not null and is never read through, so the null below can only have been
    // written by the hook.
    char* text = reinterpret_cast<char*>(1);
    FileServer::TextLoadHook("both.txt", &text);
    EXPECT_EQ(text, nullptr);

    FileServer server(nullptr, (m_folder / "data").c_str());
    TestGlobals globals;
    // Declared after the server, so it is destroyed before the server is.
    globals.Use(g_fileServer, server);
    FileServer::TextLoadHook("ab.txt", &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "from a");
    // The caller owns the copy, which has to be released with delete[].
    delete[] text;
    // The hook gives null for an empty file as well, though ReadFile succeeds on it. The pointer
    // still holds the released address here, so the hook must overwrite it.
    for (const char* name : {"empty.txt", "none.txt"})
    {
        FileServer::TextLoadHook(name, &text);
        EXPECT_EQ(text, nullptr) << name;
    }
}

TEST_F(FileServerTest, MissingFolderHasNothingAndDamagedPackageStopsTheStart)
{
    const FileServer empty(nullptr, (m_folder / "nowhere").c_str());
    EXPECT_FALSE(empty.FileExists("both.txt"));
    EXPECT_EQ(Read(empty, "both.txt"), "FAIL:");

    m_folder.Write("data/broken.pak", "GML");
    // Packages are opened in the constructor, so a damaged one stops the start instead of showing
    // up at a later read. A missing folder, as above, is accepted.
    EXPECT_THROW(FileServer(nullptr, (m_folder / "data").c_str()), FormattedException);
}

TEST(FileServerEngineTest, TexturesFromLooseFilesAndPackedBytes)
{
    HeadlessEngine engine;
    ASSERT_TRUE(engine.IsStarted());
    const std::string png = PictureBytes(engine, "pics/loose.png", 4, 2, 0xFF00FF00);
    engine.WriteText("gfx.pak", PackageBytes::Build({{"packed.png", png}, {"empty.png", ""}, {"bad.png", "garbage"}}));
    engine.StartFileServer();
    const std::string bad = ThrownMessage([] { FileServer::TextureLoadHook("bad.png", false); });
    // The picture is decoded from bytes, hence '<memory>'; the packed name is added so that the
    // message still tells which file is bad.
    EXPECT_NE(bad.find("Can't create texture: '<memory>' (the packed file 'bad.png')"), std::string::npos) << bad;

    struct Case
    {
        const char* name;
        int width;
    };
    // Width 0 stands for no texture. An empty packed file and a missing one give 0 without an
    // exception, unlike the garbage above.
    const Case cases[] = {{"pics/loose.png", 4}, {"packed.png", 4}, {"empty.png", 0}, {"none.png", 0}};
    for (const Case& c : cases)
    {
        const HTEXTURE texture = FileServer::TextureLoadHook(c.name, false);
        EXPECT_EQ(texture != 0, c.width != 0) << c.name;
        if (texture != 0)
        {
            EXPECT_EQ(engine.Hge()->Texture_GetWidth(texture), c.width) << c.name;
        }
    }
}

TEST(FileServerEngineTest, FontsReadTheirDescriptionAndPictureFromPackages)
{
    HeadlessEngine engine;
    ASSERT_TRUE(engine.IsStarted());
    // Written under "scratch", so that "fonts/glyphs.png" exists only in the package.
    const std::string png = PictureBytes(engine, "scratch/glyphs.png", 8, 6, 0xFFFFFFFF);
    // The bitmap is named relative to the description's folder, so "glyphs.png" means
    // "fonts/glyphs.png".
    const std::string description = "[HGEFONT]\nBitmap = glyphs.png\nChar=\"A\",0,0,4,6,0,0\n";
    engine.WriteText("fonts.pak", PackageBytes::Build({{"fonts/packed.fnt", description}, {"fonts/glyphs.png", png}}));
    engine.StartFileServer();

    const std::unique_ptr<hgeFont> packed = g_fileServer->LoadFont("fonts/packed.fnt");
    ASSERT_TRUE(packed->IsLoaded());
    // The glyph is 4 wide with no space before or after it, so two of them take 2 * 4 = 8.
    EXPECT_EQ(packed->GetStringWidth("AA", false), 8.0f);
    // A missing description still gives a font object, so callers test IsLoaded and not the
    // pointer.
    EXPECT_FALSE(g_fileServer->LoadFont("fonts/missing.fnt")->IsLoaded());
}

TEST(FileServerListingTest, CaseTwinsAndLinkedFolders)
{
    const TempFolder folder;
    folder.Write("data/Dup.txt", "capital");
    // Both names become "dup.txt" in lower case, and the first in order is kept: 'D' sorts before
    // 'd'. This needs a file system that tells case apart.
    folder.Write("data/dup.txt", "small");
    folder.Write("data/real/file.txt", "real");
    // The link leads back to the folder that holds it, so a listing that followed links would go
    // round in circles.
    std::filesystem::create_directory_symlink(folder / "data", folder / "data/loop");
    const FileServer server(nullptr, (folder / "data").c_str());
    std::string text;
    ASSERT_TRUE(server.ReadFile("dup.txt", text));
    EXPECT_EQ(text, "capital");
    EXPECT_TRUE(server.FileExists("real/file.txt"));
    EXPECT_FALSE(server.FileExists("loop/real/file.txt"));
}

TEST(DataFolderTest, BesideTheProgramThenInstalledThenTheWorkingFolder)
{
    const TempFolder root("data-folder");
    // Results are compared as text, so links in the temporary path are resolved first.
    const std::filesystem::path top = std::filesystem::canonical(root.Path());
    const std::filesystem::path bin = top / "bin", beside = top / "bin/data", installed = top / "share/game/data";
    const std::string fromBin = "../share/game/data";
    std::filesystem::create_directories(bin);
    // The folders are created one at a time, from the last choice to the first, so each result
    // shows which place takes precedence. With none present, or no program folder known, the
    // answer is the relative "data".
    EXPECT_EQ(FindDataFolder(bin, fromBin), "data");
    EXPECT_EQ(FindDataFolder({}, fromBin), "data");
    std::filesystem::create_directories(installed);
    EXPECT_EQ(FindDataFolder(bin, fromBin), installed.string());
    std::filesystem::create_directories(beside);
    EXPECT_EQ(FindDataFolder(bin, fromBin), beside.string());
    // A file of that name is no data folder.
    root.Write("other/data", "");
    EXPECT_EQ(FindDataFolder(top / "other", "missing"), "data");

    // Holds only when the test program runs from the "tests" folder of the build.
    EXPECT_EQ(ProgramFolder(), std::filesystem::canonical(GAME_BUILD_DIR "/tests"));
}
