/*
 * Turns "key = value" text with "[name]" headers into sections of raw strings, and those sections
 * back into text. Config::ParseText calls ConfigSection::Parse once per section: each call
 * consumes its lines from a shared string view and hands back the name in the next header, while
 * one line counter runs through the whole text. Values stay strings until a getter converts them,
 * so a malformed number shows up at the read, not at the load. Setters format values to strings
 * without checking them; the check that they can be read back comes when the text is written. The
 * range-checked readers at the end build on the getters.
 */
#include "framework/Config.h"

#include "base/FormattedException.h"
#include "framework/FileServer.h"
#include "framework/FileUtil.h"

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
    // isspace is undefined for negative values, and a plain char above 127 may be negative, hence
    // the cast.
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// The carriage return counts as a blank, so lines ending in CR LF read the same as lines ending in
// LF. The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next line without its line feed; the text moves past it. ended tells whether the
// line had its line feed.
std::string_view ReadLine(std::string_view& text, bool& ended)
{
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    ended = end != std::string_view::npos;
    // Without a line feed the rest of the text is the line, and the view becomes empty, which ends
    // the loop in Parse.
    text.remove_prefix(ended ? end + 1 : text.size());
    return line;
}

// What makes a key line unreadable when bad lines are skipped (a zero byte, or a last line
// that lost its line feed, so its value may have lost its end too); null when it is sound.
const char* DamageOf(std::string_view line, bool ended, bool lenient)
{
    if (line.find('\0') != std::string_view::npos)
        return "holds a zero byte";
    // A last line "Volume = 5" may be what is left of "Volume = 50", and nothing in the line can
    // tell. A strict read accepts it as it stands.
    if (lenient && !ended)
        return "is cut short at the end of the file";
    return nullptr;
}

// Reads a decimal int as "%d" of sscanf would (leading blanks skipped, the rest
// ignored), refusing values out of the int's range.
bool ScanInt(const char*& text, int& value)
{
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long read = strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    // The text moves past the number only on success, so a second call reads the next one: "12 34"
    // gives 12 and leaves " 34".
    text = end;
    value = static_cast<int>(read);
    return true;
}

// Text that a line of the file holds as it is: no comment sign, no line break,
// no blanks at the ends that reading would strip.
bool IsWritable(const std::string& text)
{
    // The length 3 is given because a view made from the bare literal would stop at its zero byte.
    // A value "a#b" is refused since it would read back as "a"; an empty text passes.
    return text.find_first_of(std::string_view("#\n\0", 3)) == std::string::npos && Trimmed(text).size() == text.size();
}

bool IsWritableSectionName(const std::string& name)
{
    // A line with '=' is parsed as a key line before headers are looked for, so '=' cannot stand
    // in a name, and the first ']' would end it. An empty name is how Parse reports the end of the
    // text. Blanks at the ends are allowed, because Parse keeps what is between the brackets
    // untrimmed.
    return !name.empty() && name.find_first_of(std::string_view("]=#\n\0", 5)) == std::string::npos;
}

// The attribute makes the compiler check the arguments against the format.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...)
{
    // Longer results are cut to 127 characters. The widest number text, two floats of the largest
    // magnitude with three decimals, takes 89.
    char text[128];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// "<where>: " in front of an error, or nothing when the place is unknown.
std::string Prefix(const std::string& where)
{
    return where.empty() ? std::string() : where + ": ";
}

std::string LineProblem(int line, const std::string& problem)
{
    return "line " + std::to_string(line) + ": " + problem;
}
} // namespace

void ConfigSection::ThrowBadValue(const char* message, const std::string& key) const
{
    // The message is itself a format and must hold exactly one %s, for the key. The finished text
    // is then passed as an argument, so a percent sign in a key or file name is not taken for a
    // format.
    char text[FormattedException::MESSAGE_BUFFER_SIZE];
    snprintf(text, sizeof(text), message, key.c_str());
    throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__).Format("%s%s", Prefix(m_where).c_str(), text);
}

// The reference points into the map: it lasts until the section is cleared, parsed again or
// destroyed, and setting the key changes the string behind it.
const std::string& ConfigSection::_GetRawStr(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        ThrowBadValue("ConfigSection::_GetRawStr(): invalid param %s", key);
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
    // Text after the number is ignored, and "nan" or "inf" can be read as floats; GetFloatInRange
    // refuses them where a bound matters.
    float value = 0;
    if (sscanf(_GetRawStr(key).c_str(), "%f", &value) != 1)
        ThrowBadValue("Config::GetFloat(): param value is not float for %s", key);
    return value;
}

bool ConfigSection::GetBool(const std::string& key) const
{
    // A word such as "true" has no digits and throws, while 2 and -1 both count as true.
    return GetInt(key) != 0;
}

