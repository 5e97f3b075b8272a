// Test helper for the game-logic files: a temporary folder with its own "data" (the game's
// real config.cfg and levels.cfg unless a test writes its own) behind a file server, and
// XDG_DATA_HOME pointed inside it, so no test ever touches the real profile folder.
#pragma once

#include "framework/FileServer.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

class LogicFilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(DataDir());
        for (const char* name : {"config.cfg", "levels.cfg", "sysconfig.cfg"})
            WriteFile(DataDir() + "/" + name, ReadFile(std::string(GAME_SOURCE_DIR) + "/data/" + name));
    }

    void TearDown() override { StopFileServer(); }

    std::string DataDir() const { return m_root / "data"; }
    // The profile folder that CreateProfileDir makes under the test's XDG_DATA_HOME.
    std::string ProfileDir() const { return m_root / "xdg/DerediziDivo/"; }
    std::string Root() const { return m_root.Path(); }

    // Lists the data folder afresh; call after writing the data files a test needs.
    void StartFileServer(HGE* hge = nullptr)
    {
        StopFileServer();
        m_fileServer.Make(g_fileServer, hge, DataDir().c_str());
    }

    void StopFileServer() { m_fileServer.Restore(); }

    // The data file with key's line replaced by "key = value", or removed for no value.
    void EditDataKey(const std::string& file, const std::string& key, const std::optional<std::string>& value,
                     const std::string& section = "")
    {
        const std::string path = DataDir() + "/" + file;
        std::istringstream in(ReadFile(path));
        std::string out, line, current;
        bool done = false;
        while (std::getline(in, line))
        {
            if (!line.empty() && line[0] == '[')
                current = line.substr(1, line.find(']') - 1);
            const bool match = !done && current == section && line.rfind(key + " =", 0) == 0;
            if (match)
            {
                done = true;
                if (value)
                    out += key + " = " + *value + "\n";
                continue;
            }
            out += line + "\n";
        }
        ASSERT_TRUE(done) << key << " not found in " << file;
        WriteFile(path, out);
    }

    static std::string ReadFile(const std::string& path) { return ReadFileBytes(path); }
    static void WriteFile(const std::string& path, const std::string& text) { WriteFileBytes(path, text); }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

private:
    TempFolder m_root{"logicfiles-test"};
    ScopedDataHome m_dataHome{m_root / "xdg"};
    TestGlobals m_fileServer; // g_fileServer while it runs
};

// One key of a data file set to a bad value, and what the error must say.
struct BadKeyCase
{
    const char* key;
    std::optional<std::string> value; // none: the key is removed
    const char* message;
};

inline void PrintTo(const BadKeyCase& c, std::ostream* os)
{
    *os << c.key << " = " << c.value.value_or("(none)");
}
