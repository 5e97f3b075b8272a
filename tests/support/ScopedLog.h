// Test helper: the log of this process written to a folder of the test's own while it lives.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "framework/Log.h"
#include "tests/support/Files.h"

class ScopedLog
{
public:
    explicit ScopedLog(const std::string& folder) : m_oldLog(g_log)
    {
        const char* tmp = std::getenv("TMPDIR");
        m_oldTmp = tmp ? tmp : "";
        setenv("TMPDIR", folder.c_str(), 1);
        m_holder.emplace();
        m_path = LogFile::DefaultPath();
    }
    ~ScopedLog()
    {
        m_holder.reset();
        g_log = m_oldLog;
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
    }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

    std::string Text() const { return ReadFileBytes(m_path); }

private:
    LogHolder* m_oldLog;
    std::string m_oldTmp;
    std::optional<LogHolder> m_holder;
    std::string m_path;
};
