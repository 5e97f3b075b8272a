// The built game started headless on a copy of the data folder with one file damaged, as a
// user who edits or breaks a file would: it starts, or it ends at once with status 1 and a
// message naming the file, on standard error and in the log. A crash, a sanitizer's report,
// any other status or a run past the timeout fails the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/PictureCheck.h"
#include "tests/screens/DamagedDataCases.h"
#include "tests/screens/DamagedGame.h"
#include "tests/support/GameProcess.h"
#include "tests/support/PngHeader.h"
#include "tests/support/TempFolder.h"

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
    WHOLE,   // the whole file replaced by the text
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
    const char* kinds[] = {"missing", "empty", "cut", "garbage", "edit", "huge", "folder", "whole"};
    std::string name = std::string(c.file) + "_" + kinds[static_cast<int>(c.damage)];
    if (c.to)
        name += "_" + std::string(c.to).substr(0, 40);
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
    case Damage::WHOLE:
        return c.to;
    default:
        return bytes;
    }
}

// A picture path far longer than any the game makes: the message must still name the key.
const std::string LONG_PATH = "BgPath = gfx/" + std::string(5000, 'x') + ".png";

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
    // Read by screens that open long after the start: refused at loading all the same.
    {"gui.cfg", Damage::EDIT, "PiggieScale = 0.85", "PiggieScale = 1e30"},
    {"gui.cfg", Damage::EDIT, "PersAnimScale = 0.96", "PersAnimScale = -1"},
    {"gui.cfg", Damage::EDIT, "TrophyButtonsScale = 0.5", "TrophyButtonsScale = nan"},
    {"gui.cfg", Damage::EDIT, "BgPath = gfx/menu/background.png", "BgPath ="},
    {"gui.cfg", Damage::EDIT, "BgPath = gfx/menu/background.png", LONG_PATH.c_str()},
    {"config.cfg", Damage::EDIT, "MinigamePieceSwapTime = 0.35", "MinigamePieceSwapTime = 1e30"},
    {"config.cfg", Damage::EDIT, "NumDibsToBlow = 3", "NumDibsToBlow = 7"},
    {"levels.cfg", Damage::EDIT, "NumSublevels = 3", "NumSublevels = 2147483647"},
    {"levels.cfg", Damage::EDIT, "FishkaColors = 1 2 3 4 5 6", "FishkaColors = 1"},
    {"levels.cfg", Damage::EDIT, "LevelBg = gfx/levels/bg01.png", "LevelBg = gfx/levels/none.png"},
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
    {"field.cfg", Damage::WHOLE, nullptr, "1 1\n1\n"},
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
    // Shown only when their screen opens: a level's backdrop, a minigame picture, a story page.
    {"gfx/levels/bg01.png", Damage::MISSING},
    {"gfx/levels/bg01.png", Damage::CUT},
    {"gfx/minigame/picture01.png", Damage::GARBAGE},
    {"gfx/story/story1_1.png", Damage::CUT},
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
    const size_t equals = edit.find(" =");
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

