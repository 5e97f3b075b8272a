// The built game started headless on a copy of the data folder with one file damaged, as a
// user who edits or breaks a file would: it starts, or it ends at once with status 1 and a
// message naming the file, on standard error and in the log. A crash, a sanitizer's report,
// any other status or a run past the timeout fails the case.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/PngHeader.h"

namespace fs = std::filesystem;

namespace
{
// What is done to the file.
enum class Damage
{
    MISSING,
    EMPTY,
    CUT,     // the first half kept, as after a full disk or a killed copy
    GARBAGE, // the same size of bytes that mean nothing
    EDIT,    // one value changed: text replaced
    HUGE,    // a picture header alone that claims 1661 x 65535 pixels
    FOLDER,  // a folder in the file's place
};

struct DamagedFile
{
    const char* file; // in the data folder, or "profile" and "settings" of the profile folder
    Damage damage;
    const char* from = nullptr; // EDIT: the text replaced
    const char* to = nullptr;
};

std::string Name(const DamagedFile& c)
{
    const char* kinds[] = {"missing", "empty", "cut", "garbage", "edit", "huge", "folder"};
    std::string name = std::string(c.file) + "_" + kinds[static_cast<int>(c.damage)];
    if (c.to)
        name += std::string("_") + c.to;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

void PrintTo(const DamagedFile& c, std::ostream* os)
{
    *os << Name(c);
}

std::string Garbage(size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& b : bytes)
    {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string Damaged(const std::string& bytes, const DamagedFile& c)
{
    switch (c.damage)
    {
    case Damage::EMPTY:
        return "";
    case Damage::CUT:
        return bytes.substr(0, bytes.size() / 2);
    case Damage::GARBAGE:
        return Garbage(std::max<size_t>(bytes.size(), 64));
    case Damage::EDIT: {
        std::string edited = bytes;
        const size_t at = edited.find(c.from);
        EXPECT_NE(at, std::string::npos) << c.from << " is not in " << c.file;
        if (at != std::string::npos)
            edited.replace(at, std::string(c.from).size(), c.to);
        return edited;
    }
    case Damage::HUGE:
        return PngHeader(1661, 65535);
    default:
        return bytes;
    }
}

// The game's files of every kind it reads at start-up. A value out of range is the file's
// own line with one number changed.
const DamagedFile FILES[] = {
    // Configuration text and the two line formats.
    {"sysconfig.cfg", Damage::MISSING},
    {"sysconfig.cfg", Damage::EMPTY},
    {"sysconfig.cfg", Damage::CUT},
    {"sysconfig.cfg", Damage::GARBAGE},
    {"sysconfig.cfg", Damage::EDIT, "TimeScale = 1.0", "TimeScale = 1e30"},
    {"sysconfig.cfg", Damage::EDIT, "TimeScale = 1.0", "TimeScale = -1"},
    {"sysconfig.cfg", Damage::EDIT, "MaxFps = 60", "MaxFps = -5"},
    {"sysconfig.cfg", Damage::EDIT, "\nScreenSize = 1024 768", "\nScreenSize = 0 0"},
    {"sysconfig.cfg", Damage::EDIT, "FadeTime = 0.4", "FadeTime = -1"},
    {"config.cfg", Damage::MISSING},
    {"config.cfg", Damage::EMPTY},
    {"config.cfg", Damage::CUT},
    {"config.cfg", Damage::GARBAGE},
    {"config.cfg", Damage::EDIT, "ComboForInnovative = 32", "ComboForInnovative = 0"},
    {"levels.cfg", Damage::MISSING},
    {"levels.cfg", Damage::EMPTY},
    {"levels.cfg", Damage::CUT},
    {"levels.cfg", Damage::GARBAGE},
    {"levels.cfg", Damage::EDIT, "NumLevels = 10", "NumLevels = 0"},
    {"gui.cfg", Damage::MISSING},
    {"gui.cfg", Damage::EMPTY},
    {"gui.cfg", Damage::CUT},
    {"gui.cfg", Damage::GARBAGE},
    {"gui.cfg", Damage::EDIT, "LifeTime = 1.2", "LifeTime = -1"},
    {"gui.cfg", Damage::EDIT, "LifeTime = 2.5", "LifeTime = 1e30"},
    {"gui.cfg", Damage::EDIT, "TimeForIdeameter = 2.0", "TimeForIdeameter = nan"},
    {"gui.cfg", Damage::EDIT, "TimeoutBeforeBonusGame = 0.8", "TimeoutBeforeBonusGame = -1"},
    {"gui.cfg", Damage::EDIT, "LevelInfoLifeTime = 6.0", "LevelInfoLifeTime = 1e30"},
    {"music.cfg", Damage::MISSING},
    {"music.cfg", Damage::EMPTY},
    {"music.cfg", Damage::CUT},
    {"music.cfg", Damage::GARBAGE},
    {"music.cfg", Damage::EDIT, "music/mainmenu1.ogg", "../outside.ogg"},
    {"bonusgame1.cfg", Damage::MISSING},
    {"bonusgame1.cfg", Damage::EMPTY},
    {"bonusgame1.cfg", Damage::CUT},
    {"bonusgame1.cfg", Damage::GARBAGE},
    {"bonusgame1.cfg", Damage::EDIT, "Direction = 0 1", "Direction = 0 0"},
    {"field.cfg", Damage::MISSING},
    {"field.cfg", Damage::EMPTY},
    {"field.cfg", Damage::CUT},
    {"field.cfg", Damage::GARBAGE},
    {"animations.cfg", Damage::MISSING},
    {"animations.cfg", Damage::EMPTY},
    {"animations.cfg", Damage::CUT},
    {"animations.cfg", Damage::GARBAGE},
    {"animations.cfg", Damage::EDIT, "onecolor01.png 16 64 64 16", "onecolor01.png 16 64 64 -16"},
    {"animations.cfg", Damage::EDIT, "onecolor01.png 16 64 64 16", "onecolor01.png 16 64 64 1e30"},
    {"animations.cfg", Damage::EDIT, "onecolor01.png 16 64 64 16", "onecolor01.png 0 64 64 16"},
    // Fonts: the description and its picture.
    {"fonts/font.fnt", Damage::MISSING},
    {"fonts/font.fnt", Damage::EMPTY},
    {"fonts/font_combo.fnt", Damage::CUT},
    {"fonts/font_big.fnt", Damage::GARBAGE},
    {"fonts/font.png", Damage::MISSING},
    {"fonts/font.png", Damage::CUT},
    {"fonts/font.png", Damage::GARBAGE},
    // Pictures: of the loader, a window, the logo, the pieces; the icon.
    {"gfx/loading.png", Damage::MISSING},
    {"gfx/loading.png", Damage::EMPTY},
    {"gfx/loading.png", Damage::CUT},
    {"gfx/loading.png", Damage::GARBAGE},
    {"gfx/loading.png", Damage::HUGE},
    {"gfx/cursor.png", Damage::CUT},
    {"gfx/logo/studio.png", Damage::GARBAGE},
    {"gfx/fishka/color01.png", Damage::MISSING},
    {"gfx/fishka/color01.png", Damage::HUGE},
    {"gfx/icon.png", Damage::MISSING},
    {"gfx/icon.png", Damage::GARBAGE},
    {"gfx/icon.png", Damage::HUGE},
    // Sounds and music.
    {"sound/button_push.ogg", Damage::MISSING},
    {"sound/button_push.ogg", Damage::EMPTY},
    {"sound/button_push.ogg", Damage::CUT},
    {"sound/button_push.ogg", Damage::GARBAGE},
    {"sound/ball_finish.ogg", Damage::CUT},
    {"music/mainmenu1.ogg", Damage::MISSING},
    {"music/mainmenu1.ogg", Damage::CUT},
    {"music/mainmenu1.ogg", Damage::GARBAGE},
    // A package in the data folder, and the one the game ships in.
    {"game.pak", Damage::EMPTY},
    {"game.pak", Damage::GARBAGE},
    {"data.pak", Damage::CUT},
    {"data.pak", Damage::GARBAGE},
    // The player's files.
    {"profile", Damage::EMPTY},
    {"profile", Damage::CUT},
    {"profile", Damage::GARBAGE},
    {"profile", Damage::FOLDER},
    {"settings", Damage::CUT},
    {"settings", Damage::GARBAGE},
    {"settings", Damage::FOLDER},
};

bool InProfile(const DamagedFile& c)
{
    return std::string(c.file) == "profile" || std::string(c.file) == "settings";
}

// The logo takes seconds before the loader runs; off, unless its own file, or the package
// holding gui.cfg, is the one damaged.
void SkipTheLogo(const GameFolder& folder, const DamagedFile& c)
{
    const std::string file = c.file;
    if (file == "gui.cfg" || file == "data.pak" || file.rfind("gfx/logo/", 0) == 0)
        return;
    const fs::path gui = folder.Data() / "gui.cfg";
    std::string text = ReadFileBytes(gui);
    text.replace(text.find("ShowLogo = 1"), 12, "ShowLogo = 0");
    folder.Replace(gui, text);
}

// A profile of a game under way, as a run leaves it.
void PlayedBefore(const GameFolder& folder)
{
    fs::create_directories(folder.ProfileDir());
    WriteFileBytes(folder.Profile(), "GlobalIdeaRatingsForLevels = 2\nGlobalNumLevel = 2\nGlobalScore = 3500\n"
                                     "LevelComboScoresForSublevels = 3\nLevelMustPlayMinigame = 0\n"
                                     "LevelNumSublevel = 2\nMaxCombo = 4\nMaxGlobalScore = 3500\nMaxIdeaQuality = 2\n"
                                     "MaxStoryShownLevel = 2\nMaxSublevelScore = 1200\nMinSublevelTime = 90\n"
                                     "TrophyGained = 0 0 1 0 0 0 0\nTutorialShown = 1 1 1 0 0 1 0 0 0\n\n");
    WriteFileBytes(folder.ProfileDir() / "settings", "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");
}

void Apply(const GameFolder& folder, const DamagedFile& c)
{
    const fs::path path = InProfile(c) ? folder.ProfileDir() / c.file : folder.Data() / c.file;
    if (std::string(c.file) == "game.pak")
        WriteFileBytes(path, "placeholder");
    const std::string bytes = ReadFileBytes(path);
    switch (c.damage)
    {
    case Damage::MISSING:
        fs::remove(path);
        break;
    case Damage::FOLDER:
        fs::remove(path);
        fs::create_directories(path / "inside");
        break;
    default:
        folder.Replace(path, Damaged(bytes, c));
    }
}
} // namespace

class DamagedDataTest : public ::testing::TestWithParam<DamagedFile>
{
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(GameFolder::GAME)) << "build the game first"; }
};

