// Test helper for the sound and music servers: the engine started with sound
// on the dummy audio driver, and a file server over a temporary data folder
// that the test fills with its own Ogg Vorbis tones.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "framework/FileServer.h"
#include "platform/AudioSystem.h"
#include "platform/hge.h"
#include "tests/platform/AudioTestOgg.h"

class SoundTestEngine
{
public:
    SoundTestEngine()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_USESOUND, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, 32);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 32);
        m_started = m_hge->System_Initiate();
    }

    ~SoundTestEngine()
    {
        delete g_fileServer;
        g_fileServer = nullptr;
        m_hge->Channel_StopAll();
        m_hge->System_Shutdown();
        m_hge->Release();
    }

    HGE* Hge() const { return m_hge; }
    // True when the engine started and opened the (dummy) sound device.
    bool HasSound() const { return m_started && !Audio()->IsSilent(); }
    // The engine's mixer, to see volumes and voices behind the engine's calls.
    static AudioSystem* Audio() { return AudioSystem::GetInstance(); }

    // A tone of that many seconds under the data folder.
    void WriteTone(const std::string& name, float seconds)
    {
        const int frames = static_cast<int>(seconds * 44100.0f);
        const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(frames, 44100, 1, frames / 100);
        m_data.Write(name, std::string(ogg.begin(), ogg.end()));
    }
    void WriteText(const std::string& name, const std::string& text) { m_data.Write(name, text); }
    void Remove(const std::string& name) { std::filesystem::remove(m_data / name); }

    // Lists the data folder (or another one) as it is now; call after writing the files.
    void StartFileServer(const std::string& folder = "")
    {
        delete g_fileServer;
        g_fileServer = new FileServer(m_hge, (folder.empty() ? m_data.Path() : folder).c_str());
    }

private:
    TempFolder m_data;
    HGE* m_hge;
    bool m_started = false;
};

// A test suite over one started engine whose data folder the suite fills first.
class SoundEngineSuite : public ::testing::Test
{
protected:
    static void StartEngine(void (*writeData)(SoundTestEngine&))
    {
        s_engine = new SoundTestEngine();
        writeData(*s_engine);
        s_engine->StartFileServer();
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }
    // Every test starts with sound on and nothing sounding.
    void SetUp() override
    {
        ASSERT_TRUE(s_engine->HasSound());
        s_engine->Hge()->Channel_StopAll();
    }

    inline static SoundTestEngine* s_engine = nullptr;
};
