/*
 * Records claimed files under a mutex, so recipes on several threads can share one Output, and
 * holds the list that registrars fill.
 */
#include "generator/Recipe.h"

#include <cstdio>
#include <stdexcept>

namespace datagen
{

std::string Output::Claim(const std::string& relPath)
{
    // Throws before a folder is made or the path recorded.
    if (relPath.empty() || relPath.front() == '/' || relPath.find("..") != std::string::npos)
        throw std::runtime_error("bad data path '" + relPath + "'");
    std::filesystem::path full = m_root / relPath;
    std::filesystem::create_directories(full.parent_path());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_made.insert(relPath);
    return full.string();
}

bool Output::IsMade(const std::string& relPath) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_made.count(relPath) != 0;
}

std::string Numbered(const char* pattern, int n)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::vector<Recipe>& Recipes()
{
    // Built on the first call, so registrars in other files can add to it during static
    // initialisation, whatever their order.
    static std::vector<Recipe> recipes;
    return recipes;
}

} // namespace datagen
