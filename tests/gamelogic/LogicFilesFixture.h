// Test helper for the game-logic files: a temporary folder with its own "data" (the game's
// real config.cfg and levels.cfg unless a test writes its own) behind a file server, and
// XDG_DATA_HOME pointed inside it, so no test ever touches the real profile folder.
#pragma once

#include "framework/FileServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

class LogicFilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/logicfiles-test-XXXXXX";
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(DataDir());
        const char* oldXdg = std::getenv("XDG_DATA_HOME");
        if (oldXdg)
            m_oldXdg = oldXdg;
        setenv("XDG_DATA_HOME", (m_root + "/xdg").c_str(), 1);
        for (const char* name : {"config.cfg", "levels.cfg", "sysconfig.cfg"})
            WriteFile(DataDir() + "/" + name, ReadFile(std::string(GAME_SOURCE_DIR) + "/data/" + name));
    }

    void TearDown() override
    {
        StopFileServer();
        if (m_oldXdg)
            setenv("XDG_DATA_HOME", m_oldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(m_root);
    }

    std::string DataDir() const { return m_root + "/data"; }
    // The profile folder that CreateProfileDir makes under the test's XDG_DATA_HOME.
    std::string ProfileDir() const { return m_root + "/xdg/DerediziDivo/"; }
    std::string Root() const { return m_root; }

    // Lists the data folder afresh; call after writing the data files a test needs.
    void StartFileServer(HGE* hge = nullptr)
    {
        StopFileServer();
        m_fileServer = std::make_unique<FileServer>(hge, DataDir().c_str());
        g_fileServer = m_fileServer.get();
    }

    void StopFileServer()
    {
        g_fileServer = nullptr;
        m_fileServer.reset();
    }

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

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

private:
    std::string m_root;
    std::optional<std::string> m_oldXdg;
    std::unique_ptr<FileServer> m_fileServer;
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

// Runs the statement and returns the message it threw, or "" when it threw nothing.
template <typename Fn> std::string ThrownMessage(Fn fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}
