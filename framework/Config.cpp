#include "framework/Config.h"

#include "framework/FileServer.h"
#include "framework/FileUtil.h"
#include "base/FormattedException.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
bool IsSpace(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next line without its line feed; the text moves past it.
std::string_view ReadLine(std::string_view& text)
{
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// Reads a decimal int as "%d" of sscanf would (leading blanks skipped, the rest
// ignored), refusing values out of the int's range.
bool ScanInt(const char*& text, int& value)
{
    errno = 0;
    char* end = nullptr;
    const long long read = strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    text = end;
    value = static_cast<int>(read);
    return true;
}

// Text that a line of the file holds as it is: no comment sign, no line break,
// no blanks at the ends that reading would strip.
bool IsWritable(const std::string& text)
{
    return text.find_first_of(std::string_view("#\n\0", 3)) == std::string::npos && Trimmed(text).size() == text.size();
}

bool IsWritableSectionName(const std::string& name)
{
    return !name.empty() && name.find_first_of(std::string_view("]=#\n\0", 5)) == std::string::npos;
}

std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

[[noreturn]] void ThrowBadValue(const char* message, const std::string& key)
{
    throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__).Format(message, key.c_str());
}
} // namespace

const std::string& ConfigSection::_GetRawStr(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("ConfigSection::_GetRawStr(): invalid param %s", key.c_str());
    return it->second;
}

int ConfigSection::GetInt(const std::string& key) const
{
    const char* text = _GetRawStr(key).c_str();
    int value = 0;
    if (!ScanInt(text, value))
        ThrowBadValue("Config::GetInt(): param value is not int for %s", key);
    return value;
}

float ConfigSection::GetFloat(const std::string& key) const
{
    float value = 0;
    if (sscanf(_GetRawStr(key).c_str(), "%f", &value) != 1)
        ThrowBadValue("Config::GetFloat(): param value is not float for %s", key);
    return value;
}

bool ConfigSection::GetBool(const std::string& key) const
{
    return GetInt(key) != 0;
}

unsigned ConfigSection::GetHex(const std::string& key) const
{
    const char* text = _GetRawStr(key).c_str();
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = strtoull(text, &end, 16);
    if (end == text || errno == ERANGE || value > 0xFFFFFFFFull)
        ThrowBadValue("Config::GetHex(): param value is not int for %s", key);
    return static_cast<unsigned>(value);
}

Vector2 ConfigSection::GetVector2(const std::string& key) const
{
    Vector2 value(0, 0);
    if (sscanf(_GetRawStr(key).c_str(), "%f %f", &value.x, &value.y) != 2)
        ThrowBadValue("Config::GetVector2(): param value is not Vector2 for %s", key);
    return value;
}

Pointi ConfigSection::GetPointi(const std::string& key) const
{
    const char* text = _GetRawStr(key).c_str();
    Pointi value(0, 0);
    if (!ScanInt(text, value.x) || !ScanInt(text, value.y))
        ThrowBadValue("Config::GetPointi(): param value is not Pointi for %s", key);
    return value;
}

std::string ConfigSection::GetString(const std::string& key) const
{
    return _GetRawStr(key);
}

void ConfigSection::SetInt(int value, const std::string& key)
{
    SetString(std::to_string(value), key);
}

void ConfigSection::SetFloat(float value, const std::string& key)
{
    SetString(Formatted("%0.3f", value), key);
}

void ConfigSection::SetBool(bool value, const std::string& key)
{
    SetString(value ? "1" : "0", key);
}

void ConfigSection::SetVector2(const Vector2& value, const std::string& key)
{
    SetString(Formatted("%0.3f %0.3f", value.x, value.y), key);
}

void ConfigSection::SetPointi(const Pointi& value, const std::string& key)
{
    SetString(Formatted("%d %d", value.x, value.y), key);
}

void ConfigSection::SetString(const std::string& value, const std::string& key)
{
    m_values[key] = value;
}

void ConfigSection::GetKeys(std::vector<std::string>& out) const
{
    out.clear();
    for (const auto& [key, value] : m_values)
        out.push_back(key);
}

