#pragma once

#include "framework/AnimationsServer.h"
#include "gamelogic/GameLogicConfig.h"
#include "gamelogic/Player.h"
#include "gamelogic/ProfileFile.h"
#include "gamelogic/Settings.h"

#include <string>
#include <vector>

class ScreenOptions;

// The game's three fonts by fixed id; LoadResources loads them in this order.
enum
{
    FONT_SCORE = 0,
    FONT_COMBO = 1,
    FONT_BIG = 2,
};

// The game's data for the whole run: the tuning table, the profile folder, the player's
// progress and the user's options.
class GameLogic
{
public:
    // Reads "config.cfg", makes the profile folder, reads "levels.cfg", "profile" and
    // "settings" and applies the settings; the screen options come from g_app. Without a
    // profile folder the game plays on a new profile kept in memory, and says so once.
    GameLogic();
    // As above with the given screen options (tests run without an application).
    explicit GameLogic(ScreenOptions* screenOptions);
    // Writes "settings", then "profile".
    ~GameLogic() = default;
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    const GameLogicConfig& GetConfig() const { return m_config; }
    Player& GetPlayer() { return m_player; }
    Settings& GetSettings() { return m_settings; }
    // The profile folder, ending with a '/'; empty when it could not be made.
    const std::string& GetProfileDir() const { return m_profileDir; }
    // Whether the player was told that the profile folder cannot be written.
    const SaveFailureNotice& GetSaveFailureNotice() const { return m_saveFailureNotice; }

    // Checks the animated models the game logic plays and loads the game's fonts and the
    // sounds the game classes share; called once by the loader, after the animations.
    void LoadResources();
    // Carries the settings over to the engine's screen mode, the sounds and the music.
    void ApplySettings();
    // Adds the textures of every animated model the in-game world plays, and of the fonts of
    // its displays and banners.
    void CollectWorldPictures(std::vector<HTEXTURE>& pictures) const;

private:
    void CheckLevelColors() const;
    // Every animated model the in-game world plays, with as many animations as it asks of it.
    std::vector<AnimatedModelsServer::ModelNeed> WorldModels() const;
    void CheckAnimatedModels() const;
    void SwitchScreenMode();

    // Tests change the tuning through it and put it back (tests/support/TestGlobals.h).
    friend class TestGlobals;

    GameLogicConfig m_config;
    // Made before the folder and the two files and gone after them, which save as they go.
    SaveFailureNotice m_saveFailureNotice;
    std::string m_profileDir;
    Player m_player;
    Settings m_settings;
    bool m_isFirstApply = true; // the first apply always sets the engine's mode
};

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share with the home folder from
// $HOME or, without it, the user database; empty when none is known.
std::string GetApplicationDataDir();
// The profile folder "DerediziDivo" in the user's data folder, made with its parents when
// missing; the path ends with a '/'. A failure throws naming the folder.
std::string CreateProfileDir();
// CreateProfileDir, or when that fails, empty, the failure logged and told through notice.
std::string OpenProfileDir(SaveFailureNotice& notice);

extern GameLogic* g_gameLogic;

// The running game's tuning table (g_gameLogic's).
inline const GameLogicConfig& GameCfg()
{
    return g_gameLogic->GetConfig();
}

// The running game's player (g_gameLogic's).
inline Player& ThePlayer()
{
    return g_gameLogic->GetPlayer();
}
