// A recipe makes one or more data files. Recipes register themselves, so a new
// picture family only needs a new .cpp with a DATAGEN_RECIPE line.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace datagen
{

// The data folder being written and the list of files made so far.
class Output
{
public:
    explicit Output(std::filesystem::path root) : m_root(std::move(root)) {}

    // Full path for a data file (lower case, '/' separators); makes its folders and records it.
    std::string Claim(const std::string& relPath);
    // True once some recipe has claimed the data file.
    bool IsMade(const std::string& relPath) const;

private:
    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    std::set<std::string> m_made;
};

// A data path from a printf pattern with one number, such as "gfx/levels/bg%02d.png".
std::string Numbered(const char* pattern, int n);

using RecipeFunc = std::function<void(Output&)>;

struct Recipe
{
    std::string name;
    RecipeFunc make;
    bool heavy; // started first, so the slow ones do not finish last
};

// Every registered recipe, in registration order.
std::vector<Recipe>& Recipes();

struct RecipeRegistrar
{
    RecipeRegistrar(const char* name, RecipeFunc make, bool heavy = false)
    {
        Recipes().push_back({name, std::move(make), heavy});
    }
};

} // namespace datagen

#define DATAGEN_RECIPE(func) static ::datagen::RecipeRegistrar s_recipe_##func(#func, func)
#define DATAGEN_HEAVY_RECIPE(func) static ::datagen::RecipeRegistrar s_recipe_##func(#func, func, true)
