// Numbered picture paths from data files, such as "gfx/captions/level%d.png".
// A pattern is never handed to printf: it may hold one "%d" for the number and
// "%%" for a percent sign, and nothing else after a "%".
#pragma once

#include <string>

// What is wrong with the pattern ("must hold exactly one "%d"" or "may hold only ..."), empty when nothing.
std::string NumberPatternProblem(const std::string& pattern);
// Throws "<where>: '<pattern>' must hold exactly one "%d"" (or names the stray conversion)
// unless the pattern is one the game can number; where names the file and key.
void CheckNumberPattern(const std::string& pattern, const std::string& where);
// The pattern with its "%d" replaced by the number and each "%%" by "%".
std::string FormatNumberPattern(const std::string& pattern, int number);
// Throws "<where>: no picture '<path>'" for the first number from first to last
// whose path is in no data file, so a missing picture fails at loading, not in play.
void CheckNumberedPicturesExist(const std::string& pattern, int first, int last, const std::string& where);
