// Numbered picture paths from data files, such as "gfx/story/story%d_%d.png".
// A pattern is never handed to printf: it holds exactly the conversions its key
// asks for, in their order ("%d" a number, "%c" a letter), "%%" for a percent
// sign, and nothing else after a "%".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// The path buffers of the game: story pictures, and the trophy and idea pictures.
const size_t STORY_PATH_BUFFER = 260;
const size_t PICTURE_PATH_BUFFER = 1000;

// What is wrong with the pattern for the conversions, a 'd' or a 'c' each in order
// ("may hold only ..." or "must hold exactly ..."); empty when nothing.
std::string PatternProblem(const std::string& pattern, const std::string& conversions);
// Throws "<where>: '<pattern>' <problem>" unless the pattern holds just the conversions;
// where names the file and key.
void CheckPattern(const std::string& pattern, const std::string& conversions, const std::string& where);
// The checked pattern with its conversions replaced in order by the values (a number as
// decimal text, a letter as the character of its code) and each "%%" by "%". Empty when
// the path would not fit in a buffer of bufferSize characters with its end, so that it
// names no file.
std::string FormatPattern(const std::string& pattern, std::initializer_list<int> values, size_t bufferSize);

// The same for a pattern with one "%d" and nothing else.
std::string NumberPatternProblem(const std::string& pattern);
void CheckNumberPattern(const std::string& pattern, const std::string& where);
// Unbounded: the pattern's "%d" replaced by the number and each "%%" by "%".
std::string FormatNumberPattern(const std::string& pattern, int number);
// Throws "<where>: '<path>' <problem>" unless the path made from the pattern names a picture
// the game can show; "<where>: makes a path too long for the game: '<pattern>'" when it did not
// fit (an empty path).
void CheckPatternPicture(const std::string& path, const std::string& pattern, const std::string& where);
// The same for each number from first to last, so a missing or broken picture fails at loading, not in play.
void CheckNumberedPictures(const std::string& pattern, int first, int last, const std::string& where,
                           size_t bufferSize = std::string::npos);