unsigned ConfigSection::GetHex(const std::string& key) const
{
    const char* text = _GetRawStr(key).c_str();
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = strtoull(text, &end, 16);
    // The value is read in 64 bits so that too many digits are noticed: "1FFFFFFFF" is refused
    // instead of losing its top digit. "-1" wraps to the largest 64-bit value and is refused too.
    // A leading "0x" is accepted.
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
    // The first scan leaves the text just after x, and the second skips the blanks before y. "10
    // 20" works; "10,20" throws, because the second scan starts at the comma.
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
    // Three decimals are kept, so a value read back may differ from the one set: 0.0004 is stored
    // as "0.000".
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
    // Nothing is checked here: a value with a '#' or a line feed is stored and read back from
    // memory, but makes Write return false later.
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
    int line = 0;
    std::vector<std::string> problems;
    // The strict form for a single section: line numbers start afresh and the problem texts are
    // dropped.
    return Parse(text, nextSection, line, problems, false);
}

bool ConfigSection::Parse(std::string_view& text, std::string& nextSection, int& lineNumber,
                          std::vector<std::string>& problems, bool skipBadLines)
{
    // Old values go first, so a section parsed again holds just the new text's keys. Its place for
    // errors, m_where, stays.
    m_values.clear();
    nextSection.clear();
    while (!text.empty())
    {
        ++lineNumber;
        bool ended = false;
        std::string_view line = ReadLine(text, ended);
        // The comment is cut before '=' is looked for, so "# a = b" is a blank line and "k = 1 #
        // note" gives "1". A '#' therefore cannot be part of a value.
        line = line.substr(0, line.find('#'));
        const size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string_view::npos)
        {
            line = Trimmed(line);
            if (line.empty())
                continue;
            const size_t close = line.find(']');
            if (line.find('\0') != std::string_view::npos)
                problem = "holds a zero byte";
            else if (line.front() == '[' && close != std::string_view::npos)
            {
                // For "[Level2]" the bracket closes at 7, so 6 characters are taken from position
                // 1. Text after the ']' is ignored. The view already stands at the line after the
                // header, where the next section's Parse goes on.
                nextSection = line.substr(1, close - 1);
                return true;
            }
            else
                problem = "not a key, a section or blank";
        }
        else if (const std::string_view key = Trimmed(line.substr(0, equals)); key.empty())
            problem = "no key before the '='";
        else if (const char* damage = DamageOf(line, ended, skipBadLines))
            problem = std::string(key) + " " + damage;
        else
        {
            // The split is at the first '=', so "a = b=c" gives the value "b=c". An empty value is
            // allowed, and a key repeated within the section keeps its last value.
            m_values[std::string(key)] = Trimmed(line.substr(equals + 1));
            continue;
        }
        // Good lines have left by continue or return, so just the bad ones get here. A strict read
        // stops at its first one.
        problems.push_back(LineProblem(lineNumber, problem));
        if (!skipBadLines)
            return Fail();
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
        // A key "a=b" with the value "1" would read back as key "a" with the value "b = 1". On
        // false, the lines added so far stay in out, so the caller must discard it.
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
    bool read = false;
    if (m_noFileServer)
        read = ReadFileToString(name, text);
    else
    {
        // The global file server must exist before a Config made without noFileServer loads
        // anything.
        ASSERT(g_fileServer != nullptr);
        read = g_fileServer->ReadFile(name, text);
    }
    if (!read)
    {
        Clear();
        m_fileName = name;
        m_loadProblem = "'" + name + "' is missing or cannot be read";
        return false;
    }
    return LoadFromString(text, name);
}

bool Config::LoadFromString(const std::string& text, const std::string& fileName)
{
    // The name is set before parsing, because the sections take their place for error messages
    // from it as they are created.
    m_fileName = fileName;
    std::vector<std::string> problems;
    if (ParseText(text, problems, false))
        return true;
    Clear();
    const std::string shown = fileName.empty() ? "the text" : "'" + fileName + "'";
    // This comes after Clear, which wipes the problem text. A strict parse that fails without
    // recording a problem had no text to read. A text of just blanks and comments is not empty in
    // this sense: it loads, with no keys.
    m_loadProblem = problems.empty() ? shown + " is empty" : shown + ", " + problems.front();
    return false;
}

bool Config::LoadLeniently(const std::string& text, std::vector<std::string>& problems)
{
    // The text comes without a name, so later getter errors carry no place. New problems are added
    // after those already in the caller's list.
    m_fileName.clear();
    if (ParseText(text, problems, true))
        return true;
    Clear();
    return false;
}

