#include "gamelogic/NumberPattern.h"

#include <algorithm>

#include "framework/FileServer.h"
#include "base/FormattedException.h"

namespace
{
// What follows the '%' at i: 'd', '%', or another character ('\0' at the end).
char ConversionAt(const std::string& pattern, size_t i)
{
    return i + 1 < pattern.size() ? pattern[i + 1] : '\0';
}
} // namespace

std::string NumberPatternProblem(const std::string& pattern)
{
    int numbers = 0;
    for (size_t i = pattern.find('%'); i != std::string::npos; i = pattern.find('%', i + 2))
    {
        const char conversion = ConversionAt(pattern, i);
        if (conversion == 'd')
            ++numbers;
        else if (conversion != '%')
            return "may hold only \"%d\" and \"%%\"";
    }
    return numbers == 1 ? std::string() : "must hold exactly one \"%d\"";
}

void CheckNumberPattern(const std::string& pattern, const std::string& where)
{
    const std::string problem = NumberPatternProblem(pattern);
    if (!problem.empty())
        throw FormattedException("%s: '%s' %s", where.c_str(), pattern.c_str(), problem.c_str());
}

std::string FormatNumberPattern(const std::string& pattern, int number)
{
    std::string path;
    size_t start = 0;
    for (size_t i = pattern.find('%'); i != std::string::npos; i = pattern.find('%', start))
    {
        path.append(pattern, start, i - start);
        path += ConversionAt(pattern, i) == 'd' ? std::to_string(number) : std::string("%");
        start = i + 2;
    }
    path.append(pattern, std::min(start, pattern.size()), std::string::npos);
    return path;
}

void CheckNumberedPicturesExist(const std::string& pattern, int first, int last, const std::string& where)
{
    for (int number = first; number <= last; ++number)
    {
        const std::string path = FormatNumberPattern(pattern, number);
        if (!g_fileServer->FileExists(path))
            throw FormattedException("%s: no picture '%s'", where.c_str(), path.c_str());
    }
}
