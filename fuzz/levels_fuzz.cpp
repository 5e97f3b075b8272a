// "levels.cfg": every level's properties and their checks.
#include "FuzzData.h"
#include "gamelogic/LevelProps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Fuzz::WriteData("levels.cfg", data, size))
        Fuzz::Refusable([] { LevelPropsCollection levels; });
    return 0;
}
