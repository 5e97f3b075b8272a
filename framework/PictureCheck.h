// A picture of the data checked without decoding it: a PNG file whose header gives a
// size the game draws and whose chunks run whole up to its end. Loading checks this way
// the pictures a screen makes only later, so a missing, cut or broken one ends the start
// with its name rather than a screen that fails in play; it costs no picture's memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The longest side of a picture the game takes.
constexpr int MAX_PICTURE_SIDE = 4096;

// What is wrong with the bytes as a picture ("is not a PNG picture", "is cut short", ...);
// empty when nothing is.
std::string PictureBytesProblem(std::string_view bytes);
// The same for a file of the data, found through the file server ("is missing" too).
std::string PictureFileProblem(const std::string& path);
// Throws "<where>: '<path>' <problem>" (where names the file and key) unless the path names a
// picture the game can show; an empty path "names no picture".
void CheckPicture(const std::string& path, const std::string& where);
// A key of a data file that names a picture, with its value.
struct PictureKey
{
    const char* key;
    const std::string* path;
};
// CheckPicture of each, where naming the file and section the keys lie in.
void CheckPictures(const std::vector<PictureKey>& pictures, const std::string& where);

// A path as error messages show it: a very long one shortened to its start and its length,
// so that what the message says around it is never cut off.
std::string ShortenedPath(const std::string& path);
// The same in quotes.
std::string ShownPath(const std::string& path);