bool ConfigSection::Parse(std::string_view& text, std::string& nextSection)
{
    m_values.clear();
    nextSection.clear();
    while (!text.empty())
    {
        std::string_view line = ReadLine(text);
        line = line.substr(0, line.find('#'));
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
        {
            line = Trimmed(line);
            if (line.empty())
                continue;
            const size_t close = line.find(']');
            if (line.front() != '[' || close == std::string_view::npos)
                return Fail();
            nextSection = line.substr(1, close - 1);
            return true;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key.empty())
            return Fail();
        m_values[std::string(key)] = Trimmed(line.substr(equals + 1));
    }
    return true;
}

bool ConfigSection::Fail()
{
    m_values.clear();
    return false;
}

bool ConfigSection::Write(std::string& out) const
{
    for (const auto& [key, value] : m_values)
    {
        if (key.empty() || key.find('=') != std::string::npos || !IsWritable(key) || !IsWritable(value))
            return false;
        out += key + " = " + value + "\n";
    }
    out += "\n";
    return true;
}

Config::Config(bool noFileServer) : m_noFileServer(noFileServer) {}

bool Config::Load(const std::string& name)
{
    std::string text;
    if (m_noFileServer)
        ReadFileToString(name, text);
    else
    {
        ASSERT(g_fileServer != nullptr);
        g_fileServer->ReadFile(name, text);
    }
    return LoadFromString(text);
}

bool Config::LoadFromString(const std::string& text)
{
    Clear();
    // A zero byte ends the text.
    std::string_view rest(text.c_str());
    if (rest.empty())
        return false;
    std::string next;
    bool ok = m_root.Parse(rest, next);
    while (ok && !next.empty())
    {
        const auto [it, added] = m_sections.emplace(next, ConfigSection());
        ok = added && it->second.Parse(rest, next);
    }
    if (!ok)
        Clear();
    return ok;
}

bool Config::Save(const std::string& path) const
{
    ASSERT(m_noFileServer);
    std::string text;
    if (!WriteToString(text))
        return false;
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written =
        fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0 && fsync(fileno(file)) == 0;
    return fclose(file) == 0 && written;
}

bool Config::WriteToString(std::string& text) const
{
    text.clear();
    if (!m_root.Write(text))
        return false;
    for (const auto& [name, section] : m_sections)
    {
        if (!IsWritableSectionName(name))
            return false;
        text += "[" + name + "]\n";
        if (!section.Write(text))
            return false;
    }
    return true;
}

const ConfigSection& Config::GetSection(const char* name) const
{
    if (name == nullptr)
        return m_root;
    const auto it = m_sections.find(name);
    if (it == m_sections.end())
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("Config::GetSection(): sectionName '%s' invalid", name);
    return it->second;
}

ConfigSection& Config::GetSection(const char* name)
{
    return const_cast<ConfigSection&>(static_cast<const Config*>(this)->GetSection(name));
}

ConfigSection& Config::SectionForWrite(const char* name)
{
    return name == nullptr ? m_root : m_sections[name];
}

void Config::Clear()
{
    m_root = ConfigSection();
    m_sections.clear();
}

int Config::GetInt(const std::string& key, const char* section) const
{
    return GetSection(section).GetInt(key);
}
float Config::GetFloat(const std::string& key, const char* section) const
{
    return GetSection(section).GetFloat(key);
}
bool Config::GetBool(const std::string& key, const char* section) const
{
    return GetSection(section).GetBool(key);
}
unsigned Config::GetHex(const std::string& key, const char* section) const
{
    return GetSection(section).GetHex(key);
}
Vector2 Config::GetVector2(const std::string& key, const char* section) const
{
    return GetSection(section).GetVector2(key);
}
Pointi Config::GetPointi(const std::string& key, const char* section) const
{
    return GetSection(section).GetPointi(key);
}
std::string Config::GetString(const std::string& key, const char* section) const
{
    return GetSection(section).GetString(key);
}

void Config::SetInt(int value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetInt(value, key);
}
void Config::SetFloat(float value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetFloat(value, key);
}
void Config::SetBool(bool value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetBool(value, key);
}
void Config::SetVector2(const Vector2& value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetVector2(value, key);
}
void Config::SetPointi(const Pointi& value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetPointi(value, key);
}
void Config::SetString(const std::string& value, const std::string& key, const char* section)
{
    SectionForWrite(section).SetString(value, key);
}

void Config::GetKeys(std::vector<std::string>& out, const char* section) const
{
    GetSection(section).GetKeys(out);
}
