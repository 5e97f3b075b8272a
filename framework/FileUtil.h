#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Adds every file under the folder, at any depth, to the names: the key is the
// path without its first prefixLength characters in lower case, the value the
// same part of the path as spelled on disk (so a capital letter on disk still loads).
// A folder that cannot be listed adds nothing.
void ListFilesRecursive(const std::string& folder, std::map<std::string, std::string>& names, size_t prefixLength);

// Reads the whole file; the text stops at the file's first zero byte. A file
// that cannot be opened or read whole logs "Couldn't read file '<path>'" and
// gives false with an empty text.
bool ReadFileToString(const std::string& path, std::string& text);
// Every byte of the file, with the same failures as ReadFileToString.
bool ReadWholeFile(const std::string& path, std::vector<char>& data);

// Reads exactly count bytes from the descriptor's position; false when it cannot.
bool ReadBlock(int fd, void* buffer, size_t count);
// Writes exactly count bytes; false when it cannot.
bool WriteBlock(int fd, const void* buffer, size_t count);

// True when the path names a folder, a link to one included.
bool IsFolder(const std::string& path);

// ASCII A-Z lowered, every other byte kept.
std::string ToLowerAscii(std::string text);

// The folder of the running program's own file.
std::filesystem::path ProgramFolder();
// The data folder of a program whose file lies in programFolder: "data" beside it (the build
// folder, or a copy of the game in a folder of its own), else installedData taken from it
// (the installed game's data); when neither is there, "data" under the working folder.
std::string FindDataFolder(const std::filesystem::path& programFolder, const std::string& installedData);
