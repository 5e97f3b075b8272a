// Test and benchmark helper: a fresh folder of the test's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"

// A fresh folder in $TMPDIR (by default /tmp) whose name starts with the prefix, removed
// with everything in it when the object goes.
class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "test")
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file (making its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = *this / name;
        WriteFileBytes(path, bytes);
        return path;
    }

private:
    std::string m_path;
};

// XDG_DATA_HOME, where the game keeps the profile, points into the folder for the object's
// life and is put back afterwards, so no test touches the real profile.
class ScopedDataHome
{
public:
    explicit ScopedDataHome(const std::string& folder)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
        {
            m_hadOld = true;
            m_old = old;
        }
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome()
    {
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};
