// "settings": the three options as a damaged or edited file may hold them.
#include <memory>

#include "FuzzData.h"
#include "framework/EngineConfig.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/Settings.h"

namespace
{
TempFolder g_profileFolder("fuzz-settings");
std::unique_ptr<EngineConfig> g_engineConfig;
// Declared after g_engineConfig, whose raw pointer it is given, so it is destroyed first.
std::unique_ptr<ScreenOptions> g_screenOptions;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::UseBuiltData();
    g_engineConfig = std::make_unique<EngineConfig>("sysconfig.cfg");
    g_screenOptions = std::make_unique<ScreenOptions>(g_engineConfig.get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = g_profileFolder.Write("settings", Fuzz::Text(data, size));
    Fuzz::Refusable([&] {
        // Settings is made anew for each input, while the screen options it works on are shared by
        // the whole run.
        Settings settings(g_screenOptions.get());
        settings.Load(path);
    });
    return 0;
}
