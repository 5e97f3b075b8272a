#pragma once

#include "framework/Pointi.h"
#include "framework/Vector2.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One section of a configuration text: keys with raw values, in byte order.
// The getters throw on a missing key or a malformed value.
class ConfigSection
{
public:
    // The raw value; a missing key throws.
    const std::string& _GetRawStr(const std::string& key) const;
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
    // Appends "key = value" lines and one empty line; false when a key or value
    // could not be read back as written.
    bool Write(std::string& out) const;

private:
    // Empties the section after a bad line; always false.
    bool Fail();

    std::map<std::string, std::string> m_values;
};

// A configuration file in memory: the keys before any header form the root
// section, then named sections.
class Config
{
public:
    // Without the file server the file is read from and written to disk as named; only then may it be saved.
    explicit Config(bool noFileServer = false);

    // Reads and parses the file; false for a missing, empty or malformed file, which leaves the config empty.
    bool Load(const std::string& name);
    // Parses the text; false for an empty or malformed one, which leaves the config empty.
    bool LoadFromString(const std::string& text);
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

    ConfigSection m_root;
    std::map<std::string, ConfigSection> m_sections;
    bool m_noFileServer; // the profile and settings: plain disk files, writable
};
