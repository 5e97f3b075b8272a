// Test helper for the sound and music servers: the engine started with sound
// on the dummy audio driver, and a file server over a temporary data folder
// that the test fills with its own Ogg Vorbis tones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessSuite.h"
#include "platform/AudioSystem.h"
#include "platform/EngineTesting.h"
#include "tests/support/AudioTestOgg.h"
#include "tests/support/HeadlessEngine.h"

class SoundTestEngine : public HeadlessEngine
{
public:
    SoundTestEngine() : HeadlessEngine(32, 32, true) {}
    ~SoundTestEngine() { Hge()->Channel_StopAll(); }

    // True when the engine started and opened the (dummy) sound device.
    bool HasSound() const { return IsStarted() && !Audio()->IsSilent(); }
    // The engine's mixer, to see volumes and voices behind the engine's calls.
    static AudioSystem* Audio() { return &EngineTesting::Audio(); }

    // A tone of that many seconds under the data folder.
    void WriteTone(const std::string& name, float seconds)
    {
        const int frames = static_cast<int>(seconds * 44100.0f);
        const std::vector<unsigned char> ogg = AudioTestOgg::SineOgg(frames, 44100, 1, frames / 100);
        WriteText(name, std::string(ogg.begin(), ogg.end()));
    }
    void Remove(const std::string& name) { std::filesystem::remove(DataDir() / name); }
};

// A test suite over one started engine with sound whose data folder the suite fills first.
class SoundEngineSuite : public EngineSuite<SoundTestEngine>
{
protected:
    // Every test starts with sound on and nothing sounding.
    void SetUp() override
    {
        ASSERT_TRUE(s_engine->HasSound());
        s_engine->Hge()->Channel_StopAll();
    }
};
