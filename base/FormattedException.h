#pragma once

#include <cstdarg>
#include <exception>
#include <string_view>

// The game's one exception class: a printf-style message in a fixed buffer, so
// building it never allocates. An unescaped "%m" in the format stands for the
// text of the current errno.
class FormattedException : public std::exception
{
public:
    // Formats the message; text beyond MAX_MESSAGE characters is cut.
    explicit FormattedException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~FormattedException() override = default;

    // The formatted message.
    const char* what() const noexcept override;

    static constexpr int MESSAGE_BUFFER_SIZE = 1024;
    static constexpr int MAX_MESSAGE = MESSAGE_BUFFER_SIZE - 1;

protected:
    FormattedException();
    // Replaces the message; a null format gives an empty message.
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    char m_message[MESSAGE_BUFFER_SIZE];
};

// An exception whose message starts with the source name and line of the
// place that threw it: 'GameGui:144: ...'.
class FormattedExceptionWithFileLineInfo : public FormattedException
{
public:
    // The message stays a single blank until Format is called.
    FormattedExceptionWithFileLineInfo(const char* file, int line);

    // Formats the message behind the "name:line: " prefix; returns itself so it can be thrown at once.
    FormattedExceptionWithFileLineInfo& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    static constexpr int FILE_NAME_SIZE = 256;
    char m_file[FILE_NAME_SIZE];
    int m_line;
};

// The text of the last system error (errno), the one "%m" stands for, in a buffer
// shared by all calls.
const char* GetLastWin32ErrorText();

// The source file's name without folders and extension: "framework/GameGui.cpp" -> "GameGui".
std::string_view SourceName(const char* file);

// Throws "source:line: Debug assertion failed: <condition>" with a fixed source name and
// line instead of the caller's own: the game's design gives these messages to the letter,
// and the tests check them, so moving the code that throws must not change them.
[[noreturn]] void FailAssertion(const char* source, int line, const char* condition);

// Throws "name:line: Debug assertion failed: <condition>", with the caller's source name
// and line, when the condition is false.
#define ASSERT(cond)                                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
            FailAssertion(__FILE__, __LINE__, #cond);                                                                  \
    } while (0)
