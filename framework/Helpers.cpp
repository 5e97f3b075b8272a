/*
 * Provides arithmetic, random draws and conversions between numbers and text. Both IntRandom
 * overloads and RandomUniform draw through Random15, which asks g_randomSource when one is set and
 * otherwise steps g_randomState. These two variables are shared by the whole process without a
 * lock, so results depend on the order of the draws. The list parsers go through ParseList, which
 * splits with Tokenize and converts item by item.
 */
#include "framework/Helpers.h"

#include "base/FormattedException.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace
{
const char* const LIST_SEPARATORS = "(), ;\t";

uint32_t g_randomState = 1;
std::function<int()> g_randomSource;

// Gives one value per item, also for an item that does not read, so positions stay aligned: "(1,
// x; 3)" read as ints gives 1, 0, 3. The old contents of out are dropped, and a text without items
// leaves it empty.
template <typename T, typename Parse> void ParseList(const std::string& text, std::vector<T>& out, Parse parse)
{
    std::vector<std::string> items;
    Tokenize(text, items, LIST_SEPARATORS);
    out.clear();
    out.reserve(items.size());
    for (const std::string& item : items)
        out.push_back(parse(item));
}
} // namespace

float Sqr(float v)
{
    return v * v;
}

float Lerp(const float& a, const float& b, float t)
{
    return a + (b - a) * t;
}

int Clamp(int value, int lo, int hi)
{
    return std::min(std::max(value, lo), hi);
}

float Clamp(float value, float lo, float hi)
{
    return std::min(std::max(value, lo), hi);
}

int Sign(const float& v)
{
    return v >= 0 ? 1 : -1;
}

int RoundToInt(float v)
{
    // lrintf follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::lrintf(v));
}

bool IsPointInRect(const Vector2& p, const Vector2& centre, const Vector2& size)
{
    return centre.x - size.x / 2 <= p.x && p.x <= centre.x + size.x / 2 && centre.y - size.y / 2 <= p.y &&
           p.y <= centre.y + size.y / 2;
}

void SeedRandom(unsigned seed)
{
    g_randomState = seed;
}

int Random15()
{
    if (g_randomSource)
    {
        const int r = g_randomSource();
        // IntRandom relies on this range: a draw of 32768 would make it return n itself.
        ASSERT(r >= 0 && r <= RANDOM_MAX);
        return r;
    }
    // Unsigned arithmetic wraps by definition, and the draw is bits 16 to 30 of the new state.
    // From state 1 the state becomes 2745024 and the draw is 41. A scripted source returns
    // earlier, so it leaves the state where it was.
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & RANDOM_MAX);
}

void SetRandomSource(std::function<int()> source)
{
    g_randomSource = std::move(source);
}

ScopedRandomStream::ScopedRandomStream(unsigned seed)
    : m_previousSource(std::move(g_randomSource)), m_previousState(g_randomState)
{
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // Random15 might still call the old source.
    g_randomSource = nullptr;
    g_randomState = seed;
}

ScopedRandomStream::~ScopedRandomStream()
{
    // Each scope puts back what it found, so nested scopes must end in the reverse order of their
    // making.
    g_randomSource = std::move(m_previousSource);
    g_randomState = m_previousState;
}

// Both IntRandoms multiply in 64 bits, so a large bound cannot wrap the product.
unsigned IntRandom(unsigned n)
{
    if (n == 0)
        throw std::out_of_range("IntRandom( uint ): highBound == 0");
    // The shift divides by 32768, one more than the largest draw, so the result stays below n.
    // With n = 6 a draw of 16384 gives 3 and 32767 gives 5.
    return static_cast<unsigned>((static_cast<uint64_t>(Random15()) * n) >> 15);
}

int IntRandom(int n)
{
    if (n < 1)
        throw std::out_of_range("IntRandom( int ): highBound <= 0");
    return static_cast<int>(static_cast<int64_t>(Random15()) * n / 32768);
}

float RandomUniform(float left, float right)
{
    if (right < left)
        throw std::out_of_range("RandomUniform(): left > right");
    // Dividing by the largest draw itself lets 32767 reach right, as 0 gives left.
    return static_cast<float>(left + Random15() / 32767.0 * (right - left));
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

int StringToInt(const std::string& text)
{
    return atoi(text.c_str());
}

void Tokenize(const std::string& text, std::vector<std::string>& out, const char* separators)
{
    // Cleared before text is read, so text must not be an element of out.
    out.clear();
    size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos)
    {
        const size_t end = text.find_first_of(separators, start);
        // For an item that runs to the end of the text, end is npos and substr cuts the oversized
        // count to what is left.
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
}

void ParseIntList(const std::string& text, std::vector<int>& out)
{
    ParseList(text, out, [](const std::string& item) { return atoi(item.c_str()); });
}

void ParseHexList(const std::string& text, std::vector<unsigned>& out)
{
    ParseList(text, out, [](const std::string& item) {
        unsigned value = 0;
        if (sscanf(item.c_str(), "%x", &value) != 1)
            value = 0;
        return value;
    });
}

void ParseFloatList(const std::string& text, std::vector<float>& out)
{
    ParseList(text, out, [](const std::string& item) { return static_cast<float>(atof(item.c_str())); });
}

std::string IntListToString(const std::vector<int>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += std::to_string(values[i]);
    }
    return text;
}

// A negative time (a record never set) keeps its sign in front instead of
// printing "0:-1". The sign goes through the format: prepending it to a
// string trips a false -Wrestrict alarm of GCC 12 at -O3.
std::string FormatTime(int seconds)
{
    const char* sign = seconds < 0 ? "-" : "";
    // Widened first, because the lowest int has no positive counterpart in int. 3725 gives
    // "1:02:05" and -1 gives "-0:01".
    const long long total = std::llabs(static_cast<long long>(seconds));
    const long long s = total % 60;
    const long long m = (total / 60) % 60;
    const long long h = total / 3600;
    char text[32];
    if (h < 1)
        snprintf(text, sizeof(text), "%s%lld:%02lld", sign, m, s);
    else
        snprintf(text, sizeof(text), "%s%lld:%02lld:%02lld", sign, h, m, s);
    return text;
}
