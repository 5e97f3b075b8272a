#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// Writes one time-stamped line to the log; does nothing when no log is open.
void Log(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Logs with the caller's own source name and line.
#define LOG(...) Log(__FILE__, __LINE__, __VA_ARGS__)

// One open log: "<source>:<line>\t<dd/mm hh:mm:ss:ms> <message>" a line, each line on its way at once.
class LogFile
{
public:
    // Opens the file afresh, never writing through a link: a symbolic link (or anything but
    // a plain file) is refused, and a name that shares its file with another is replaced by a
    // file of its own, so the other name keeps its bytes. Check IsOpen.
    explicit LogFile(const std::string& path);
    // Writes to a descriptor it does not own (standard error), named as given in its reports.
    LogFile(int fd, const std::string& name);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // True when the file could be opened.
    bool IsOpen() const;
    // Where it writes, as its reports name it.
    const std::string& GetPath() const { return m_path; }
    // Why it could not be opened.
    const std::string& GetOpenError() const { return m_openError; }
    // Writes one line; a message longer than MAX_MESSAGE characters is cut. The first line
    // that cannot be written (a full disk) is told on standard error.
    void Write(const char* file, int line, const char* format, va_list args) __attribute__((format(printf, 4, 0)));

    // "deredizidivo.log" in the temporary folder ($TMPDIR or /tmp), which is made when missing.
    static std::string DefaultPath();

    static constexpr int MAX_MESSAGE = 1022;

private:
    bool Open();
    void ReportWriteFailure(int code);

    std::string m_path;
    std::string m_openError;
    int m_fd = -1;
    bool m_ownsFd = true;
    bool m_writeFailureTold = false; // told once a run
};

// Makes a log the process's own for its life (g_log), and puts the one before it back
// afterwards. The game makes its log before the program entry runs; tools log on standard
// error and tests, when they read a log, in a folder of their own. A log that cannot be
// opened is reported on standard error and the program runs without one.
class LogHolder
{
public:
    // The game's log at LogFile::DefaultPath.
    LogHolder();
    // A log at path.
    explicit LogHolder(const std::string& path);
    // Lines go to standard error.
    struct ToStandardError
    {
    };
    explicit LogHolder(ToStandardError);
    ~LogHolder();
    LogHolder(const LogHolder&) = delete;
    LogHolder& operator=(const LogHolder&) = delete;

    // The open log, or null.
    LogFile* GetLogFile() const;

private:
    void Install(LogFile* file);

    LogFile* m_logFile = nullptr;
    LogHolder* m_previous = nullptr;
};

// The process's log holder; null while none is made.
extern LogHolder* g_log;
