// Test helper: the last drawn frame kept for a look.
#pragma once

#include <filesystem>
#include <string>

#include "platform/EngineTesting.h"

// Saves the last frame as "screenshots/<name>.png" in the build folder; true when written.
inline bool SaveScreenshot(const std::string& name)
{
    const std::string folder = std::string(GAME_BUILD_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    return EngineTesting::SaveFramePNG(folder + "/" + name + ".png");
}
