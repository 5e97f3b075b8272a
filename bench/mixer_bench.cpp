// What the sound mixer costs per device buffer (1024 frames, 23 ms of sound)
// in a busy moment of play: the music stream decoding as it goes and a burst
// of piece sounds at semitone pitches on top.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AudioSystem.h"
#include "tests/support/Files.h"

namespace
{
constexpr int BUFFER_FRAMES = 1024;

std::string ReadData(const std::string& name)
{
    const std::string bytes = ReadFileBytes(std::string(GAME_DATA_DIR) + "/" + name);
    if (bytes.empty())
        throw std::runtime_error("no data file " + name);
    return bytes;
}

void BM_MixBuffer(benchmark::State& state)
{
    const int effectVoices = static_cast<int>(state.range(0));
    AudioSystem audio;
    const std::string sound = ReadData("sound/balls_group.ogg");
    const HSTREAM music = audio.Stream_LoadFile(std::string(GAME_DATA_DIR) + "/music/maingame1.ogg");
    audio.Stream_Play(music, true, 100);
    // Separate effects, so the per-effect voice limit leaves every voice sounding.
    std::vector<HEFFECT> effects;
    for (int i = 0; i < effectVoices; ++i)
    {
        if (i % 4 == 0)
            effects.push_back(audio.Effect_Load(sound.data(), sound.size()));
        audio.Effect_PlayEx(effects.back(), 80, (i % 5) * 40 - 80, 1.0f + (i % 13) / 12.0f, true);
    }
    std::vector<float> out(BUFFER_FRAMES * 2);
    for (auto _ : state)
    {
        audio.MixForTest(out.data(), BUFFER_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = audio.GetVoiceCount();
}
} // namespace

BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(16)->Arg(64);
