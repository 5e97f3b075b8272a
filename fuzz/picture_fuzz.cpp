// A picture file, decoded as the engine decodes every texture, and drawn.
#include "FuzzData.h"
#include "platform/hgesprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A size of 0 would make the engine take the bytes for a path; the game never loads 0 bytes.
    if (size == 0)
        return 0;
    HGE* hge = Fuzz::Engine().Hge();
    Fuzz::Refusable([&] {
        const HTEXTURE texture = hge->Texture_Load(reinterpret_cast<const char*>(data), DWORD(size));
        hgeSprite sprite(texture, 0.0f, 0.0f, float(hge->Texture_GetWidth(texture)),
                         float(hge->Texture_GetHeight(texture)));
        Fuzz::Engine().BeginFrame();
        sprite.RenderEx(8.0f, 8.0f, 0.3f, 0.5f, 0.5f);
        Fuzz::Engine().EndFrame();
        hge->Texture_Free(texture);
    });
    return 0;
}
