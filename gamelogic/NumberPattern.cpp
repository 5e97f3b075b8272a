/*
 * Checks and fills picture path patterns by scanning for each '%' by hand. PatternProblem collects
 * the conversions it meets and compares them with the wanted list, and CheckPattern turns its text
 * into an exception. FormatPattern does no such check itself, so a pattern should pass
 * CheckPattern before it is filled. The number versions take the same steps for a single "%d".
 */
#include "gamelogic/NumberPattern.h"

#include <string>

#include "base/FormattedException.h"
#include "framework/PictureCheck.h"

namespace
{
// What follows the '%' at i ('\0' at the end).
char ConversionAt(const std::string& pattern, size_t i)
{
    return i + 1 < pattern.size() ? pattern[i + 1] : '\0';
}

// "one "%d"", or ""%d" then "%c"".
std::string Describe(const std::string& conversions)
{
    std::string text;
    for (size_t i = 0; i < conversions.size(); ++i)
        text += std::string(i > 0 ? " then " : "") + "\"%" + conversions[i] + "\"";
    return conversions.size() == 1 ? "one " + text : text;
}
} // namespace

std::string PatternProblem(const std::string& pattern, const std::string& conversions)
{
    std::string found;
    // The step of two passes over the conversion character too, so "%%d" reads as a percent sign
    // followed by a plain d, not as a number.
    for (size_t i = pattern.find('%'); i != std::string::npos; i = pattern.find('%', i + 2))
    {
        const char conversion = ConversionAt(pattern, i);
        if (conversion == 'd' || conversion == 'c')
            found += conversion;
        else if (conversion != '%')
            return "may hold only " + Describe(conversions) + " and \"%%\"";
    }
    // Comparing the strings tests count and order together: for "dc", a pattern with "%c" before
    // "%d" gives "cd" and is refused.
    if (found != conversions)
        return "must hold exactly " + Describe(conversions);
    return std::string();
}

void CheckPattern(const std::string& pattern, const std::string& conversions, const std::string& where)
{
    const std::string problem = PatternProblem(pattern, conversions);
    if (!problem.empty())
        throw FormattedException("%s: %s %s", where.c_str(), ShownPath(pattern).c_str(), problem.c_str());
}

std::string FormatPattern(const std::string& pattern, std::initializer_list<int> values, size_t bufferSize)
{
    std::string path;
    const int* value = values.begin();
    size_t start = 0;
    for (size_t i = pattern.find('%'); i != std::string::npos; i = pattern.find('%', start))
    {
        path.append(pattern, start, i - start);
        const char conversion = ConversionAt(pattern, i);
        // "%%" uses up no value, and a conversion beyond the last value is filled with 0.
        // "a%d%%%d" with 3 and 12 becomes "a3%12".
        const int filled = conversion != '%' && value != values.end() ? *value++ : 0;
        if (conversion == 'd')
            path += std::to_string(filled);
        else if (conversion == 'c')
            path += static_cast<char>(filled);
        else
            path += '%';
        start = i + 2;
        if (path.size() >= bufferSize)
            return std::string();
    }
    // A lone '%' at the end leaves start one past the size, where append would throw.
    if (start < pattern.size())
        path.append(pattern, start, std::string::npos);
    return path.size() < bufferSize ? path : std::string();
}

std::string NumberPatternProblem(const std::string& pattern)
{
    return PatternProblem(pattern, "d");
}

void CheckNumberPattern(const std::string& pattern, const std::string& where)
{
    CheckPattern(pattern, "d", where);
}

std::string FormatNumberPattern(const std::string& pattern, int number)
{
    return FormatPattern(pattern, {number}, std::string::npos);
}

void CheckPatternPicture(const std::string& path, const std::string& pattern, const std::string& where)
{
    if (path.empty())
        throw FormattedException("%s: makes a path too long for the game: %s", where.c_str(),
                                 ShownPath(pattern).c_str());
    CheckPicture(path, where);
}

void CheckNumberedPictures(const std::string& pattern, int first, int last, const std::string& where, size_t bufferSize)
{
    // The first bad picture throws and ends the loop; a last below first checks nothing.
    for (int number = first; number <= last; ++number)
        CheckPatternPicture(FormatPattern(pattern, {number}, bufferSize), pattern, where);
}
