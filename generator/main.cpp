// datagen OUTPUT_FOLDER [REQUEST_FOLDER]: writes every generated picture, font
// and sound of the game into OUTPUT_FOLDER; pictures asked for in the
// assets-*.txt lists of REQUEST_FOLDER that no recipe makes get a plain stand-in.
#include "generator/AssetList.h"
#include "generator/Draw.h"
#include "generator/Fallback.h"
#include "generator/Recipe.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

using namespace datagen;

namespace
{

// Runs the recipes on a few threads; the first failure is kept and reported.
bool RunRecipes(Output& out)
{
    std::vector<Recipe>& recipes = Recipes();
    std::stable_partition(recipes.begin(), recipes.end(), [](const Recipe& r) { return r.heavy; });
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto worker = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++)
        {
            try
            {
                recipes[i].make(out);
            }
            catch (const std::exception& e)
            {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (firstError.empty())
                    firstError = recipes[i].name + ": " + e.what();
            }
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    if (!firstError.empty())
        std::fprintf(stderr, "datagen: %s\n", firstError.c_str());
    return firstError.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: datagen OUTPUT_FOLDER [REQUEST_FOLDER]\n");
        return 2;
    }
    try
    {
        RequireGameFont();
        Output out(argv[1]);
        if (argc == 3)
            SetAssetRequests(ReadAssetLists(argv[2]));
        if (!RunRecipes(out))
            return 1;
        for (const AssetRequest& r : AssetRequests())
            if (!out.IsMade(r.path))
            {
                std::fprintf(stderr, "datagen: no recipe for %s (asked in %s); drawing a stand-in\n", r.path.c_str(),
                             r.listFile.c_str());
                MakeStandIn(out, r);
            }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
