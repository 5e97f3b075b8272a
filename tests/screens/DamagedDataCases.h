// Test helper for the damaged-data test: the cases made from the data files themselves.
// Every key of "gui.cfg", "config.cfg" and "levels.cfg" gets each damage its value can
// take (missing, empty, cut, garbage, and out of range: huge, negative, not a number, zero,
// or far too long), and every picture those keys name gets its own (missing, empty, cut,
// garbage). Nothing here is the game's: the files are read line by line as a person would.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"

namespace DamagedData
{
namespace fs = std::filesystem;

// One key of a data file as the file writes it; the section is empty for the root.
struct DataKey
{
    std::string file;
    std::string section;
    std::string key;
    std::string value;
};

enum class Damage
{
    MISSING,
    EMPTY,
    CUT,          // the first half of the value, or of the file
    GARBAGE,      // letters that mean nothing, as long as the value or the file
    HUGE_NUMBER,  // each number of the value at the top of its type
    NEGATIVE,     // each number at the bottom
    NOT_A_NUMBER, // each number "nan"
    ZERO,         // each number 0
    LONG,         // a value of 5000 characters
};

inline const char* DamageName(Damage d)
{
    const char* names[] = {"missing", "empty", "cut", "garbage", "huge", "negative", "nan", "zero", "long"};
    return names[static_cast<int>(d)];
}

// A key's value damaged one way; value is what the file then holds (none when missing).
struct KeyCase
{
    DataKey at;
    Damage damage;
    std::optional<std::string> value;
};

// A picture named by the data, damaged one way.
struct PictureCase
{
    std::string path;
    std::vector<DataKey> namedBy;
    Damage damage;
};

inline std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The keys of a configuration text in file order: comments cut, a header opening its section.
inline std::vector<DataKey> ReadKeys(const std::string& file, const std::string& text)
{
    std::vector<DataKey> keys;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line))
    {
        line = Trimmed(line.substr(0, line.find('#')));
        if (!line.empty() && line[0] == '[')
            section = line.substr(1, line.find(']') - 1);
        else if (const size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back({file, section, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))});
    }
    return keys;
}

