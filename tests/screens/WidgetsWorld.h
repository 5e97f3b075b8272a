// Test helper for the screens' buttons and pop-ups: the whole game on the built
// data at a step exact in binary, a bare host window for controls, and
// read-backs of which picture an object shows and which sounds have played.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "framework/Config.h"
#include "framework/Obj.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "framework/Wnd.h"
#include "platform/hgesprite.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ThrownMessage.h"

class WidgetsWorld : public GameWorld
{
protected:
    // Exact in binary, so the timers reach 0 exactly.
    static constexpr float EXACT_STEP = 0.125f;

    void SetUp() override
    {
        GameWorld::SetUp();
        EngineTesting::SetFixedStep(EXACT_STEP);
    }

    // An id no game window uses.
    static constexpr int HOST_ID = 90;

    // A plain window registered as HOST_ID (not yet pushed).
    static Wnd* AddHost()
    {
        Wnd* host = new Wnd(nullptr, false);
        g_gui->AddWindow(HOST_ID, host);
        return host;
    }

    // The texture the object's sprite draws from, and the one of a data path.
    static HTEXTURE TextureOf(const StaticSpriteObj* obj)
    {
        return g_app->GetSpritesServer()->GetSprite(obj->GetSpriteId())->GetTexture();
    }
    static HTEXTURE Texture(const std::string& path) { return g_app->GetSpritesServer()->GetTexture(path); }

    // The channel a sound of the sound folder last played on, 0 before it ever played.
    static HCHANNEL ChannelOf(const char* soundName)
    {
        SoundsServer* sounds = g_app->GetSoundsServer();
        return sounds->GetChannel(sounds->LoadSound(soundName));
    }
    static bool IsPlaying(const char* soundName)
    {
        SoundsServer* sounds = g_app->GetSoundsServer();
        return sounds->IsSoundPlaying(sounds->LoadSound(soundName));
    }

    // The live objects of the window.
    static int CountObjects(Wnd* wnd)
    {
        int count = 0;
        for (Obj* o : wnd->GetObjContainer())
            count += o->IsAlive() ? 1 : 0;
        return count;
    }

    // Reloads "gui.cfg" from the built data, undoing a test's changes.
    static void ReloadGui() { DropGuiKey("", ""); }
    // Reloads "gui.cfg" from the built data without the one key of the section.
    static void DropGuiKey(const std::string& section, const std::string& key)
    {
        std::ifstream in(std::string(GAME_DATA_DIR) + "/gui.cfg");
        std::ostringstream text;
        std::string line, current;
        while (std::getline(in, line))
        {
            if (!line.empty() && line[0] == '[')
                current = line.substr(1, line.find(']') - 1);
            const bool dropped = !key.empty() && current == section && line.rfind(key + " ", 0) == 0;
            if (!dropped)
                text << line << '\n';
        }
        ASSERT_TRUE(g_gui->GetConfig().LoadFromString(text.str(), "gui.cfg"));
    }
};
