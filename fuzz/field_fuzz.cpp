// "field.cfg": the board's size and mask.
#include "FuzzData.h"
#include "gamelogic/FieldConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Refusable([&] { FieldConfig field(Fuzz::Text(data, size), "field.cfg"); });
    return 0;
}
