// Runs the built game as a player would, headless, in a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;

namespace
{
// The build directory comes in as a string macro, so the neighbouring literals join into one path
// at compile time.
const char PACKER[] = GAME_BUILD_DIR "/packer";
using Outcome = GameOutcome;

// The lines, in this order, each somewhere after the one before.
void ExpectInOrder(const std::string& log, std::initializer_list<const char*> lines)
{
    // Each search begins where the last match was found, which is what enforces the order: text
    // that appears only earlier in the log does not count.
    size_t at = 0;
    for (const char* line : lines)
    {
        at = log.find(line, at);
        // A fatal check leaves this helper at the first missing line. Going on with npos as the
        // start would report every later line as missing too.
        ASSERT_NE(at, std::string::npos) << "missing \"" << line << "\" in order in:\n" << log;
    }
}

// The build folder's install and uninstall scripts, copied into the folder: an install run
// from there keeps its records (the manifest, the desktop entry made on the way) beside the
// copy, so a test never writes over those of a real install from the build folder.
void CopyInstallScripts(const fs::path& folder)
{
    std::string install = ReadFileBytes(GAME_BUILD_DIR "/cmake_install.cmake");
    const std::string manifest = "\"" GAME_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}\"";
    const size_t at = install.find(manifest);
    ASSERT_NE(at, std::string::npos) << "the install script writes its manifest elsewhere";
    install.replace(at, manifest.size(), "\"${CMAKE_CURRENT_LIST_DIR}/${CMAKE_INSTALL_MANIFEST}\"");
    ASSERT_EQ(install.find(GAME_BUILD_DIR "/install/"), std::string::npos) << "the install writes into the build";
    WriteFileBytes(folder / "cmake_install.cmake", install);
    fs::copy_file(GAME_BUILD_DIR "/cmake_uninstall.cmake", folder / "cmake_uninstall.cmake");
}

// A whole start-up, then SIGTERM ends the loop and the normal shut-down writes the profile.
void ExpectNormalRun(const Outcome& outcome, const GameFolder& folder)
{
    EXPECT_TRUE(outcome.exited) << "still running after SIGTERM";
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    ExpectInOrder(outcome.log, {"kestrun's Quillory Game v.1.0.3", "Setting screen size to 1024x768", "BPP = 32",
                                "Loading start...", "Loading finished"});
    EXPECT_EQ(outcome.log.find("Exception"), std::string::npos) << outcome.log;
    EXPECT_TRUE(fs::exists(folder.Profile()));
}

// A process's state and parent, from "pid (command) state ppid ..."; the command may hold
// blanks and brackets, so both are read after its last ')'. State 0 when there is no such process.
std::pair<char, pid_t> StateAndParent(pid_t pid)
{
    const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return {state, parent};
}

// The program a process runs; empty once it is gone.
fs::path ProgramOf(pid_t pid)
{
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
}

// The children that are forks of the parent still running its program (not the helpers a
// library starts with a program of their own, such as the session bus's launcher).
std::vector<pid_t> ForksOf(pid_t parent)
{
    std::vector<pid_t> children;
    const fs::path program = ProgramOf(parent);
    for (const auto& entry : fs::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        if (StateAndParent(pid).second == parent && !program.empty() && ProgramOf(pid) == program)
            children.push_back(pid);
    }
    return children;
}

} // namespace

class GameEntryTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so a missing build gives one clear
    // message instead of a failed launch in each test.
    void SetUp() override { ASSERT_TRUE(fs::exists(GameFolder::GAME)) << "build the game first"; }
};

TEST_F(GameEntryTest, RunsUntilTerminatedAndShutsDownNormally)
{
    GameFolder folder;
    folder.CopyBuiltData();
    ExpectNormalRun(folder.Run("Loading finished"), folder);
}

TEST_F(GameEntryTest, AMissingSystemConfigurationEndsTheRunWithAFailure)
{
    GameFolder folder;
    folder.CopyBuiltData();
    // The data is otherwise complete, so the failure can only come from this one file.
    fs::remove(folder.Data() / "sysconfig.cfg");
    const Outcome outcome = folder.Run("");
    ASSERT_TRUE(outcome.exited);
    EXPECT_NE(outcome.status, 0);
    const std::string message = "Cannot load system configuration: 'sysconfig.cfg' is missing or cannot be read";
    EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
    const std::string last = "Exception: " + message + "\n";
    // Guards the subtraction below: with a log shorter than the message the unsigned difference
    // would wrap round and substr would throw.
    ASSERT_GE(outcome.log.size(), last.size());
    EXPECT_EQ(outcome.log.substr(outcome.log.size() - last.size()), last) << outcome.log;
    // The run ends before any profile is written, unlike a failed engine start, which still leaves
    // one.
    EXPECT_FALSE(fs::exists(folder.Profile()));
}