TEST_P(DamagedDataTest, StartsOrEndsNamingTheFile)
{
    const DamagedFile& c = GetParam();
    GameFolder folder("damaged");
    if (std::string(c.file) == "data.pak")
        folder.CopyPackedData();
    else
        folder.CopyBuiltData();
    PlayedBefore(folder);
    SkipTheLogo(folder, c);
    Apply(folder, c);

    const GameOutcome outcome = folder.Run("Loading finished");
    ASSERT_TRUE(outcome.exited) << "still running after " << GameFolder::TIMEOUT.count() << " s\n" << outcome.log;
    for (const char* report : {"Sanitizer", "runtime error"})
        EXPECT_EQ(outcome.errors.find(report), std::string::npos) << outcome.errors;
    // A value out of range is refused where it is read, naming its key.
    const std::string edit = c.to ? c.to : "";
    const size_t equals = edit.find(" = ");
    const size_t start = edit.find_first_not_of('\n');
    const std::string key = equals == std::string::npos ? "" : edit.substr(start, equals - start);
    if (!key.empty())
    {
        EXPECT_FALSE(outcome.started) << key << " out of range was taken";
        EXPECT_NE(outcome.errors.find(key), std::string::npos) << outcome.errors;
    }
    if (outcome.started)
    {
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(outcome.log.find("Exception"), std::string::npos) << outcome.log;
        return;
    }
    EXPECT_EQ(outcome.status, 1) << outcome.errors << outcome.log;
    const std::string named = fs::path(c.file).filename().string();
    EXPECT_NE(outcome.errors.find(named), std::string::npos) << outcome.errors;
    const size_t exception = outcome.log.rfind("Exception: ");
    ASSERT_NE(exception, std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find(named, exception), std::string::npos) << outcome.log;
    // Whatever ended the start, the profile of the game under way is as it was.
    if (!InProfile(c))
    {
        EXPECT_NE(ReadFileBytes(folder.Profile()).find("GlobalScore = 3500"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataTest, ::testing::ValuesIn(FILES),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return Name(info.param); });
