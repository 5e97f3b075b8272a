#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// Writes one time-stamped line to the log; does nothing when no log is open.
void Log(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Logs with the caller's own source name and line.
#define LOG(...) Log(__FILE__, __LINE__, __VA_ARGS__)

// One open log file: "<source>:<line>\t<dd/mm hh:mm:ss:ms> <message>" a line, flushed at once.
class LogFile
{
public:
    // Opens (and empties) the file; a planted symbolic link is refused. Check IsOpen.
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // True when the file could be opened.
    bool IsOpen() const;
    // Writes one line; a message longer than MAX_MESSAGE characters is cut.
    void Write(const char* file, int line, const char* format, va_list args) __attribute__((format(printf, 4, 0)));

    // "deredizidivo.log" in the temporary folder ($TMPDIR or /tmp), which is made when missing.
    static std::string DefaultPath();

    static constexpr int MAX_MESSAGE = 1022;

private:
    FILE* m_file = nullptr;
};

// Owns the game's log for the life of the process: opened before the program
// entry runs, closed after it returns. A log that cannot be opened is reported
// on standard error and the game runs without one.
class LogHolder
{
public:
    LogHolder();
    ~LogHolder();
    LogHolder(const LogHolder&) = delete;
    LogHolder& operator=(const LogHolder&) = delete;

    // The open log, or null.
    LogFile* GetLogFile() const;

private:
    LogFile* m_logFile = nullptr;
};

// The process's log holder; null before it is built and after it is gone.
extern LogHolder* g_log;