TEST_F(GameEntryTest, RunsFromADataFolderHoldingOnlyAPackage)
{
    ASSERT_TRUE(fs::exists(PACKER)) << "build the packer first";
    GameFolder folder;
    fs::create_directories(folder.Data());
    // The single quotes keep each path one shell argument even if it holds a blank. Only standard
    // output is dropped, so the packer's errors still reach the test's output.
    const std::string pack =
        std::string(PACKER) + " '" GAME_DATA_DIR "' '" + (folder.Data() / "game.pak").string() + "' > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    // Exactly one entry means no loose file can stand in for something the package lacks.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder.Data()), fs::directory_iterator()), 1);
    ExpectNormalRun(folder.Run("Loading finished"), folder);
}

TEST_F(GameEntryTest, RunsOnThePackedDataWithNothingMissing)
{
    GameFolder folder;
    folder.CopyPackedData();
    ASSERT_TRUE(fs::exists(folder.Data() / "data.pak"));
    // Shows that the configuration is not lying loose beside the package, so the run has to read
    // it from there.
    ASSERT_FALSE(fs::exists(folder.Data() / "gui.cfg"));
    const Outcome outcome = folder.Run("Loading finished");
    ExpectNormalRun(outcome, folder);
    // The music streams and every other data file were found; only the fresh profile was not.
    std::istringstream lines(outcome.log);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find("Couldn't") != std::string::npos)
        {
            // A complaint is allowed only if its line names the profile's folder. A log with no
            // such line passes as well.
            EXPECT_NE(line.find("/home/DerediziDivo/"), std::string::npos) << line;
        }
    }
}

TEST_F(GameEntryTest, TheInstalledGameStartsFromAnyFolderKeepsItsProgressAndIsRemovedWhole)
{
    // A blank in the prefix, as in a home folder's name, must not break the menu's entry.
    const TempFolder prefix("installed");
    const fs::path root = fs::path(prefix.Path()) / "Quillory Games";
    const std::string otherEntry = prefix.Write("Quillory Games/share/applications/other.desktop", "[Desktop Entry]\n");
    const TempFolder scripts("install-scripts");
    const std::string manifestBefore = ReadFileBytes(GAME_BUILD_DIR "/install_manifest.txt");
    CopyInstallScripts(scripts.Path());
    const std::string install = std::string(GAME_CMAKE_COMMAND) + " --install '" + scripts.Path() + "' --prefix '" +
                                root.string() + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(GAME_BUILD_DIR "/install_manifest.txt"), manifestBefore) << "a real install's record";
    EXPECT_TRUE(fs::exists(root / "share/deredizidivo/data/data.pak"));
    EXPECT_TRUE(fs::exists(root / "share/deredizidivo/data/music/mainmenu1.ogg"));
    EXPECT_TRUE(fs::exists(root / "share/icons/hicolor/256x256/apps/deredizidivo.png"));
    const std::string entry = ReadFileBytes(root / "share/applications/deredizidivo.desktop");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n")) << entry;
    EXPECT_NE(entry.find("\nExec=\"" + (root / "bin/deredizidivo").string() + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=deredizidivo\n"), std::string::npos) << entry;

    // Started from an empty folder, as from a menu; the second start finds the first one's profile.
    GameFolder folder;
    folder.SetProgram(root / "bin/deredizidivo");
    ExpectNormalRun(folder.Run("Loading finished"), folder);
    const Outcome again = folder.Run("Loading finished");
    ExpectNormalRun(again, folder);
    EXPECT_EQ(again.log.find("Couldn't read file"), std::string::npos) << again.log;

    // Removed as the target "uninstall" does: no file of the game and none of its folders stay.
    const std::string uninstall =
        std::string(GAME_CMAKE_COMMAND) + " -P '" + scripts.Path() + "/cmake_uninstall.cmake' > /dev/null";
    ASSERT_EQ(std::system(uninstall.c_str()), 0);
    for (const auto& left : fs::recursive_directory_iterator(root))
        EXPECT_TRUE(left.is_directory() || left.path() == otherEntry) << left.path();
    EXPECT_FALSE(fs::exists(root / "share/deredizidivo"));
    EXPECT_TRUE(fs::exists(otherEntry));
}

TEST_F(GameEntryTest, AnEngineThatCannotStartShutsDownNormallyButFails)
{
    GameFolder folder;
    folder.CopyBuiltData();
    const Outcome outcome = folder.Run("", "no-such-video-driver");
    ASSERT_TRUE(outcome.exited);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find("Error: "), std::string::npos) << outcome.errors;
    // A normal run logs this line, so its absence shows that start-up stopped before the screen
    // was set up.
    EXPECT_EQ(outcome.log.find("BPP = "), std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find("The engine did not start: "), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("Exception"), std::string::npos) << outcome.log;
    // Shut-down still runs after the failed start and writes the profile, although the exit status
    // reports failure.
    EXPECT_TRUE(fs::exists(folder.Profile()));
}

