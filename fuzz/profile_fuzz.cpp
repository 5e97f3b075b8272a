// "profile": the player's progress as a damaged or edited file may hold it; what is read
// is checked against the levels and written back.
#include <memory>

#include "FuzzData.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/Player.h"

namespace
{
TempFolder g_profileFolder("fuzz-profile");
std::unique_ptr<GameLogicConfig> g_config;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::UseBuiltData();
    g_config = std::make_unique<GameLogicConfig>("config.cfg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = g_profileFolder.Write("profile", Fuzz::Text(data, size));
    Fuzz::Refusable([&] {
        Player player(*g_config);
        player.Load(path);
        if (!player.IsGameCompleted())
            player.GetCurLevelIdeaRating();
    });
    return 0;
}
