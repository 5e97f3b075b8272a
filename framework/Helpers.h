#pragma once

#include "framework/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

float Sqr(float v);
// a + (b - a) * t; t is not clamped.
float Lerp(const float& a, const float& b, float t);
// min(max(value, lo), hi): when lo > hi the result is hi.
int Clamp(int value, int lo, int hi);
float Clamp(float value, float lo, float hi);
// -1 for a negative value or a NaN, else +1.
int Sign(const float& v);
// Nearest int, halves to the even neighbour.
int RoundToInt(float v);
// True when p lies in the rectangle of that centre and size, borders included.
bool IsPointInRect(const Vector2& p, const Vector2& centre, const Vector2& size);

// The game's random numbers: one process-wide 15-bit generator.
inline constexpr int RANDOM_MAX = 0x7FFF;
// Restarts the generator from the seed.
void SeedRandom(unsigned seed);
// The next draw r, 0 to RANDOM_MAX.
int Random15();
// Tests script the draws with their own source (each value 0 to RANDOM_MAX); an empty one restores the generator.
void SetRandomSource(std::function<int()> source);
// While it lives the draws come from a generator of its own, seeded with the seed; then the
// game's generator (or a test's source) goes on exactly where it was. For draws that must not
// change the game's, such as the trials made at loading.
class ScopedRandomStream
{
public:
    explicit ScopedRandomStream(unsigned seed);
    ~ScopedRandomStream();
    ScopedRandomStream(const ScopedRandomStream&) = delete;
    ScopedRandomStream& operator=(const ScopedRandomStream&) = delete;

private:
    std::function<int()> m_previousSource;
    uint32_t m_previousState;
};
// A value in [0, n); n = 0 throws std::out_of_range.
unsigned IntRandom(unsigned n);
// A value in [0, n); n < 1 throws std::out_of_range.
int IntRandom(int n);
// A value from left to right, both ends included; right < left throws std::out_of_range.
float RandomUniform(float left, float right);

std::string IntToString(int value);
// The leading number of the text, 0 when there is none.
int StringToInt(const std::string& text);
// Splits at every separator character; never gives an empty item.
void Tokenize(const std::string& text, std::vector<std::string>& out, const char* separators);
// Lists such as "(1, 2; 3)": items split at "(), ;\t".
void ParseIntList(const std::string& text, std::vector<int>& out);
// Hex items such as "FF00AA00"; an item that does not read is 0.
void ParseHexList(const std::string& text, std::vector<unsigned>& out);
void ParseFloatList(const std::string& text, std::vector<float>& out);
// The items joined by single blanks.
std::string IntListToString(const std::vector<int>& values);
// "m:ss", or "h:mm:ss" from one hour on.
std::string FormatTime(int seconds);
