/*
 * Writes time-stamped lines to a file or to standard error. Log finds the current LogFile through
 * g_log, and LogFile::Write builds the whole line in a stack buffer before handing it to
 * WriteBlock. A LogHolder owns its LogFile and remembers the holder before it, so holders form a
 * stack and must be destroyed in the reverse order of their making. Failures to open or write are
 * told on standard error and the program goes on.
 */
#include "framework/Log.h"

#include "base/FormattedException.h"
#include "framework/FileUtil.h"

#include <algorithm>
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
// A source name longer than this is cut, so that a line always fits its buffer.
const int MAX_SOURCE_NAME = 200;

// Only orders the lines within one second; the seconds come from the wall clock.
unsigned MillisecondClock()
{
    using namespace std::chrono;
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string TempFolder()
{
    const char* tmp = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. One trailing slash is dropped below, because DefaultPath
    // adds its own, but a bare "/" is kept.
    std::string folder = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

void Log(const char* file, int line, const char* format, ...)
{
    // A holder without an open log is still installed, with a null file, so both pointers need the
    // test.
    if (g_log == nullptr || g_log->GetLogFile() == nullptr)
        return;
    va_list args;
    va_start(args, format);
    g_log->GetLogFile()->Write(file, line, format, args);
    va_end(args);
}

LogFile::LogFile(const std::string& path) : m_path(path)
{
    // Open can fail after it has got a descriptor, for instance when the path is a directory or a
    // device. Closing it here makes IsOpen tell the truth.
    if (!Open() && m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

// Open is not called, so the given descriptor is neither emptied nor given new permissions, and
// the destructor leaves it open.
LogFile::LogFile(int fd, const std::string& name) : m_path(name), m_fd(fd), m_ownsFd(false) {}

// Truncating a file that another name shares would empty that one too, so such a name gets
// a file of its own; the non-blocking open keeps a planted pipe from stopping the start.
bool LogFile::Open()
{
    auto fail = [this](const std::string& why) {
        m_openError = why;
        return false;
    };
    // There is no O_TRUNC here: the file is emptied only after the checks below have passed, so a
    // refused file keeps its contents.
    m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return fail(errno == ELOOP ? "it is a symbolic link" : strerror(errno));
    struct stat info
    {
    };
    // Asks about the open descriptor rather than the path, so the checks hold for the very file
    // that will be written even if the name changes meanwhile.
    if (fstat(m_fd, &info) != 0)
        return fail(strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail("it is not a plain file");
    if (info.st_nlink > 1)
    {
        close(m_fd);
        m_fd = -1;
        if (unlink(m_path.c_str()) != 0)
            return fail(std::string("it is a hard link that cannot be removed: ") + strerror(errno));
        // O_EXCL makes the open fail if something has taken the name again since the unlink.
        m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return fail(strerror(errno));
    }
    // A log left by an older run keeps its old permissions otherwise.
    if (ftruncate(m_fd, 0) != 0 || fchmod(m_fd, 0600) != 0 ||
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return fail(strerror(errno));
    return true;
}

LogFile::~LogFile()
{
    if (m_fd >= 0 && m_ownsFd)
        close(m_fd);
}

bool LogFile::IsOpen() const
{
    return m_fd >= 0;
}

void LogFile::Write(const char* file, int line, const char* format, va_list args)
{
    if (m_fd < 0)
        return;
    // The calls below may change errno. It is restored before the message is formatted, for a
    // format that prints it, and again at the end, so logging does not disturb a caller that reads
    // errno afterwards.
    const int savedErrno = errno;
    const std::string_view name = SourceName(file);
    // Holds the cut name, 64 characters for the line number and time stamp, the message, the
    // newline and a terminator. Raising any of these lengths means raising the size with it.
    char buffer[MAX_SOURCE_NAME + 64 + MAX_MESSAGE + 2];
    // A string_view need not end in a null, so the length is passed as the precision of "%s",
    // which must be an int.
    const int nameLength = static_cast<int>(std::min<size_t>(name.size(), MAX_SOURCE_NAME));
    int length = snprintf(buffer, sizeof(buffer), "%20.*s:%d\t", nameLength, name.data(), line);

    const unsigned ms = MillisecondClock() % 1000;
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    length += snprintf(buffer + length, sizeof(buffer) - length, "%02d/%02d %02d:%02d:%02d:%03u ", local.tm_mday,
                       local.tm_mon + 1, local.tm_hour, local.tm_min, local.tm_sec, ms);

    errno = savedErrno;
    // vsnprintf returns the length the full message would need, or a negative value on failure.
    // The clamp turns 5000 into 1022 and -1 into 0, and the newline then overwrites the
    // terminator.
    const int message = format == nullptr ? 0 : vsnprintf(buffer + length, MAX_MESSAGE + 1, format, args);
    length += std::clamp(message, 0, MAX_MESSAGE);
    buffer[length++] = '\n';
    if (!WriteBlock(m_fd, buffer, static_cast<size_t>(length)))
        ReportWriteFailure(errno);
    errno = savedErrno;
}

void LogFile::ReportWriteFailure(int code)
{
    // Reports go straight to stderr, since going through Log would lead back to the same failing
    // write.
    if (m_writeFailureTold)
        return;
    m_writeFailureTold = true;
    fprintf(stderr, "Couldn't write the log file '%s': %s; the log of this run is incomplete\n", m_path.c_str(),
            strerror(code));
}

std::string LogFile::DefaultPath()
{
    const std::string folder = TempFolder();
    struct stat info
    {
    };
    // Only the last folder of the path is made, not its parents. EEXIST is accepted because
    // another process may make the folder between the two calls.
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
    // DefaultPath throws when there is no usable folder; an exception leaving the constructor of a
    // global object would end the program before main.
    try
    {
        Install(new LogFile(LogFile::DefaultPath()));
    }
    catch (const std::exception& e)
    {
        fprintf(stderr, "%s; running without a log\n", e.what());
        Install(nullptr);
    }
}

LogHolder::LogHolder(const std::string& path)
{
    Install(new LogFile(path));
}

LogHolder::LogHolder(ToStandardError)
{
    Install(new LogFile(STDERR_FILENO, "standard error"));
}

// Takes ownership of file and deletes it if it is not open. The holder joins the chain even with a
// null file, so the destructor can unwind it the same way; until then logging is silent and does
// not fall back to the previous holder.
void LogHolder::Install(LogFile* file)
{
    if (file != nullptr && !file->IsOpen())
    {
        fprintf(stderr, "Couldn't open the log file '%s': %s; running without a log\n", file->GetPath().c_str(),
                file->GetOpenError().c_str());
        delete file;
        file = nullptr;
    }
    m_logFile = file;
    m_previous = g_log;
    g_log = this;
}

LogHolder::~LogHolder()
{
    // Unhooked before the file is deleted, so g_log does not lead to a destroyed LogFile.
    g_log = m_previous;
    delete m_logFile;
}

LogFile* LogHolder::GetLogFile() const
{
    return m_logFile;
}
