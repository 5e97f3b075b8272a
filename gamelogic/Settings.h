#pragma once

#include "framework/Config.h"

#include <string>

class SaveFailureNotice;
class ScreenOptions;

// The user's options - full screen, music, sound - kept in the file "settings" of the
// profile folder. The full-screen flag itself lives in the application's ScreenOptions.
class Settings
{
public:
    // Starts from the defaults: "FullScreenByDefault", music and sound on.
    explicit Settings(ScreenOptions* screenOptions);
    // Writes the file once more.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the file at path; a damaged one is kept aside as path + ".bad" and whatever it
    // lacks or holds malformed keeps its default. A save that fails from then on is told
    // through notice, when there is one.
    void Load(const std::string& path, SaveFailureNotice* notice = nullptr);
    // Writes the three options to the file (atomically); false (logged) when it could not be
    // written, and the options hold for this run only.
    bool Save();
    // Back to the defaults.
    void SetDefaults();

    bool IsMusicOn() const { return m_musicOn; }
    bool IsSoundOn() const { return m_soundOn; }
    void SetMusicOn(bool on) { m_musicOn = on; }
    void SetSoundOn(bool on) { m_soundOn = on; }

private:
    void Read();
    void StoreToConfig();

    std::string m_path; // empty until Load: nothing is written before then
    SaveFailureNotice* m_saveFailureNotice = nullptr;
    Config m_settings;
    ScreenOptions* m_screenOptions;
    bool m_musicOn = true;
    bool m_soundOn = true;
};