// The log a player reports a problem with survives a build (which runs the packer) and a test
// run; the game's own start begins it afresh, and never through a link to another file.
TEST_F(GameEntryTest, OnlyTheGameWritesItsLog)
{
    GameFolder folder;
    folder.CopyBuiltData();
    const std::string report = "the log of a run a player reports\n";
    folder.PlantLog(report);
    const std::string tmp = "TMPDIR='" + (folder.Root() / "tmp").string() + "' ";
    const TempFolder out("packed");
    const std::string pack = tmp + PACKER + " '" GAME_DATA_DIR "' '" + out.Path() + "/game.pak' > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    const std::string tests = tmp + "/proc/" + std::to_string(getpid()) + "/exe --gtest_list_tests > /dev/null";
    ASSERT_EQ(std::system(tests.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(folder.LogPath()), report);

    const fs::path kept = folder.Root() / "tmp" / "kept.log";
    fs::create_hard_link(folder.LogPath(), kept);
    const Outcome outcome = folder.Run("Loading finished");
    ExpectNormalRun(outcome, folder);
    EXPECT_EQ(outcome.log.find(report), std::string::npos) << outcome.log;
    EXPECT_EQ(ReadFileBytes(kept), report);
}

// A user data folder where the profile folder cannot be made: the game plays all the same, and
// says once that the progress will not be kept.
TEST_F(GameEntryTest, WithoutAProfileFolderTheGameStartsAndSaysSo)
{
    GameFolder folder;
    folder.CopyBuiltData();
    folder.SetDataHome("/proc/self");
    const Outcome outcome = folder.Run("Loading finished");
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0) << outcome.errors << outcome.log;
    EXPECT_TRUE(outcome.started) << outcome.log;
    const std::string told = "the progress of this run will not be kept";
    EXPECT_NE(outcome.errors.find(told), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find(told), outcome.errors.rfind(told)) << outcome.errors;
    EXPECT_NE(outcome.log.find("the profile is kept in memory only"), std::string::npos) << outcome.log;
}

// Where a display shows it, the fatal box goes with the game: a SIGTERM while it is up ends the
// game with the failure status, and a game killed outright takes the box along.
TEST_F(GameEntryTest, TheFatalBoxGoesWithTheGame)
{
    const XvfbDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << "no Xvfb to show the box on";
    for (int signal : {SIGTERM, SIGKILL})
    {
        SCOPED_TRACE(strsignal(signal));
        GameFolder folder;
        folder.CopyBuiltData();
        fs::remove(folder.Data() / "gui.cfg");
        const pid_t game = folder.Start("x11", display.Name());
        // The box is up once the game has told of its fault and forked a process for the box.
        std::vector<pid_t> box;
        bool ended = false;
        PollUntil(std::chrono::seconds(60), [&] {
            ended = waitpid(game, nullptr, WNOHANG) == game;
            if (folder.Log().find("Exception: Cannot load GUI configuration") != std::string::npos)
                box = ForksOf(game);
            return ended || !box.empty();
        });
        if (ended || box.empty())
        {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
            FAIL() << "no box came up\n" << folder.Log();
        }
        kill(game, signal);
        const std::optional<int> status = ExitStatus(game, std::chrono::seconds(10));
        EXPECT_EQ(status, signal == SIGTERM ? std::optional(1) : std::optional(-1)) << "the game outlived the signal\n"
                                                                                    << folder.Errors();
        for (pid_t process : box)
        {
            const bool gone = PollUntil(std::chrono::seconds(10), [&] {
                const char state = StateAndParent(process).first;
                return state == 0 || state == 'Z';
            });
            EXPECT_TRUE(gone) << "the box's process " << process << " outlived the game";
            if (!gone)
                kill(process, SIGKILL);
        }
    }
}
