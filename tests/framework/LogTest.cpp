/*
 * Checks what the log writes, which files it agrees to open and how the process-wide log is
 * chosen. Each test works on one path in its own temporary folder, usually lets the log go out of
 * scope, and then reads the file back. The disk-full case runs in a forked child, because it
 * changes limits and standard error for a whole process. The tests that touch the global log or
 * the environment compare or put back the earlier value.
 */
#include "framework/Log.h"

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class LogTest : public ::testing::Test
{
protected:
    // Turns a variadic call into the va_list that LogFile::Write takes. The attribute lets the
    // compiler check the arguments against the format; it counts from 1 with no hidden object, as
    // the function is static.
    static void Write(LogFile& log, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)))
    {
        va_list args;
        va_start(args, format);
        log.Write(file, line, format, args);
        va_end(args);
    }
    std::string Read() const { return ReadFileBytes(m_path); }

    // Members are initialised in the order declared, so the folder has to come before the two
    // paths built from it.
    const TempFolder m_temp;
    const std::string m_folder = m_temp.Path();
    const std::string m_path = m_temp / "test.log";
};
} // namespace

TEST_F(LogTest, LinesHaveSourceStampAndMessageInCallOrder)
{
    {
        LogFile log(m_path);
        ASSERT_TRUE(log.IsOpen());
        Write(log, "/src/framework/GameGui.cpp", 144, "Setting screen size to %dx%d", 1024, 768);
        Write(log, "a_source_name_of_more_than_twenty.cpp", 7, "second");
    }
    const std::string text = Read();
    // The source name loses its folders and extension and is padded on the left to 20 characters:
    // 13 spaces and the 7 of "GameGui". A longer name is kept whole, as the second pattern shows.
    const std::regex line1(
        R"(^             GameGui:144\t\d\d/\d\d \d\d:\d\d:\d\d:\d\d\d Setting screen size to 1024x768\n)");
    const std::regex line2(R"(\na_source_name_of_more_than_twenty:7\t\d\d/\d\d \d\d:\d\d:\d\d:\d\d\d second\n$)");
    EXPECT_TRUE(std::regex_search(text, line1)) << text;
    EXPECT_TRUE(std::regex_search(text, line2)) << text;
}

TEST_F(LogTest, LongMessageIsCutAndFileIsTruncatedOnOpen)
{
    {
        LogFile log(m_path);
        Write(log, "x.cpp", 1, "%s", std::string(5000, 'a').c_str());
    }
    {
        LogFile log(m_path);
        Write(log, "x.cpp", 1, "%s", std::string(2000, 'b').c_str());
    }
    const std::string text = Read();
    EXPECT_EQ(text.find('a'), std::string::npos);
    // The stamp has a space of its own 6 characters after the tab, between date and time.
    // Searching from 7 on finds the space after the time, and the message starts one further.
    const size_t start = text.find(' ', text.find('\t') + 7) + 1;
    EXPECT_EQ(text.substr(start), std::string(LogFile::MAX_MESSAGE, 'b') + "\n");
}

TEST_F(LogTest, LogIsOwnerOnly)
{
    std::ofstream(m_path) << "old run";
    // The file exists beforehand and is readable by others, so a mode given only at creation would
    // not be enough to pass.
    chmod(m_path.c_str(), 0644);
    LogFile log(m_path);
    ASSERT_TRUE(log.IsOpen());
    struct stat info
    {
    };
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogTest, PlantedSymbolicLinkIsNotFollowed)
{
    const std::string target = m_folder + "/target";
    std::ofstream(target) << "precious";
    ASSERT_EQ(symlink(target.c_str(), m_path.c_str()), 0);
    LogFile log(m_path);
    EXPECT_FALSE(log.IsOpen());
    // Writing to a log that didn't open has to be harmless.
    Write(log, "x.cpp", 1, "ignored");
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "precious");
}

