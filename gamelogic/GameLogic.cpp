#include "gamelogic/GameLogic.h"

#include "base/FormattedException.h"
#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/FileUtil.h"
#include "framework/FontServer.h"
#include "framework/Log.h"
#include "framework/MusicServer.h"
#include "framework/ScreenOptions.h"
#include "framework/SoundsServer.h"
#include "gamelogic/BigScoreObj.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/Piggie.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

GameLogic* g_gameLogic = nullptr;

namespace
{
const char* const PROFILE_DIR_NAME = "DerediziDivo";

// mkdir of the path and each missing parent; false on any failure but an existing folder.
bool MakeDirs(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

void AddFont(FontServer* fontServer, const char* path, int expectedId, int line, const char* condition)
{
    const int fontId = fontServer->AddFont(path);
    if (fontId != expectedId)
        FailAssertion("GameLogic", line, condition);
}
// The user's home folder: $HOME, or without it the user database's, as desktop programs take it.
std::string GetHomeDir()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}
} // namespace

// The user's data folder; only an absolute path counts, as the XDG rules say.
std::string GetApplicationDataDir()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    const std::string home = GetHomeDir();
    return home.empty() ? home : home + "/.local/share";
}

std::string CreateProfileDir()
{
    const std::string appData = GetApplicationDataDir();
    if (appData.empty())
        throw std::runtime_error("CreateProfileDir(): couldn't get ApplicationData: no home folder is known");
    if (!MakeDirs(appData))
        throw std::runtime_error("CreateProfileDir(): couldn't get ApplicationData '" + appData +
                                 "': " + std::strerror(errno));
    const std::string dir = appData + "/" + PROFILE_DIR_NAME;
    if (!MakeDirs(dir))
        throw std::runtime_error("CreateProfileDir(): couldn't create profile directory '" + dir +
                                 "': " + std::strerror(errno));
    if (!IsFolder(dir))
        throw std::runtime_error("CreateProfileDir(): couldn't create profile directory '" + dir +
                                 "': a file of that name is in the way");
    return dir + "/";
}

// A data folder that cannot take the profile folder (read-only, or none known) is no reason
// to refuse play.
std::string OpenProfileDir(SaveFailureNotice& notice)
{
    try
    {
        return CreateProfileDir();
    }
    catch (const std::exception& e)
    {
        LOG("%s; the profile is kept in memory only", e.what());
        notice.ReportNoFolder(e.what());
        return std::string();
    }
}

GameLogic::GameLogic() : GameLogic(g_app ? g_app->GetScreenOptions() : nullptr) {}

GameLogic::GameLogic(ScreenOptions* screenOptions)
    : m_config("config.cfg"), m_profileDir(OpenProfileDir(m_saveFailureNotice)), m_player(m_config),
      m_settings(screenOptions)
{
    CheckLevelColors();
    // Without a folder nothing is read or written: the new-game profile and the defaults stand.
    if (!m_profileDir.empty())
    {
        m_player.Load(m_profileDir + "profile", &m_saveFailureNotice);
        m_settings.Load(m_profileDir + "settings", &m_saveFailureNotice);
    }
    m_isFirstApply = true;
    ApplySettings();
}

// Every colour a level puts on the board indexes the colour lists of "config.cfg".
void GameLogic::CheckLevelColors() const
{
    const LevelPropsCollection& levels = m_player.GetLevels();
    for (int32_t n = 1; n <= levels.GetNumLevels(); ++n)
        m_config.CheckColorsCover(n, levels.GetLevelProps(static_cast<uint32_t>(n)).GetMaxColor());
}

// The sound loaders need the application's sound server, so without one nothing is loaded.
void GameLogic::LoadResources()
{
    if (!g_app)
        return;
    CheckAnimatedModels();
    FontServer* fontServer = g_app->GetFontServer();
    AddFont(fontServer, "fonts/font.fnt", FONT_SCORE, 71, "fontId == FONT_SCORE");
    AddFont(fontServer, "fonts/font_combo.fnt", FONT_COMBO, 74, "fontId == FONT_COMBO");
    AddFont(fontServer, "fonts/font_big.fnt", FONT_BIG, 77, "fontId == FONT_BIG");
    Fishka::LoadSounds();
    BonusGame1Field::CheckConfig();
    BonusGame1Fishka::LoadSounds();
    BigScoreObj::LoadSound();
}

