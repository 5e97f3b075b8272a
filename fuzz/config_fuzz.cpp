// The configuration text: every file in that format (system, GUI, music, tuning, levels,
// bonus game), parsed strictly and leniently, every value read by every getter and the
// whole written back.
#include "FuzzData.h"
#include "framework/Config.h"

namespace
{
// Each getter has a Refusable of its own, so a value that one of them refuses still reaches the
// others.
void ReadEveryValue(const ConfigSection& section)
{
    std::vector<std::string> keys;
    section.GetKeys(keys);
    for (const std::string& key : keys)
    {
        Fuzz::Refusable([&] { section.GetInt(key); });
        Fuzz::Refusable([&] { section.GetFloat(key); });
        Fuzz::Refusable([&] { section.GetHex(key); });
        Fuzz::Refusable([&] { section.GetVector2(key); });
        Fuzz::Refusable([&] { section.GetPointi(key); });
        Fuzz::Refusable([&] { GetDuration(section, key); });
        Fuzz::Refusable([&] { GetSize(section, key, 100.0f); });
    }
}

void ReadAll(const Config& config, const std::string& text)
{
    ReadEveryValue(config.GetSection(nullptr));
    std::vector<std::string> names;
    // Names come from the raw text, between each '[' and the next ']', so "[a] [b]" gives a and b.
    // Without a closing bracket the name is the rest of the text. A bracket inside a value gives a
    // name that may be no section, hence the Refusable below.
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        names.push_back(text.substr(at + 1, text.find(']', at) - at - 1));
    for (const std::string& name : names)
        Fuzz::Refusable([&] { ReadEveryValue(config.GetSection(name.c_str())); });
    std::string written;
    if (config.WriteToString(written))
    {
        // This stands outside Refusable when called from ReadAll: an exception on reading back the
        // written text ends the run as a finding.
        Config back(true);
        back.LoadFromString(written, "back.cfg");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = Fuzz::Text(data, size);
    Config strict(true);
    if (strict.LoadFromString(text, "fuzz.cfg"))
        ReadAll(strict, text);
    Config lenient(true);
    std::vector<std::string> problems;
    if (lenient.LoadLeniently(text, problems))
        ReadAll(lenient, text);
    return 0;
}
