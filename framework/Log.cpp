/*
 * Writes the game's log, one flushed line per call, into a file emptied at each start. A static
 * LogHolder opens it through LogFile and publishes itself in g_log, which Log checks on each call.
 * Since g_log starts out null and returns to null in the destructor, calls from other static
 * constructors or destructors outside that span are dropped silently. If the file cannot be
 * opened, the holder stays in place with a null LogFile and the program carries on.
 */
#include "framework/Log.h"

#include "base/FormattedException.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

LogHolder* g_log = nullptr;

namespace
{
const char* const LOG_FILE_NAME = "deredizidivo.log";

// Only orders the lines within one second; the seconds come from the wall clock.
unsigned MillisecondClock()
{
    using namespace std::chrono;
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string TempFolder()
{
    const char* tmp = getenv("TMPDIR");
    std::string folder = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
    // One trailing slash goes, since DefaultPath adds its own: "/var/tmp/" becomes "/var/tmp". A
    // bare "/" is kept.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Made before the program entry runs, gone after it returns.
LogHolder s_logHolder;
} // namespace

void Log(const char* file, int line, const char* format, ...)
{
    if (g_log == nullptr || g_log->GetLogFile() == nullptr)
        return;
    va_list args;
    va_start(args, format);
    g_log->GetLogFile()->Write(file, line, format, args);
    va_end(args);
}

LogFile::LogFile(const std::string& path)
{
    // O_TRUNC empties the log of the previous run, and O_NOFOLLOW makes the open fail if the last
    // path component is a symbolic link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A log left by an older run keeps its old permissions otherwise.
    fchmod(fd, 0600);
    // From here the stream owns the descriptor and fclose closes both; if fdopen fails, the
    // descriptor is still ours to close.
    m_file = fdopen(fd, "w");
    if (m_file == nullptr)
        close(fd);
}

LogFile::~LogFile()
{
    if (m_file != nullptr)
        fclose(m_file);
}

bool LogFile::IsOpen() const
{
    return m_file != nullptr;
}

void LogFile::Write(const char* file, int line, const char* format, va_list args)
{
    if (m_file == nullptr)
        return;
    // The calls below may change errno, so it is put back before the message is formatted; a "%m"
    // in the format then shows the caller's error.
    const int savedErrno = errno;
    const std::string_view name = SourceName(file);
    fprintf(m_file, "%20.*s:%d\t", static_cast<int>(name.size()), name.data(), line);

    const unsigned ms = MillisecondClock() % 1000;
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char buffer[MAX_MESSAGE + 2];
    snprintf(buffer, sizeof(buffer), "%02d/%02d %02d:%02d:%02d:%03u ", local.tm_mday, local.tm_mon + 1, local.tm_hour,
             local.tm_min, local.tm_sec, ms);
    fputs(buffer, m_file);

    errno = savedErrno;
    // The size counts the terminating zero, so at most 1022 characters are kept. A longer message
    // is cut rather than refused; a null format or an encoding error leaves an empty message after
    // the time stamp.
    if (format == nullptr || vsnprintf(buffer, MAX_MESSAGE + 1, format, args) < 0)
        buffer[0] = '\0';
    fputs(buffer, m_file);
    fputs("\n", m_file);
    fflush(m_file);
}

std::string LogFile::DefaultPath()
{
    const std::string folder = TempFolder();
    struct stat info
    {
    };
    // A missing folder is made one level deep only. EEXIST counts as success, as another process
    // may create it between the two calls.
    if (stat(folder.c_str(), &info) == 0)
    {
        if (!S_ISDIR(info.st_mode))
            throw std::runtime_error("Log(): temp path is not a directory");
    }
    else if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Log(): couldn't create temp directory");
    return folder + "/" + LOG_FILE_NAME;
}

LogHolder::LogHolder()
{
    try
    {
        const std::string path = LogFile::DefaultPath();
        m_logFile = new LogFile(path);
        if (!m_logFile->IsOpen())
        {
            fprintf(stderr, "Couldn't open the log file '%s': %s; running without a log\n", path.c_str(),
                    strerror(errno));
            delete m_logFile;
            m_logFile = nullptr;
        }
    }
    catch (const std::exception& e)
    {
        fprintf(stderr, "%s; running without a log\n", e.what());
    }
    g_log = this;
}

LogHolder::~LogHolder()
{
    g_log = nullptr;
    delete m_logFile;
}

LogFile* LogHolder::GetLogFile() const
{
    return m_logFile;
}