// A repeated section fails the text, or when bad lines are skipped, adds to the first one.
bool Config::ParseText(const std::string& text, std::vector<std::string>& problems, bool skipBadLines)
{
    Clear();
    // A zero byte ends the text of a data file; in one that is read leniently it costs only its line.
    std::string_view rest = skipBadLines ? std::string_view(text) : std::string_view(text.c_str());
    if (rest.empty())
        return false;
    // One counter serves all sections, so problems are numbered by line of the whole text.
    int line = 0;
    std::string next;
    bool ok = m_root.Parse(rest, next, line, problems, skipBadLines);
    while (ok && !next.empty())
    {
        // Both copies are needed: the next Parse clears and refills next, and moves line past the
        // header.
        const std::string name = next;
        const int headerLine = line;
        ConfigSection section;
        ok = section.Parse(rest, next, line, problems, skipBadLines);
        // This must be asked before SectionForWrite, which creates the entry and would make the
        // section look repeated.
        if (m_sections.count(name) != 0)
        {
            problems.push_back(LineProblem(headerLine, "a section repeated"));
            ok = ok && skipBadLines;
        }
        ConfigSection& into = SectionForWrite(name.c_str());
        std::vector<std::string> keys;
        section.GetKeys(keys);
        // Merging key by key lets the later block win: "x = 1" in the first and "x = 2", "y = 3"
        // in the second leave x at 2 and y at 3. In a strict read the merged result is thrown away
        // by the caller's Clear.
        for (const std::string& key : keys)
            into.SetString(section.GetString(key), key);
    }
    return ok;
}

std::string Config::SectionWhere(const std::string& name) const
{
    return m_fileName.empty() ? std::string() : m_fileName + " [" + name + "]";
}

bool Config::Save(const std::string& path) const
{
    ASSERT(m_noFileServer);
    std::string text;
    // The text is built before the file is opened, since "w" empties an existing file: a config
    // that cannot be written leaves the old file as it was.
    if (!WriteToString(text))
        return false;
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // push them to the disk. A short write or a full disk gives false.
    const bool written =
        fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose stands first so that the file is closed even when writing failed.
    return fclose(file) == 0 && written;
}

bool Config::WriteToString(std::string& text) const
{
    // On false the text may hold the sections written so far and is not to be used.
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

// The reference to a named section stays good while other sections are added, but the next load or
// Clear destroys it.
const ConfigSection& Config::GetSection(const char* name) const
{
    if (name == nullptr)
        return m_root;
    const auto it = m_sections.find(name);
    if (it == m_sections.end())
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__)
            .Format("%sConfig::GetSection(): sectionName '%s' invalid", Prefix(m_fileName).c_str(), name);
    return it->second;
}

ConfigSection& Config::GetSection(const char* name)
{
    return const_cast<ConfigSection&>(static_cast<const Config*>(this)->GetSection(name));
}

ConfigSection& Config::SectionForWrite(const char* name)
{
    if (name == nullptr)
        return m_root;
    // emplace leaves an existing section and its keys alone, so the place is set just for a new
    // one.
    const auto [it, added] = m_sections.emplace(name, ConfigSection());
    if (added)
        it->second.SetWhere(SectionWhere(name));
    return it->second;
}

void Config::Clear()
{
    // m_fileName is kept on purpose: the fresh root takes its place for errors from it.
    m_root = ConfigSection();
    m_root.SetWhere(m_fileName);
    m_sections.clear();
    m_loadProblem.clear();
}

// The typed getters pick the section and leave the conversion to it, so they throw for an unknown
// section as well as for a missing key or a bad value.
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

// Unlike the getters, the setters accept an unknown section name and create the section.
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

void FailConfigValue(const ConfigSection& section, const std::string& key, const std::string& problem)
{
    // The pieces go in as arguments, so a percent sign in them is printed as it is.
    throw FormattedException("%s%s %s", Prefix(section.GetWhere()).c_str(), key.c_str(), problem.c_str());
}

int GetIntInRange(const ConfigSection& section, const std::string& key, int least, int greatest)
{
    const int value = section.GetInt(key);
    // Both bounds are allowed values. With "MaxFps" limited to 0 to 1000, a value of 1200 ends in
    // "MaxFps must be from 0 to 1000, not 1200".
    if (value < least || value > greatest)
        FailConfigValue(section, key, Formatted("must be from %d to %d, not %d", least, greatest, value));
    return value;
}

float GetFloatInRange(const ConfigSection& section, const std::string& key, float least, float greatest)
{
    const float value = section.GetFloat(key);
    // Written as a negated "inside" test because comparisons with NaN are false: "value < least ||
    // value > greatest" would let NaN through.
    if (!(value >= least && value <= greatest))
        FailConfigValue(section, key, Formatted("must be from %g to %g, not %g", least, greatest, value));
    return value;
}

float GetDuration(const ConfigSection& section, const std::string& key)
{
    return GetFloatInRange(section, key, 0.0f, MAX_DURATION);
}

Vector2 GetSize(const ConfigSection& section, const std::string& key, float greatest)
{
    const Vector2 value = section.GetVector2(key);
    // A side of at least 1 lets callers divide by it, as EngineConfig does for its scales and
    // aspects. "0 600" is refused, and so is NaN on either side.
    if (!(value.x >= 1.0f && value.x <= greatest && value.y >= 1.0f && value.y <= greatest))
        FailConfigValue(section, key,
                        Formatted("must be from 1 to %g on each side, not %g %g", greatest, value.x, value.y));
    return value;
}
