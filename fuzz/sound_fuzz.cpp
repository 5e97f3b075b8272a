// A sound or music file, decoded as the engine decodes effects and streams, and mixed a while.
#include "FuzzData.h"
#include "platform/AudioSystem.h"
#include "platform/EngineTesting.h"

namespace
{
void Mix()
{
    static float out[2 * 2048];
    for (int pass = 0; pass < 3; ++pass)
        EngineTesting::Audio().MixForTest(out, 2048);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Engine(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A size of 0 would make the engine take the bytes for a path; the game never loads 0 bytes.
    if (size == 0)
        return 0;
    HGE* hge = Fuzz::Engine().Hge();
    const char* bytes = reinterpret_cast<const char*>(data);
    Fuzz::Refusable([&] {
        const HEFFECT effect = hge->Effect_Load(bytes, DWORD(size));
        const HCHANNEL channel = hge->Effect_PlayEx(effect, 100, 0, 1.5f, false);
        Mix();
        hge->Channel_Stop(channel);
        hge->Effect_Free(effect);
    });
    if (const HSTREAM stream = hge->Stream_Load(bytes, DWORD(size)))
    {
        const HCHANNEL channel = hge->Stream_Play(stream, true, 100);
        Mix();
        hge->Channel_Stop(channel);
        hge->Stream_Free(stream);
    }
    return 0;
}
