/*
 * Finds data files by name, first in a map of loose files filled once by the constructor, then in
 * the opened packages. Reads give bytes or text, while textures and effects share one loader that
 * hands the engine a path or the packed bytes. The engine's own loads come back through two static
 * hooks, which reach the server by g_fileServer and deliver nothing until that pointer is set.
 */
#include "framework/FileServer.h"

#include "base/FormattedException.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Package.h"
#include "platform/hgefont.h"

#include <algorithm>
#include <cstring>

FileServer* g_fileServer = nullptr;

namespace
{
const std::string PACKAGE_EXTENSION = ".pak";
const std::string NUMBER_MARK = "%d";

bool IsPackageName(const std::string& name)
{
    // The size test comes first because the subtraction would wrap for a name shorter than the
    // extension.
    return name.size() >= PACKAGE_EXTENSION.size() &&
           name.compare(name.size() - PACKAGE_EXTENSION.size(), PACKAGE_EXTENSION.size(), PACKAGE_EXTENSION) == 0;
}

uintptr_t LoadTextureFrom(HGE* hge, const char* data, DWORD size, bool mipmap)
{
    return hge->Texture_Load(data, size, mipmap);
}

// The unused flag gives both loaders the one signature LoadHandle takes.
uintptr_t LoadEffectFrom(HGE* hge, const char* data, DWORD size, bool)
{
    return hge->Effect_Load(data, size);
}
} // namespace

FileServer::FileServer(HGE* hge, const char* folder) : m_hge(hge), m_folder(folder)
{
    if (m_hge != nullptr)
    {
        m_hge->Texture_SetLoadFunc(&FileServer::TextureLoadHook);
        m_hge->Resource_SetTextLoadFunc(&FileServer::TextLoadHook);
    }
    // The extra 1 drops the slash: with the folder "data", "data/fonts/A.fnt" is listed as
    // "fonts/a.fnt".
    ListFilesRecursive(m_folder, m_looseNames, m_folder.size() + 1);
    // The map is sorted by its lower-case keys, so "a.pak" is opened before "B.PAK" and wins when
    // both hold the same name.
    for (const auto& [name, onDisk] : m_looseNames)
        if (IsPackageName(name))
            AddPackage(MakePath(name));
}

FileServer::~FileServer()
{
    // Closes the packages last to first; the vector's own destructor promises no order.
    while (!m_packages.empty())
        m_packages.pop_back();
}

bool FileServer::FileExists(const std::string& name) const
{
    // The loose lookup takes the name as given, so a capital letter in it finds no loose file.
    return m_looseNames.count(name) != 0 || FindPackage(name) != nullptr;
}

bool FileServer::ReadFile(const std::string& name, std::string& text) const
{
    std::vector<char> bytes;
    const bool read = ReadFileBytes(name, bytes);
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    return read;
}

bool FileServer::ReadFileBytes(const std::string& name, std::vector<char>& bytes) const
{
    // Cleared first, so a reused buffer keeps no old bytes when the file is nowhere.
    bytes.clear();
    // A listed loose file settles the result: if reading it fails, no package is tried.
    if (m_looseNames.count(name) != 0)
        return ReadWholeFile(MakePath(name), bytes);
    if (const Package* package = FindPackage(name))
        return package->ReadFileToBuffer(name, bytes);
    LOG("Couldn't read file '%s'", name.c_str());
    return false;
}

HTEXTURE FileServer::LoadTexture(const std::string& name, bool mipmap)
{
    const HTEXTURE texture = LoadHandle(name, &LoadTextureFrom, mipmap);
    if (texture == 0)
        LOG("Couldn't load texture '%s'", name.c_str());
    return texture;
}

HEFFECT FileServer::LoadEffect(const std::string& name)
{
    const HEFFECT effect = LoadHandle(name, &LoadEffectFrom, false);
    if (effect == 0)
        LOG("Couldn't load effect '%s'", name.c_str());
    return effect;
}