// A name the log shares with another file gets a file of its own; a pipe or a folder is refused.
TEST_F(LogTest, TheLogNeverWritesThroughALink)
{
    const std::string other = m_folder + "/saved.log";
    std::ofstream(other) << "a report kept by hand";
    // A hard link makes both names the same file, so truncating or writing through one would
    // change the other. Opening must leave the log's name on a new file, hence the link count of 1
    // below.
    ASSERT_EQ(link(other.c_str(), m_path.c_str()), 0);
    {
        LogFile log(m_path);
        ASSERT_TRUE(log.IsOpen()) << log.GetOpenError();
        Write(log, "x.cpp", 1, "fresh");
    }
    EXPECT_EQ(ReadFileBytes(other), "a report kept by hand");
    EXPECT_NE(Read().find("fresh\n"), std::string::npos) << Read();
    struct stat info
    {
    };
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);

    const std::string pipe = m_folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = m_folder + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A plain open for writing would wait on a pipe that has no reader, so the refusal must also
    // come without blocking.
    for (const std::string& path : {pipe, folder})
    {
        const LogFile log(path);
        EXPECT_FALSE(log.IsOpen()) << path;
        EXPECT_FALSE(log.GetOpenError().empty()) << path;
    }
}

// A full disk: the lines that do not fit are lost, and standard error says so once.
TEST_F(LogTest, AFullDiskIsToldOnceOnStandardError)
{
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    // The size limit and the redirected standard error apply to a whole process; the child keeps
    // them away from the other tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Writing past the limit fails as on a full file system.
        signal(SIGXFSZ, SIG_IGN);
        // A line here takes 58 bytes: 20 for the name, 2 for ":0", a tab, 18 for the stamp, a
        // space, 15 for the message and the newline. The first fits in 100 bytes, the second
        // doesn't. With the signal ignored, the write fails with an error instead of ending the
        // child.
        const rlimit limit{100, 100};
        if (dup2(errors[1], STDERR_FILENO) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        LogFile log(m_path);
        for (int i = 0; i < 5; ++i)
            Write(log, "x.cpp", i, "line %d of a run", i);
        // Leaves without running the test program's exit handlers a second time; the code tells
        // the parent what went wrong.
        _exit(log.IsOpen() ? 0 : 3);
    }
    // With the parent's writing end closed too, a child that said nothing gives an end of file
    // below instead of a read that waits.
    close(errors[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    char told[1024] = {};
    ASSERT_GT(read(errors[0], told, sizeof(told) - 1), 0);
    close(errors[0]);
    // Comparing the whole text, not searching in it, is what proves that the message came once for
    // several lost lines.
    EXPECT_EQ(std::string(told),
              "Couldn't write the log file '" + m_path + "': File too large; the log of this run is incomplete\n");
    EXPECT_NE(Read().find("line 0 of a run\n"), std::string::npos) << Read();
}

// The holder made last is the process's log until it goes; then the one before it is again.
TEST_F(LogTest, HoldersNestAndAStandardErrorLogWritesThere)
{
    // The test program may already have a log of its own, so the test compares with this value and
    // not with null.
    LogHolder* before = g_log;
    {
        const LogHolder outer(m_path);
        ASSERT_EQ(g_log, &outer);
        {
            const LogHolder inner{LogHolder::ToStandardError()};
            testing::internal::CaptureStderr();
            LOG("to standard error %d", 7);
            EXPECT_NE(testing::internal::GetCapturedStderr().find("to standard error 7\n"), std::string::npos);
        }
        EXPECT_EQ(g_log, &outer);
        LOG("to the file");
    }
    EXPECT_EQ(g_log, before);
    EXPECT_NE(Read().find("to the file\n"), std::string::npos) << Read();
    EXPECT_EQ(Read().find("to standard error"), std::string::npos) << Read();
}

TEST_F(LogTest, DefaultPathIsInTheTemporaryFolder)
{
    const char* old = getenv("TMPDIR");
    // Copied because setenv may replace the storage that getenv's pointer refers to. The pointer
    // itself still tells an unset variable from an empty one at the end.
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", (m_folder + "/made").c_str(), 1);
    EXPECT_EQ(LogFile::DefaultPath(), m_folder + "/made/deredizidivo.log");
    // The variable now names a regular file, which can't serve as a folder, so asking for the path
    // has to throw.
    setenv("TMPDIR", m_path.c_str(), 1);
    std::ofstream(m_path) << "a file";
    EXPECT_THROW(LogFile::DefaultPath(), std::runtime_error);
    if (old != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
