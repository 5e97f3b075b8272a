// Test helper: a log of the test's own, a file in the test's folder, that takes the lines of
// the code under test while the object lives (test programs keep no log otherwise, and never
// touch the game's).
#pragma once

#include <string>

#include "framework/Log.h"
#include "tests/support/Files.h"

class TestLog
{
public:
    explicit TestLog(const std::string& path) : m_path(path), m_holder(path) {}

    // Everything logged so far.
    std::string Text() const { return ReadFileBytes(m_path); }
    bool Holds(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    std::string m_path;
    LogHolder m_holder;
};
