/*
 * Checks LogFile against real files in a temporary folder: the line format, the length limit, the
 * file mode, symbolic links and the default path. Each test has its own TempFolder and writes
 * through the variadic Write helper. Where the log text is checked, an inner scope destroys the
 * log before Read opens the file.
 */
#include "framework/Log.h"

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class LogTest : public ::testing::Test
{
protected:
    static void Write(LogFile& log, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)))
    {
        va_list args;
        va_start(args, format);
        log.Write(file, line, format, args);
        va_end(args);
    }
    std::string Read() const { return ReadFileBytes(m_path); }

    // Declared first because the two paths below are initialised from it, in declaration order.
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
    // The stamp has a space of its own: with the tab at t, "dd/dd" fills t+1 to t+5 and that space
    // is t+6. Searching from t+7 finds the one before the message.
    const size_t start = text.find(' ', text.find('\t') + 7) + 1;
    EXPECT_EQ(text.substr(start), std::string(LogFile::MAX_MESSAGE, 'b') + "\n");
}

TEST_F(LogTest, LogIsOwnerOnly)
{
    std::ofstream(m_path) << "old run";
    // The file already exists with a wider mode, so a mode given only at creation would not bring
    // it to 0600.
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
    // Writing to a log that failed to open must leave the link's target alone.
    Write(log, "x.cpp", 1, "ignored");
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "precious");
}

TEST_F(LogTest, DefaultPathIsInTheTemporaryFolder)
{
    const char* old = getenv("TMPDIR");
    // Copied because setenv may invalidate the string getenv returned; old is later only compared
    // with null.
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", (m_folder + "/made").c_str(), 1);
    EXPECT_EQ(LogFile::DefaultPath(), m_folder + "/made/deredizidivo.log");
    setenv("TMPDIR", m_path.c_str(), 1);
    std::ofstream(m_path) << "a file";
    EXPECT_THROW(LogFile::DefaultPath(), std::runtime_error);
    if (old != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
