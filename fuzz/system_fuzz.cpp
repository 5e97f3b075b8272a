// "sysconfig.cfg": the system settings and the sizes and scales that follow from them.
#include "FuzzData.h"
#include "framework/EngineConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Fuzz::WriteData("sysconfig.cfg", data, size))
        Fuzz::Refusable([] { EngineConfig config("sysconfig.cfg"); });
    return 0;
}