// The text with the key's line written as "key = value", or left out for no value.
inline std::string WithValue(const std::string& text, const DataKey& at, const std::optional<std::string>& value)
{
    std::istringstream lines(text);
    std::string out, line, section;
    bool done = false;
    while (std::getline(lines, line))
    {
        const std::string bare = Trimmed(line.substr(0, line.find('#')));
        if (!bare.empty() && bare[0] == '[')
            section = bare.substr(1, bare.find(']') - 1);
        const size_t equals = bare.find('=');
        if (!done && section == at.section && equals != std::string::npos && Trimmed(bare.substr(0, equals)) == at.key)
        {
            done = true;
            if (value)
                out += at.key + " = " + *value + "\n";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// The value split into numbers and what lies between them; empty when some part is no number.
inline std::vector<std::string> NumberTokens(const std::string& value)
{
    static const std::regex TOKEN("[^ \t,;()]+");
    std::vector<std::string> tokens;
    for (auto it = std::sregex_iterator(value.begin(), value.end(), TOKEN); it != std::sregex_iterator(); ++it)
    {
        const std::string token = it->str();
        char* end = nullptr;
        std::strtod(token.c_str(), &end);
        if (end == token.c_str() || *end != '\0' || std::isalpha(static_cast<unsigned char>(token[0])))
            return {};
        tokens.push_back(token);
    }
    return tokens;
}

// Each number of the value replaced; an integer by its own bound, a decimal by the other.
inline std::string EachNumberAs(const std::string& value, const std::string& integer, const std::string& decimal)
{
    static const std::regex TOKEN("[^ \t,;()]+");
    std::string out;
    std::smatch match;
    std::string rest = value;
    while (std::regex_search(rest, match, TOKEN))
    {
        const bool isDecimal = match.str().find_first_of(".eE") != std::string::npos;
        out += match.prefix().str() + (isDecimal ? decimal : integer);
        rest = match.suffix().str();
    }
    return out + rest;
}

// Letters of no meaning, as long as the text (at least 4), the same for the same length.
inline std::string Garbage(size_t size)
{
    std::string letters(std::max<size_t>(size, 4), 'q');
    unsigned state = 2024u + static_cast<unsigned>(size);
    for (char& c : letters)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    letters[0] = 'z'; // never a number's start, nor a hexadecimal digit
    return letters;
}

// Every damage the value can take; a damage that leaves it as it was, or as another one
// leaves it, is not repeated.
inline std::vector<KeyCase> CasesOf(const DataKey& at)
{
    std::vector<KeyCase> cases{{at, Damage::MISSING, std::nullopt}, {at, Damage::EMPTY, ""}};
    const std::string cut = Trimmed(at.value.substr(0, at.value.size() / 2));
    if (!cut.empty() && cut != at.value)
        cases.push_back({at, Damage::CUT, cut});
    cases.push_back({at, Damage::GARBAGE, Garbage(at.value.size())});
    if (NumberTokens(at.value).empty())
    {
        const bool picture = at.value.size() > 4 && at.value.substr(at.value.size() - 4) == ".png";
        cases.push_back(
            {at, Damage::LONG, picture ? "gfx/" + std::string(5000, 'x') + ".png" : std::string(5000, 'x')});
        return cases;
    }
    cases.push_back({at, Damage::HUGE_NUMBER, EachNumberAs(at.value, "2147483647", "1e30")});
    cases.push_back({at, Damage::NEGATIVE, EachNumberAs(at.value, "-2147483648", "-1e30")});
    cases.push_back({at, Damage::NOT_A_NUMBER, EachNumberAs(at.value, "nan", "nan")});
    const std::string zero = EachNumberAs(at.value, "0", "0");
    if (zero != at.value)
        cases.push_back({at, Damage::ZERO, zero});
    return cases;
}

// The files of the data folder (paths under it, '/' between folders).
inline std::vector<std::string> DataFiles(const fs::path& data)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), data).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The pictures the keys name: a path of its own, or every data file a pattern ("%d", "%c")
// makes; each with the keys that name it.
inline std::vector<PictureCase> PictureCases(const std::vector<DataKey>& keys, const fs::path& data)
{
    const std::vector<std::string> files = DataFiles(data);
    std::map<std::string, std::vector<DataKey>> named;
    for (const DataKey& k : keys)
    {
        if (k.value.find('%') != std::string::npos)
        {
            std::string pattern;
            for (size_t i = 0; i < k.value.size(); ++i)
            {
                if (k.value[i] == '%' && i + 1 < k.value.size() && (k.value[i + 1] == 'd' || k.value[i + 1] == 'c'))
                    pattern += k.value[++i] == 'd' ? "[0-9]+" : "[a-z]";
                else if (std::isalnum(static_cast<unsigned char>(k.value[i])) || k.value[i] == '/' || k.value[i] == '_')
                    pattern += k.value[i];
                else
                    pattern += std::string("\\") + k.value[i];
            }
            const std::regex match(pattern);
            for (const std::string& file : files)
                if (std::regex_match(file, match))
                    named[file].push_back(k);
        }
        else if (k.value.size() > 4 && k.value.substr(k.value.size() - 4) == ".png")
            named[k.value].push_back(k);
    }
    std::vector<PictureCase> cases;
    for (const auto& [path, by] : named)
        for (Damage d : {Damage::MISSING, Damage::EMPTY, Damage::CUT, Damage::GARBAGE})
            cases.push_back({path, by, d});
    return cases;
}

// A file's bytes damaged: emptied, its first half kept, or letters of the same length.
inline std::string DamagedBytes(const std::string& bytes, Damage d)
{
    switch (d)
    {
    case Damage::EMPTY:
        return "";
    case Damage::CUT:
        return bytes.substr(0, bytes.size() / 2);
    default:
        return Garbage(bytes.size());
    }
}
} // namespace DamagedData
