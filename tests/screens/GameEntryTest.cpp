// Runs the built game as a player would, headless, in a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
const char GAME[] = GAME_BUILD_DIR "/deredizidivo";
const char PACKER[] = GAME_BUILD_DIR "/packer";
// Room for a sanitizer build on a busy machine; a run that hangs still fails.
const auto TIMEOUT = std::chrono::seconds(90);

struct Outcome
{
    bool exited = false; // on its own or after SIGTERM, within the time allowed
    int status = -1;     // exit status when it exited normally
    std::string log;
    std::string errors; // standard error
};

// A copy of the game in a folder of its own (the built program beside a "data" folder the
// test fills), an empty working folder to start it from, a temporary folder for the log
// and a home for the profile.
class GameFolder
{
public:
    GameFolder() : m_folder("game-entry"), m_root(m_folder.Path()), m_program(m_root / "game" / "deredizidivo")
    {
        for (const char* folder : {"game", "work", "tmp", "home"})
            fs::create_directories(m_root / folder);
        std::error_code ec;
        fs::create_hard_link(GAME, m_program, ec);
        if (ec)
            fs::copy_file(GAME, m_program);
    }

    fs::path Root() const { return m_root; }
    fs::path Data() const { return m_root / "game" / "data"; }
    fs::path Profile() const { return m_root / "home" / "DerediziDivo" / "profile"; }
    void CopyBuiltData() const { fs::copy(GAME_DATA_DIR, Data(), fs::copy_options::recursive); }
    void CopyPackedData() const { fs::copy(GAME_PACKED_DATA_DIR, Data(), fs::copy_options::recursive); }
    // Another program to start, an installed one.
    void SetProgram(const fs::path& program) { m_program = program; }

    // Starts the game; once the log holds waitFor it gets SIGTERM. An empty
    // waitFor lets it end by itself.
    Outcome Run(const std::string& waitFor, const char* videoDriver = "dummy") const
    {
        // A log left by an earlier run must not be taken for this one's.
        fs::remove(LogPath());
        const pid_t pid = fork();
        if (pid == 0)
            Exec(videoDriver);
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + TIMEOUT;
        bool signalled = false;
        int raw = 0;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (waitpid(pid, &raw, WNOHANG) == pid)
            {
                outcome.exited = true;
                break;
            }
            if (!signalled && !waitFor.empty() && ReadFileBytes(LogPath()).find(waitFor) != std::string::npos)
            {
                kill(pid, SIGTERM);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!outcome.exited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
        }
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.log = ReadFileBytes(LogPath());
        outcome.errors = ReadFileBytes(m_root / "stderr.txt");
        return outcome;
    }

private:
    fs::path LogPath() const { return m_root / "tmp" / "deredizidivo.log"; }

    [[noreturn]] void Exec(const char* videoDriver) const
    {
        if (chdir((m_root / "work").c_str()) != 0)
            _exit(127);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "home").c_str(), 1);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        // No display: an error box must not wait for a click on a developer's desktop.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!freopen((m_root / "stderr.txt").c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(m_program.c_str(), m_program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    TempFolder m_folder;
    fs::path m_root;
    fs::path m_program;
};

// The lines, in this order, each somewhere after the one before.
void ExpectInOrder(const std::string& log, std::initializer_list<const char*> lines)
{
    size_t at = 0;
    for (const char* line : lines)
    {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing \"" << line << "\" in order in:\n" << log;
    }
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
} // namespace

class GameEntryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(GAME)) << "build the game first"; }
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
    fs::remove(folder.Data() / "sysconfig.cfg");
    const Outcome outcome = folder.Run("");
    ASSERT_TRUE(outcome.exited);
    EXPECT_NE(outcome.status, 0);
    const std::string message = "Cannot load system configuration: 'sysconfig.cfg' is missing or cannot be read";
    EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
    const std::string last = "Exception: " + message + "\n";
    ASSERT_GE(outcome.log.size(), last.size());
    EXPECT_EQ(outcome.log.substr(outcome.log.size() - last.size()), last) << outcome.log;
    EXPECT_FALSE(fs::exists(folder.Profile()));
}

TEST_F(GameEntryTest, RunsFromADataFolderHoldingOnlyAPackage)
{
    ASSERT_TRUE(fs::exists(PACKER)) << "build the packer first";
    GameFolder folder;
    fs::create_directories(folder.Data());
    const std::string pack =
        std::string(PACKER) + " '" GAME_DATA_DIR "' '" + (folder.Data() / "game.pak").string() + "' > /dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder.Data()), fs::directory_iterator()), 1);
    ExpectNormalRun(folder.Run("Loading finished"), folder);
}

TEST_F(GameEntryTest, RunsOnThePackedDataWithNothingMissing)
{
    GameFolder folder;
    folder.CopyPackedData();
    ASSERT_TRUE(fs::exists(folder.Data() / "data.pak"));
    ASSERT_FALSE(fs::exists(folder.Data() / "gui.cfg"));
    const Outcome outcome = folder.Run("Loading finished");
    ExpectNormalRun(outcome, folder);
    // The music streams and every other data file were found; only the fresh profile was not.
    std::istringstream lines(outcome.log);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find("Couldn't") != std::string::npos)
        {
            EXPECT_NE(line.find("/home/DerediziDivo/"), std::string::npos) << line;
        }
    }
}

TEST_F(GameEntryTest, TheInstalledGameStartsFromAnyFolderAndKeepsItsProgress)
{
    // A blank in the prefix, as in a home folder's name, must not break the menu's entry.
    const TempFolder prefix("installed");
    const fs::path root = fs::path(prefix.Path()) / "Quillory Games";
    const std::string install = std::string(GAME_CMAKE_COMMAND) + " --install '" GAME_BUILD_DIR "' --prefix '" +
                                root.string() + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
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
}

TEST_F(GameEntryTest, AnEngineThatCannotStartShutsDownNormallyButFails)
{
    GameFolder folder;
    folder.CopyBuiltData();
    const Outcome outcome = folder.Run("", "no-such-video-driver");
    ASSERT_TRUE(outcome.exited);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find("Error: "), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.log.find("BPP = "), std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find("The engine did not start: "), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("Exception"), std::string::npos) << outcome.log;
    EXPECT_TRUE(fs::exists(folder.Profile()));
}