// A gap found now names "animations.cfg", where in play it would end the game.
void GameLogic::CheckAnimatedModels() const
{
    g_app->GetAnimatedModelsServer()->CheckModels(WorldModels());
}

void GameLogic::CollectWorldPictures(std::vector<HTEXTURE>& pictures) const
{
    for (const AnimatedModelsServer::ModelNeed& model : WorldModels())
        // The pigs keep the rows they play themselves.
        if (std::string_view(model.name) != Piggie::FRONT_MODEL && std::string_view(model.name) != Piggie::BACK_MODEL)
            g_app->GetAnimatedModelsServer()->CollectPictures(model.name, pictures);
    g_app->GetFontServer()->CollectPictures(pictures);
}

std::vector<AnimatedModelsServer::ModelNeed> GameLogic::WorldModels() const
{
    int maxColor = 0;
    const LevelPropsCollection& levels = m_player.GetLevels();
    for (int32_t n = 1; n <= levels.GetNumLevels(); ++n)
        maxColor = std::max(maxColor, levels.GetLevelProps(static_cast<uint32_t>(n)).GetMaxColor());
    // A piece's look is the animation of its colour code.
    const unsigned colors = static_cast<unsigned>(maxColor) + 1;
    return {
        {"Fishka", colors},
        {"FishkaWhite", colors},
        {"FishkaOneColor", colors},
        {"FishkaOneColorWhite", 1},
        {"FishkaGolden", 2},     // plain and whitened
        {"FishkaAnimations", 5}, // the effects of a piece and its wrap
        {"ExtraFeatures", 12},   // the births, looks and deaths of the extra pieces
        {"FishkaGroups", 1},
        {"OnecoloredBlow", 1},
        {"Pair", 1},
        {"Rotator1", 1},
        {"ShiningStar", 1},
        {"PigLight", 1},
        {Piggie::FRONT_MODEL, Piggie::STATE_LOOP + 1},
        {Piggie::BACK_MODEL, Piggie::STATE_LOOP + 1},
        {"BonusGame1Fishka", 2}, // good and bad
    };
}

void GameLogic::ApplySettings()
{
    if (g_app && g_app->GetHge())
    {
        HGE* hge = g_app->GetHge();
        const bool fullScreenNow = !hge->System_GetState(HGE_WINDOWED);
        if (m_isFirstApply || fullScreenNow != g_app->GetScreenOptions()->IsFullScreen())
            SwitchScreenMode();
        g_app->GetSoundsServer()->SetSoundsOn(m_settings.IsSoundOn());
        g_app->GetMusicServer()->SetEnabled(m_settings.IsMusicOn(), false);
    }
    m_isFirstApply = false;
}

// Switches the engine's mode and keeps the cursor on the same design-space point.
void GameLogic::SwitchScreenMode()
{
    HGE* hge = g_app->GetHge();
    const ScreenOptions* screenOptions = g_app->GetScreenOptions();
    const EngineConfig* engineConfig = g_app->GetEngineConfig();
    const bool wantFullScreen = screenOptions->IsFullScreen();
    Vector2 mouse(0.0f, 0.0f);
    hge->Input_GetMousePos(&mouse.x, &mouse.y);
    hge->System_SetState(HGE_WINDOWED, !wantFullScreen);
    const Vector2& oldInvScale =
        wantFullScreen ? engineConfig->GetWindowedInvScale() : engineConfig->GetFullScreenInvScale();
    const Vector2& newScale = screenOptions->GetScale();
    hge->Input_SetMousePos(mouse.x * oldInvScale.x * newScale.x, mouse.y * oldInvScale.y * newScale.y);
}
