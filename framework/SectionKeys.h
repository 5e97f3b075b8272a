// The keys of one configuration section read with the checks the game needs of each kind
// of value: a position lies on the design screen, a scale is one a picture can be drawn
// at, a time ends, a picture is one the game can show. Read when the window or object is
// built, a bad value stops the start there, naming the file, the section and the key,
// instead of failing in play or drawing nothing.
#pragma once

#include <string>

#include "framework/Vector2.h"

class ConfigSection;

// The largest drawing scale a data file may ask for.
constexpr float MAX_DRAW_SCALE = 10.0f;
// The largest angle, in degrees, and the fastest turn, in degrees per second.
constexpr float MAX_ANGLE = 360.0f;
constexpr float MAX_TURN_SPEED = 3600.0f;

class SectionKeys
{
public:
    // area: the design screen, which holds every position and bounds every distance.
    SectionKeys(const ConfigSection& section, const Vector2& area);
    // On the game's design screen ("DefaultScreenSize").
    explicit SectionKeys(const ConfigSection& section);

    std::string String(const std::string& key) const;
    float Float(const std::string& key, float least, float greatest) const;
    int Int(const std::string& key, int least, int greatest) const;
    // "0" or "1", nothing else.
    bool Flag(const std::string& key) const;
    // How long something lasts: 0 to MAX_DURATION seconds.
    float Duration(const std::string& key) const;
    // A fade or a period the game divides by: above 0, at most MAX_DURATION seconds.
    float FadeTime(const std::string& key) const;
    // A drawing scale: above 0, at most MAX_DRAW_SCALE.
    float Scale(const std::string& key) const;
    // An angle in degrees, and a turning speed in degrees per second, either way round.
    float Degrees(const std::string& key) const;
    float TurnSpeed(const std::string& key) const;
    // A point of the design screen, its edges included.
    Vector2 Pos(const std::string& key) const;
    // A length on the screen: 0 to its longer side.
    float Distance(const std::string& key) const;
    // The path of a picture that is there and can be shown.
    std::string Picture(const std::string& key) const;

    // "<file> [<section>] <key>", as errors name a key.
    std::string Where(const std::string& key) const;

private:
    // Above 0, at most greatest.
    float Positive(const std::string& key, float greatest) const;

    const ConfigSection& m_section;
    Vector2 m_area;
};
