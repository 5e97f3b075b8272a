/*
 * Reads typed values from one section and reports a bad one through FailConfigValue or, for
 * pictures, CheckPicture. The narrower readers build on the general ones: angles, turns and
 * distances go through Float, fades and scales through Positive. Positions and distances are
 * measured against m_area, which comes from the caller or from the engine configuration of g_app,
 * so the shorter constructor needs the application to exist.
 */
#include "framework/SectionKeys.h"

#include <algorithm>
#include <cstdio>

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/PictureCheck.h"

namespace
{
bool IsWithin(float value, float least, float greatest)
{
    // Both ends count as inside; NaN fails both comparisons and is outside.
    return value >= least && value <= greatest;
}

std::string Number(float value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}
} // namespace

// The section is kept by reference and must outlive this object, while the area is copied.
SectionKeys::SectionKeys(const ConfigSection& section, const Vector2& area) : m_section(section), m_area(area) {}

SectionKeys::SectionKeys(const ConfigSection& section)
    : SectionKeys(section, g_app->GetEngineConfig()->GetDefaultScreenSize())
{
}

std::string SectionKeys::String(const std::string& key) const
{
    return m_section.GetString(key);
}

float SectionKeys::Float(const std::string& key, float least, float greatest) const
{
    return GetFloatInRange(m_section, key, least, greatest);
}

int SectionKeys::Int(const std::string& key, int least, int greatest) const
{
    return GetIntInRange(m_section, key, least, greatest);
}

bool SectionKeys::Flag(const std::string& key) const
{
    // Compares the text itself, so "01" or "true" is refused rather than converted.
    const std::string& value = m_section._GetRawStr(key);
    if (value != "0" && value != "1")
        FailConfigValue(m_section, key, "must be 0 or 1, not '" + value + "'");
    return value == "1";
}

float SectionKeys::Duration(const std::string& key) const
{
    return GetDuration(m_section, key);
}

float SectionKeys::FadeTime(const std::string& key) const
{
    return Positive(key, MAX_DURATION);
}

float SectionKeys::Scale(const std::string& key) const
{
    return Positive(key, MAX_DRAW_SCALE);
}

float SectionKeys::Positive(const std::string& key, float greatest) const
{
    const float value = m_section.GetFloat(key);
    // Negated so that NaN is refused along with zero, negative and too large values.
    if (!(value > 0.0f && value <= greatest))
        FailConfigValue(m_section, key, "must be above 0 and at most " + Number(greatest) + ", not " + Number(value));
    return value;
}

float SectionKeys::Degrees(const std::string& key) const
{
    return Float(key, -MAX_ANGLE, MAX_ANGLE);
}

float SectionKeys::TurnSpeed(const std::string& key) const
{
    return Float(key, -MAX_TURN_SPEED, MAX_TURN_SPEED);
}

Vector2 SectionKeys::Pos(const std::string& key) const
{
    const Vector2 value = m_section.GetVector2(key);
    if (!IsWithin(value.x, 0.0f, m_area.x) || !IsWithin(value.y, 0.0f, m_area.y))
        FailConfigValue(m_section, key,
                        "must lie on the screen, from 0 0 to " + Number(m_area.x) + " " + Number(m_area.y) + ", not " +
                            Number(value.x) + " " + Number(value.y));
    return value;
}

float SectionKeys::Distance(const std::string& key) const
{
    // On a 1024 x 768 area the limit is 1024, for vertical distances too.
    return Float(key, 0.0f, std::max(m_area.x, m_area.y));
}

std::string SectionKeys::Picture(const std::string& key) const
{
    const std::string path = String(key);
    // Opens and examines the file at once, so reading this key costs a file access; an empty value
    // throws as well.
    CheckPicture(path, Where(key));
    return path;
}

std::string SectionKeys::Where(const std::string& key) const
{
    const std::string& where = m_section.GetWhere();
    // A section that does not know its place leaves just the key, without a leading space.
    return where.empty() ? key : where + " " + key;
}
