/*
 * Keeps the on/off options in step between their live flags, a Config and the file. Read applies
 * the values that parse, then StoreToConfig writes the live ones back, so a missing or malformed
 * key takes the value in force. Save stores them again first, because the setters leave the Config
 * alone.
 */
#include "gamelogic/Settings.h"

#include "base/FormattedException.h"
#include "framework/Log.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/ProfileFile.h"

#include <vector>

Settings::Settings(ScreenOptions* screenOptions) : m_settings(true), m_screenOptions(screenOptions)
{
    ASSERT(m_screenOptions);
    SetDefaults();
}

// The save reads the full-screen flag, so the ScreenOptions must outlive this object.
Settings::~Settings()
{
    Save();
}

void Settings::SetDefaults()
{
    m_screenOptions->ResetFullScreen();
    m_musicOn = true;
    m_soundOn = true;
    StoreToConfig();
}

void Settings::StoreToConfig()
{
    m_settings.SetBool(m_screenOptions->IsFullScreen(), "FullScreen");
    m_settings.SetBool(m_musicOn, "MusicOn");
    m_settings.SetBool(m_soundOn, "SoundOn");
}

void Settings::Load(const std::string& path, SaveFailureNotice* notice)
{
    m_path = path;
    m_saveFailureNotice = notice;
    Read();
}

void Settings::Read()
{
    ProfileFile file(m_path);
    if (!file.Load(m_settings))
    {
        StoreToConfig();
        return;
    }
    std::vector<std::string> problems;
    auto read = [&](const char* key, auto apply) {
        ReadOrNote(
            problems, [&] { apply(GetExactBool(m_settings, key)); }, "; its default stands");
    };
    read("FullScreen", [this](bool on) { m_screenOptions->SetFullScreen(on); });
    read("MusicOn", [this](bool on) { m_musicOn = on; });
    read("SoundOn", [this](bool on) { m_soundOn = on; });
    // Goes to the same ProfileFile that did the loading, as it holds the bytes to keep.
    if (!problems.empty())
        file.KeepDamagedCopy(problems);
    StoreToConfig();
}

bool Settings::Save()
{
    StoreToConfig();
    return m_path.empty() || ProfileFile(m_path, m_saveFailureNotice).Save(m_settings);
}
