#pragma once

#include "base/FormattedException.h"
#include "framework/Pointi.h"
#include "framework/Vector2.h"

#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One section of a configuration text: keys with raw values, in byte order.
// The getters throw on a missing key or a malformed value, naming the file and
// section they come from when the section knows them.
class ConfigSection
{
public:
    // Where the section comes from, as errors name it: "levels.cfg [Level2]"; empty when unknown.
    const std::string& GetWhere() const { return m_where; }
    void SetWhere(const std::string& where) { m_where = where; }

    // The raw value; a missing key throws.
    const std::string& _GetRawStr(const std::string& key) const;
    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    // An int value; anything but 0 is true.
    bool GetBool(const std::string& key) const;
    // A hexadecimal 32-bit value such as an ARGB colour.
    unsigned GetHex(const std::string& key) const;
    // Two floats: "x y".
    Vector2 GetVector2(const std::string& key) const;
    // Two ints: "x y".
    Pointi GetPointi(const std::string& key) const;
    std::string GetString(const std::string& key) const;

    // The setters add the key or replace its value.
    void SetInt(int value, const std::string& key);
    void SetFloat(float value, const std::string& key);
    void SetBool(bool value, const std::string& key);
    void SetVector2(const Vector2& value, const std::string& key);
    void SetPointi(const Pointi& value, const std::string& key);
    void SetString(const std::string& value, const std::string& key);

    // The keys in sorted order.
    void GetKeys(std::vector<std::string>& out) const;
    // Reads key lines from the text (consuming it) until a section header, whose
    // name goes to nextSection, or the end (nextSection empty). On a bad line the
    // section is left empty and the result is false.
    bool Parse(std::string_view& text, std::string& nextSection);
    // As Parse, counting lines on from line and describing each bad line in problems;
    // with skipBadLines a bad line is left out instead of failing the section, and a key line
    // that holds a zero byte or is the text's last one without its line feed counts as bad.
    bool Parse(std::string_view& text, std::string& nextSection, int& line, std::vector<std::string>& problems,
               bool skipBadLines);
    // Appends "key = value" lines and one empty line; false when a key or value
    // could not be read back as written.
    bool Write(std::string& out) const;

private:
    // Empties the section after a bad line; always false.
    bool Fail();
    // Throws the getter's message about the key, the section's place in front.
    [[noreturn]] void ThrowBadValue(const char* message, const std::string& key) const;

    std::map<std::string, std::string> m_values;
    std::string m_where;
};

// Checked reads of numbers a frame loop, a timer or an allocation depends on. Each reads
// the key as its getter does and throws "<where>: <key> <problem>" for a value out of range.
[[noreturn]] void FailConfigValue(const ConfigSection& section, const std::string& key, const std::string& problem);
int GetIntInRange(const ConfigSection& section, const std::string& key, int least, int greatest);
float GetFloatInRange(const ConfigSection& section, const std::string& key, float least, float greatest);
// A length of time in seconds: 0 to MAX_DURATION.
float GetDuration(const ConfigSection& section, const std::string& key);
// Two sizes, each from 1 to greatest.
Vector2 GetSize(const ConfigSection& section, const std::string& key, float greatest);

// Runs read; an error it throws that does not name where it comes from yet (a check of
// its own, an assertion) is thrown again with "<where>: " in front. The getters' errors
// name their file and section already.
template <typename ReadFn> void ReadNamingFile(const std::string& where, ReadFn read)
{
    try
    {
        read();
    }
    catch (const std::exception& e)
    {
        if (std::string_view(e.what()).find(where) != std::string_view::npos)
            throw;
        throw FormattedException("%s: %s", where.c_str(), e.what());
    }
}

// The longest fade, pop-up or pause a data file may ask for, in seconds.
constexpr float MAX_DURATION = 60.0f;

// A configuration file in memory: the keys before any header form the root
// section, then named sections.
class Config
{
public:
    // Without the file server the file is read from and written to disk as named; only then may it be saved.
    explicit Config(bool noFileServer = false);

    // Reads and parses the file; false for a missing, empty or malformed file, which leaves the
    // config empty. Errors of its getters name the file from then on.
    bool Load(const std::string& name);
    // Parses the text; false for an empty or malformed one, which leaves the config empty.
    // fileName, when given, is the name errors show.
    bool LoadFromString(const std::string& text, const std::string& fileName = std::string());
    // Parses what it can of the text: a bad line is skipped and described in problems, a
    // repeated section adds to the first. A zero byte or a last line cut short (no line feed)
    // costs only the line it is on. False only for an empty text.
    bool LoadLeniently(const std::string& text, std::vector<std::string>& problems);
    // Why the last Load or LoadFromString failed: "'sysconfig.cfg' is missing" and the like.
    const std::string& GetLoadProblem() const { return m_loadProblem; }
    // Writes the whole config to the path; false when it cannot be written completely.
    bool Save(const std::string& path) const;
    // The file's text; false when some key or value could not be read back as written.
    bool WriteToString(std::string& text) const;

    // The named section (null: the root); an unknown name throws.
    const ConfigSection& GetSection(const char* name) const;
    ConfigSection& GetSection(const char* name);

    int GetInt(const std::string& key, const char* section = nullptr) const;
    float GetFloat(const std::string& key, const char* section = nullptr) const;
    bool GetBool(const std::string& key, const char* section = nullptr) const;
    unsigned GetHex(const std::string& key, const char* section = nullptr) const;
    Vector2 GetVector2(const std::string& key, const char* section = nullptr) const;
    Pointi GetPointi(const std::string& key, const char* section = nullptr) const;
    std::string GetString(const std::string& key, const char* section = nullptr) const;

    // The setters create the section when it is missing.
    void SetInt(int value, const std::string& key, const char* section = nullptr);
    void SetFloat(float value, const std::string& key, const char* section = nullptr);
    void SetBool(bool value, const std::string& key, const char* section = nullptr);
    void SetVector2(const Vector2& value, const std::string& key, const char* section = nullptr);
    void SetPointi(const Pointi& value, const std::string& key, const char* section = nullptr);
    void SetString(const std::string& value, const std::string& key, const char* section = nullptr);

    // The keys of the section (null: the root); an unknown name throws.
    void GetKeys(std::vector<std::string>& out, const char* section = nullptr) const;

private:
    void Clear();
    ConfigSection& SectionForWrite(const char* name);
    // Parses the text into the sections; problems and skipBadLines as for ConfigSection::Parse.
    bool ParseText(const std::string& text, std::vector<std::string>& problems, bool skipBadLines);
    std::string SectionWhere(const std::string& name) const;

    ConfigSection m_root;
    std::map<std::string, ConfigSection> m_sections;
    bool m_noFileServer;    // the profile and settings: plain disk files, writable
    std::string m_fileName; // as errors name it; empty when unknown
    std::string m_loadProblem;
};
