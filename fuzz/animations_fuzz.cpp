// "animations.cfg": the animated models, their frame counts, sizes and speeds, and the
// animations they make played for a while.
#include <regex>
#include <set>

#include "FuzzData.h"
#include "framework/AnimationsServer.h"
#include "framework/SpritesServer.h"
#include "platform/hgeanim.h"

namespace
{
// A small picture for every texture the game's own file names, so inputs grown from it
// reach the animations.
void WritePictures()
{
    const std::string text = ReadFileBytes(Fuzz::BuiltData() + "/animations.cfg");
    const std::regex picture(R"(\S+\.png)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    for (const std::string& name : names)
        Fuzz::Engine().WritePicture(name, 32, 32, 0xFF808080);
}

void PlayEveryModel(const AnimatedModelsServer& models, const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const AnimatedModel* model = models.GetModel(line.c_str());
        for (unsigned i = 0; model && i < model->GetNumAnimations(); ++i)
        {
            hgeAnimation copy(*model->GetAnimation(i));
            copy.SetMode(HGEANIM_LOOP | HGEANIM_PINGPONG);
            copy.Play();
            for (float step : {0.0f, 0.016f, 1e30f, 0.5f})
                copy.Update(step);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WritePictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Fuzz::WriteData("animations.cfg", data, size))
        return 0;
    SpritesServer sprites(Fuzz::Engine().Hge());
    AnimationsServer animations(Fuzz::Engine().Hge(), &sprites);
    AnimatedModelsServer models(&animations);
    Fuzz::Refusable([&] {
        models.Load("animations.cfg");
        PlayEveryModel(models, Fuzz::Text(data, size));
    });
    return 0;
}
