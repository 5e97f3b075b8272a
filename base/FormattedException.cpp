/*
 * Builds exception messages in fixed buffers inside the object, cutting long text instead of
 * allocating. Both ways of giving a message go through FormatV; the file-and-line variant then
 * shifts the result to make room for its prefix. FailAssertion chains construction, formatting and
 * the throw in one expression.
 */
#include "base/FormattedException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// vsnprintf of glibc expands "%m" of the format itself (never inside an
// argument, never an escaped "%%m") from errno, which nothing here touches
// before the formatting.

const char* GetLastWin32ErrorText()
{
    static char text[FormattedException::MESSAGE_BUFFER_SIZE];
    snprintf(text, sizeof(text), "%m");
    return text;
}

FormattedException::FormattedException()
{
    m_message[0] = '\0';
}

FormattedException::FormattedException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

const char* FormattedException::what() const noexcept
{
    return m_message;
}

void FormattedException::FormatV(const char* format, va_list args)
{
    m_message[0] = '\0';
    if (format == nullptr)
        return;
    // A negative result means formatting failed and the buffer can't be relied on, so the message
    // becomes empty.
    if (vsnprintf(m_message, sizeof(m_message), format, args) < 0)
        m_message[0] = '\0';
}

FormattedExceptionWithFileLineInfo::FormattedExceptionWithFileLineInfo(const char* file, int line) : m_line(line)
{
    snprintf(m_file, sizeof(m_file), "%s", file != nullptr ? file : "");
    snprintf(m_message, sizeof(m_message), " ");
}

FormattedExceptionWithFileLineInfo& FormattedExceptionWithFileLineInfo::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);

    const std::string_view name = SourceName(m_file);
    char prefix[64];
    // At most 30 name characters, 11 for the number and 3 of punctuation fit in 64, so
    // prefixLength is the length really written.
    const int prefixLength = snprintf(
        prefix, sizeof(prefix), "%.*s:%d: ", static_cast<int>(std::min<size_t>(name.size(), 30)), name.data(), m_line);
    // "GameGui:144: " takes 13 characters, so at most 1010 of the message stay and the terminator
    // lands at index 1023 at the latest.
    const size_t kept = std::min(strlen(m_message), static_cast<size_t>(MAX_MESSAGE - prefixLength));
    // The ranges overlap, which memcpy does not allow.
    memmove(m_message + prefixLength, m_message, kept);
    memcpy(m_message, prefix, prefixLength);
    m_message[prefixLength + kept] = '\0';
    return *this;
}

std::string_view SourceName(const char* file)
{
    std::string_view name = file != nullptr ? file : "";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const size_t dot = name.rfind('.');
    // A leading dot is no extension: ".cfg" stays whole, "a.b.cpp" gives "a.b".
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

void FailAssertion(const char* source, int line, const char* condition)
{
    // Format returns the derived type, so the copy thrown keeps it.
    throw FormattedExceptionWithFileLineInfo(source, line).Format("Debug assertion failed: %s", condition);
}