// A loose file is loaded by path; packed bytes are decoded from memory. An empty
// packed file is no picture or sound, and a size of 0 would make the engine take
// the bytes for a path.
uintptr_t FileServer::LoadHandle(const std::string& name, uintptr_t (*load)(HGE*, const char*, DWORD, bool),
                                 bool mipmap)
{
    ASSERT(m_hge != nullptr);
    // The temporary path string lives until the load call returns.
    if (m_looseNames.count(name) != 0)
        return load(m_hge, MakePath(name).c_str(), 0, mipmap);
    const Package* package = FindPackage(name);
    std::vector<char> data;
    if (package == nullptr || !package->ReadFileToBuffer(name, data) || data.empty())
        return 0;
    try
    {
        return load(m_hge, data.data(), static_cast<DWORD>(data.size()), mipmap);
    }
    catch (const std::exception& e)
    {
        // The engine saw only bytes; say which file they were.
        throw FormattedException("%s (the packed file '%s')", e.what(), name.c_str());
    }
}

// Only a listed file is opened: a name from "music.cfg" cannot reach outside the folder.
HSTREAM FileServer::LoadStream(const std::string& name)
{
    ASSERT(m_hge != nullptr);
    const HSTREAM stream = m_looseNames.count(name) != 0 ? m_hge->Stream_Load(MakePath(name).c_str(), 0) : 0;
    if (stream == 0)
        LOG("Couldn't load stream '%s'", name.c_str());
    return stream;
}

std::unique_ptr<hgeFont> FileServer::LoadFont(const std::string& name) const
{
    return std::make_unique<hgeFont>(name.c_str(), false);
}

// The number replaces the "%d" as text: the pattern comes from a data file and
// is never used as a format.
void FileServer::FindNumberedFiles(std::vector<std::string>& names, const std::string& pattern, int first) const
{
    // Only the first "%d" is replaced.
    const size_t mark = pattern.find(NUMBER_MARK);
    if (mark == std::string::npos)
    {
        LOG("Pattern '%s' holds no %%d", pattern.c_str());
        return;
    }
    // Stops at the first gap: with files 1, 2 and 4 and first = 1, only 1 and 2 are added.
    for (int n = first;; ++n)
    {
        std::string name = pattern;
        name.replace(mark, NUMBER_MARK.size(), std::to_string(n));
        if (!FileExists(name))
            return;
        names.push_back(std::move(name));
    }
}

std::string FileServer::MakePath(const std::string& name) const
{
    const std::string lower = ToLowerAscii(name);
    const auto it = m_looseNames.find(lower);
    return m_folder + "/" + (it != m_looseNames.end() ? it->second : lower);
}

void FileServer::AddPackage(const std::string& path)
{
    // Joins the list only after Open, so a package that throws there is freed and never searched.
    auto package = std::make_unique<Package>(path);
    package->Open();
    m_packages.push_back(std::move(package));
}

const Package* FileServer::FindPackage(const std::string& name) const
{
    for (const auto& package : m_packages)
        if (package->HasFile(name))
            return package.get();
    return nullptr;
}

HTEXTURE FileServer::TextureLoadHook(const char* file, bool mipmap)
{
    return g_fileServer != nullptr ? g_fileServer->LoadTexture(file, mipmap) : 0;
}

// The text is set to null before anything can fail, so each early return leaves a defined result.
// The receiver owns the array and must free it with delete[].
void FileServer::TextLoadHook(const char* file, char** text)
{
    *text = nullptr;
    std::string content;
    if (g_fileServer == nullptr || !g_fileServer->ReadFile(file, content) || content.empty())
        return;
    *text = new char[content.size() + 1];
    // ReadFile has cut the content at its first zero byte, so the extra byte copied is the
    // terminator: "abc" takes 4 bytes.
    memcpy(*text, content.c_str(), content.size() + 1);
}
