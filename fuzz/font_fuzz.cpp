// A font description: its header, bitmap and letters, then text measured and drawn with it.
#include "FuzzData.h"
#include "framework/FontServer.h"
#include "platform/hgefont.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Small pictures under the names the game's fonts give, so grown inputs find them.
    for (const char* name : {"fonts/font.png", "fonts/font_combo.png", "fonts/font_big.png"})
        Fuzz::Engine().WritePicture(name, 64, 64, 0xFFFFFFFF);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Fuzz::WriteData("fonts/fuzz.fnt", data, size))
        return 0;
    FontServer fonts;
    Fuzz::Refusable([&] {
        const int id = fonts.AddFont("fonts/fuzz.fnt");
        fonts.GetTextSize(id, "0123456789 Score\nx");
        Fuzz::Engine().BeginFrame();
        fonts.PrintText(id, "12345 +67\nAB", HGETEXT_CENTER | HGETEXT_MIDDLE, Vector2(32.0f, 32.0f), 2.0f, 0.5f);
        Fuzz::Engine().EndFrame();
    });
    return 0;
}
