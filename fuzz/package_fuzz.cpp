// A package file of the data folder: its header and directory when the folder is listed,
// then reads of the files a package of the game's data holds.
#include "FuzzData.h"
#include "framework/FileServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Fuzz::WriteData("game.pak", data, size))
        return 0;
    for (const char* name : {"sysconfig.cfg", "config.cfg", "gui.cfg", "levels.cfg", "fonts/font.fnt", "gfx/cursor.png",
                             "sound/check.ogg", "game.pak"})
    {
        std::string text;
        g_fileServer->ReadFile(name, text);
        Fuzz::Refusable([&] {
            if (const HTEXTURE texture = g_fileServer->LoadTexture(name, false))
                Fuzz::Engine().Hge()->Texture_Free(texture);
        });
    }
    return 0;
}
