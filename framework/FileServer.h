#pragma once

#include "platform/hge.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Package;
class hgeFont;

// The one gateway to the game's read-only data: loose files under the data
// folder first, then the packages found there, in the byte order of their paths.
// Names are relative to the folder, lower case, with '/' between folders.
class FileServer
{
public:
    // Lists the folder, opens every package in it (a damaged one throws) and
    // routes the engine's own texture and text loads here. The engine may be null
    // for tools that only read files.
    FileServer(HGE* hge, const char* folder);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // True for a loose file or a packed one.
    bool FileExists(const std::string& name) const;
    // The whole file as text (up to its first zero byte); false, logged, when it is nowhere.
    bool ReadFile(const std::string& name, std::string& text) const;
    // Every byte of the file; false, logged, when it is nowhere or cannot be read.
    bool ReadFileBytes(const std::string& name, std::vector<char>& bytes) const;
    // An engine texture, 0 (logged) when the file is nowhere or empty; a file that cannot be decoded throws in the
    // engine.
    HTEXTURE LoadTexture(const std::string& name, bool mipmap);
    // An engine sound effect, as LoadTexture.
    HEFFECT LoadEffect(const std::string& name);
    // A music stream; it must be a loose file of the folder. 0 (logged) on failure.
    HSTREAM LoadStream(const std::string& name);
    // A font of the description, without mipmaps; it reads the description and its picture
    // through the engine hooks, so both may be packed. Missing or broken: an empty font.
    std::unique_ptr<hgeFont> LoadFont(const std::string& name) const;
    // Appends pattern(first), pattern(first + 1), ... while they exist; the pattern's "%d" stands for the number.
    void FindNumberedFiles(std::vector<std::string>& names, const std::string& pattern, int first) const;
    // The path on disk of a data name: the folder, then the name lower-cased, spelled as on disk when listed.
    std::string MakePath(const std::string& name) const;
    // Opens the package at the path and asks it after the ones added before.
    void AddPackage(const std::string& path);

    // Registered with the engine: the texture through g_fileServer, 0 without one.
    static HTEXTURE TextureLoadHook(const char* file, bool mipmap);
    // Registered with the engine: a new[] copy of the text, or null when it is missing or empty.
    static void TextLoadHook(const char* file, char** text);

private:
    const Package* FindPackage(const std::string& name) const;
    // The loaded handle from the loose file by path or from the packed bytes; 0 when neither gives one.
    uintptr_t LoadHandle(const std::string& name, uintptr_t (*load)(HGE*, const char*, DWORD, bool), bool mipmap);

    HGE* m_hge;
    std::string m_folder;
    std::map<std::string, std::string> m_looseNames; // lower-case name -> name as spelled on disk
    std::vector<std::unique_ptr<Package>> m_packages;
};

// The one file server; null before the program entry makes it and after it is deleted.
extern FileServer* g_fileServer;
