// "config.cfg": every tuning value of the game logic and the checks made of them.
#include "FuzzData.h"
#include "gamelogic/GameLogicConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Fuzz::WriteData("config.cfg", data, size))
        Fuzz::Refusable([] { GameLogicConfig config("config.cfg"); });
    return 0;
}