// ---- Every key and every picture it names, each damage, in the test's own process ----
//
// The cases are made from the data files: each key of the screens' sections of "gui.cfg",
// of "config.cfg" and of "levels.cfg" (a level's keys each damaged in the first level or the
// last, by turns) with every damage its value takes, and each picture those keys name,
// missing, empty, cut or garbage. Each case starts the game in this process as far as its
// damage reaches (DamagedGame.h) up to the main menu taking input: it is refused at loading
// with a message naming its file and key, or it starts. The cases that start are then played
// together, one damage of each key at a time, in a whole start of the game and a tour that
// opens every screen; a case that fails there alone is named.
namespace
{
using namespace DamagedData;

const fs::path SOURCE_DATA = fs::path(GAME_SOURCE_DIR) / "data";

std::string FileText(const std::string& file)
{
    return ReadFileBytes(SOURCE_DATA / file);
}

int NumLevels()
{
    for (const DataKey& k : ReadKeys("levels.cfg", FileText("levels.cfg")))
        if (k.section.empty() && k.key == "NumLevels")
            return std::atoi(k.value.c_str());
    return 0;
}

std::string LevelSection(int level)
{
    return "Level" + std::to_string(level);
}

// Every key the cases damage: a level's keys once each, in the first level or the last.
std::vector<DataKey> DamagedKeys()
{
    std::vector<DataKey> keys;
    for (const char* file : {"gui.cfg", "config.cfg"})
        for (const DataKey& k : ReadKeys(file, FileText(file)))
            keys.push_back(k);
    const std::vector<DataKey> levels = ReadKeys("levels.cfg", FileText("levels.cfg"));
    int turn = 0;
    for (const DataKey& k : levels)
    {
        if (k.section.empty())
            keys.push_back(k);
        else if (k.section == LevelSection(1))
        {
            const std::string section = LevelSection(turn++ % 2 == 0 ? 1 : NumLevels());
            for (const DataKey& same : levels)
                if (same.section == section && same.key == k.key)
                    keys.push_back(same);
        }
    }
    return keys;
}

// Every key that may name a picture: all of them, the levels' in every level.
std::vector<DataKey> PictureKeys()
{
    std::vector<DataKey> keys;
    for (const char* file : {"gui.cfg", "config.cfg", "levels.cfg"})
        for (const DataKey& k : ReadKeys(file, FileText(file)))
            keys.push_back(k);
    return keys;
}

// The keys by group. A group is one test of its own, so the groups run side by side: a
// section of gui.cfg, a share of config.cfg or a section of levels.cfg; the pictures named
// in each file are a group too.
const size_t CONFIG_SHARE = 16;

std::vector<std::pair<std::string, DataKey>> GroupedKeys()
{
    std::vector<std::pair<std::string, DataKey>> grouped;
    size_t configIndex = 0;
    for (const DataKey& k : DamagedKeys())
    {
        const std::string group = k.file == "config.cfg" ? "config_" + std::to_string(configIndex++ / CONFIG_SHARE + 1)
                                                         : k.file.substr(0, k.file.find('.')) + "_" +
                                                               (k.section.empty() ? "root" : k.section);
        grouped.push_back({group, k});
    }
    return grouped;
}

std::vector<std::string> Groups()
{
    std::vector<std::string> groups;
    for (const auto& [group, key] : GroupedKeys())
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    for (const char* file : {"gui", "config", "levels"})
        groups.push_back(std::string("pictures_") + file);
    return groups;
}

// A damage to one key, or to one picture file, with what its message must name.
struct Case
{
    std::string name;
    std::string file; // the data file written
    std::optional<KeyCase> key;
    std::optional<PictureCase> picture;
};

std::string PictureOwner(const PictureCase& p)
{
    return p.namedBy.front().file.substr(0, p.namedBy.front().file.find('.'));
}

std::vector<Case> CasesOf(const std::string& group)
{
    std::vector<Case> cases;
    for (const auto& [g, k] : GroupedKeys())
        if (g == group)
            for (const KeyCase& c : DamagedData::CasesOf(k))
            {
                const std::string where = k.file + (k.section.empty() ? "" : " [" + k.section + "]");
                cases.push_back({where + " " + k.key + " " + DamageName(c.damage), k.file, c, std::nullopt});
            }
    if (group.rfind("pictures_", 0) == 0)
        for (const PictureCase& p : PictureCases(PictureKeys(), GAME_DATA_DIR))
            if ("pictures_" + PictureOwner(p) == group)
                cases.push_back({p.path + " " + DamageName(p.damage), p.path, std::nullopt, p});
    return cases;
}

bool HasWord(const std::string& text, const std::string& word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    {
        const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool startsWord = at == 0 || !wordChar(text[at - 1]);
        const bool endsWord = at + word.size() == text.size() || !wordChar(text[at + word.size()]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool NamesKey(const std::string& message, const DataKey& k)
{
    return message.find(k.file) != std::string::npos &&
           (k.section.empty() || message.find("[" + k.section + "]") != std::string::npos) && HasWord(message, k.key);
}

// The message names the damaged file and key (for a picture, its path and a key naming it).
bool Names(const std::string& message, const Case& c)
{
    if (c.key)
        return NamesKey(message, c.key->at);
    if (message.find(ShortenedPath(c.picture->path)) == std::string::npos)
        return false;
    return std::any_of(c.picture->namedBy.begin(), c.picture->namedBy.end(),
                       [&](const DataKey& k) { return NamesKey(message, k); });
}

class DamagedKeysTest : public ::testing::TestWithParam<std::string>
{
protected:
    DamagedKeysTest() : m_data(m_root / "data"), m_home(m_root / "home") {}

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::copy(GAME_DATA_DIR, m_data, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        const std::string& group = GetParam();
        m_level = group == "levels_" + LevelSection(1) || group == "levels_root" ? 1 : NumLevels();
        // The logo takes seconds before the loader runs; it shows only where its own keys are damaged.
        if (group != "gui_RootWnd" && group != "gui_LogoWnd")
            Write("gui.cfg", WithValue(Read("gui.cfg"), {"gui.cfg", "RootWnd", "ShowLogo", "1"}, "0"));
        m_pristine = {
            {"gui.cfg", Read("gui.cfg")}, {"config.cfg", Read("config.cfg")}, {"levels.cfg", Read("levels.cfg")}};
        WriteProfile();
    }

    std::string Read(const std::string& file) const { return ReadFileBytes(m_data / file); }
    // Written anew, never through the link to the built data.
    void Write(const std::string& file, const std::string& bytes) const
    {
        fs::remove(m_data / file);
        WriteFileBytes(m_data / file, bytes);
    }
    void WriteProfile() const
    {
        int sublevels = 0;
        for (const DataKey& k : ReadKeys("levels.cfg", FileText("levels.cfg")))
            if (k.section == LevelSection(m_level) && k.key == "NumSublevels")
                sublevels = std::atoi(k.value.c_str());
        WriteFileBytes(m_home / "DerediziDivo" / "profile", ProfileAt(m_level, sublevels));
        WriteFileBytes(m_home / "DerediziDivo" / "settings", "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");
    }

    void Apply(const Case& c) const
    {
        // The logo's pictures show only with the logo on.
        if (c.picture && std::any_of(c.picture->namedBy.begin(), c.picture->namedBy.end(),
                                     [](const DataKey& k) { return k.section == "LogoWnd"; }))
            Write("gui.cfg", WithValue(m_pristine.at("gui.cfg"), {"gui.cfg", "RootWnd", "ShowLogo", "0"}, "1"));
        if (c.key)
            Write(c.file, WithValue(Read(c.file), c.key->at, c.key->value));
        else if (c.picture->damage == DamagedData::Damage::MISSING)
            fs::remove(m_data / c.file);
        else
            Write(c.file, DamagedBytes(ReadFileBytes(fs::path(GAME_DATA_DIR) / c.file), c.picture->damage));
    }
    void Restore(const Case& c) const
    {
        if (c.key)
            Write(c.file, m_pristine.at(c.file));
        else
        {
            Write("gui.cfg", m_pristine.at("gui.cfg"));
            fs::remove(m_data / c.file);
            fs::create_hard_link(fs::path(GAME_DATA_DIR) / c.file, m_data / c.file);
        }
    }

    // A refused case must name what is wrong; a case failing after the menu showed is a fault.
    void ExpectRefusedNamingIt(const Case& c, const Outcome& o) const
    {
        if (o.menuShown)
            ADD_FAILURE() << c.name << ": failed after the menu showed: " << o.error;
        else
            EXPECT_TRUE(Names(o.error, c)) << c.name << " was refused without naming its file and key: " << o.error;
    }

    // The whole start and the tour on the data with these cases applied.
    Outcome Tour(const std::vector<const Case*>& cases)
    {
        WriteProfile();
        for (const Case* c : cases)
            Apply(*c);
        const Outcome o = ColdStart(m_data, TourTheScreens);
        for (const Case* c : cases)
            Restore(*c);
        return o;
    }

    // The started cases of one damage, played together; a refusal the warm start did not see
    // is checked and its case left out, a failure in play is traced to its cases one by one.
    void TourTogether(std::vector<const Case*> cases)
    {
        while (!cases.empty())
        {
            const Outcome o = Tour(cases);
            if (o.played)
                return;
            const auto named =
                std::find_if(cases.begin(), cases.end(), [&](const Case* c) { return Names(o.error, *c); });
            if (!o.menuShown && named != cases.end())
            {
                ExpectRefusedNamingIt(**named, o);
                cases.erase(named);
                continue;
            }
            if (cases.size() == 1)
            {
                ADD_FAILURE() << cases.front()->name << " started but did not play: " << o.error;
                return;
            }
            for (const Case* c : cases)
                TourTogether({c});
            return;
        }
    }

    TempFolder m_root{"damaged-keys"};
    fs::path m_data;
    fs::path m_home;
    ScopedDataHome m_dataHome{m_root / "home"};
    int m_level = 1;
    std::map<std::string, std::string> m_pristine;
};

TEST_P(DamagedKeysTest, EachDamageStartsAndPlaysOrIsRefusedAtLoadingNamingFileAndKey)
{
    const std::vector<Case> cases = CasesOf(GetParam());
    ASSERT_FALSE(cases.empty());
    std::vector<const Case*> started;
    {
        WarmGame game(m_data);
        ASSERT_TRUE(game.IsStarted());
        for (const Case& c : cases)
        {
            Apply(c);
            const Outcome o = game.Start(c.picture.has_value(), c.file == "config.cfg" || c.file == "levels.cfg");
            Restore(c);
            if (o.played)
                started.push_back(&c);
            else
                ExpectRefusedNamingIt(c, o);
        }
    }
    // A key (or a picture) takes one damage a round, so each round's damages go in together.
    std::map<std::string, std::vector<const Case*>> byTarget;
    for (const Case* c : started)
        byTarget[c->file + " " + (c->key ? c->key->at.section + " " + c->key->at.key : "")].push_back(c);
    for (size_t round = 0;; ++round)
    {
        std::vector<const Case*> batch;
        for (const auto& [target, damages] : byTarget)
            if (round < damages.size())
                batch.push_back(damages[round]);
        if (batch.empty())
            break;
        TourTogether(batch);
    }
    RecordProperty("cases", static_cast<int>(cases.size()));
    RecordProperty("started", static_cast<int>(started.size()));
}

INSTANTIATE_TEST_SUITE_P(Groups, DamagedKeysTest, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
} // namespace
