// Test helper: the built game run as a player runs it, headless, in a folder of its own
// (the program beside a "data" folder the test fills, an empty working folder to start it
// from, a temporary folder for the log and a home for the profile).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

// Polls until done() or the time is up; true when done.
template <typename Done> bool PollUntil(std::chrono::seconds time, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit status of a child once it ended (-1 for a signal), or nothing within the time, when
// it is killed.
inline std::optional<int> ExitStatus(pid_t child, std::chrono::seconds time)
{
    int raw = 0;
    if (!PollUntil(time, [&] { return waitpid(child, &raw, WNOHANG) == child; }))
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct GameOutcome
{
    bool exited = false;  // on its own or after SIGTERM, within the time allowed
    int status = -1;      // exit status when it exited normally; -1 when a signal ended it
    bool started = false; // the log reached "Loading finished"
    std::string log;
    std::string errors; // standard error
};

class GameFolder
{
public:
    static constexpr const char* GAME = GAME_BUILD_DIR "/deredizidivo";
    // Room for a sanitizer build on a busy machine; a run that hangs still fails.
    static constexpr auto TIMEOUT = std::chrono::seconds(90);

    explicit GameFolder(const char* prefix = "game-entry")
        : m_folder(prefix), m_root(m_folder.Path()), m_program(m_root / "game" / "deredizidivo")
    {
        for (const char* folder : {"game", "work", "tmp", "home"})
            std::filesystem::create_directories(m_root / folder);
        std::error_code ec;
        std::filesystem::create_hard_link(GAME, m_program, ec);
        if (ec)
            std::filesystem::copy_file(GAME, m_program);
    }

    std::filesystem::path Root() const { return m_root; }
    std::filesystem::path Data() const { return m_root / "game" / "data"; }
    std::filesystem::path ProfileDir() const { return m_root / "home" / "DerediziDivo"; }
    std::filesystem::path Profile() const { return ProfileDir() / "profile"; }

    // The built data, linked where the file system allows (it is never written through:
    // Replace unlinks first), else copied.
    void CopyBuiltData() const { LinkOrCopy(GAME_DATA_DIR); }
    void CopyPackedData() const { LinkOrCopy(GAME_PACKED_DATA_DIR); }
    // A file of the data folder (or any path in the folder) with new bytes, never the built one's.
    void Replace(const std::filesystem::path& path, const std::string& bytes) const
    {
        std::filesystem::remove(path);
        WriteFileBytes(path, bytes);
    }
    // The log the game writes, in the folder's temporary folder.
    std::filesystem::path LogPath() const { return m_root / "tmp" / "deredizidivo.log"; }
    // A log left by an earlier run, which the next run starts from instead of none.
    void PlantLog(const std::string& bytes)
    {
        WriteFileBytes(LogPath(), bytes);
        m_logPlanted = true;
    }
    // Another user data folder (XDG_DATA_HOME) than the folder's own home.
    void SetDataHome(const std::filesystem::path& folder) { m_dataHome = folder; }
    // Another program to start, an installed one.
    void SetProgram(const std::filesystem::path& program) { m_program = program; }

    // Starts the game; once the log holds waitFor it gets SIGTERM. An empty waitFor lets it
    // end by itself. Past the timeout it is killed and counts as not exited.
    GameOutcome Run(const std::string& waitFor, const char* videoDriver = "dummy")
    {
        const pid_t pid = Start(videoDriver);
        GameOutcome outcome;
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
        outcome.started = outcome.log.find("Loading finished") != std::string::npos;
        outcome.errors = Errors();
        return outcome;
    }

    // Starts the game on the video driver and leaves it running; with a display it may show
    // windows there, without one it finds none.
    pid_t Start(const char* videoDriver, const std::string& display = "")
    {
        // A log left by an earlier run must not be taken for this one's.
        if (!m_logPlanted)
            std::filesystem::remove(LogPath());
        m_logPlanted = false;
        const pid_t pid = fork();
        if (pid == 0)
            Exec(videoDriver, display);
        return pid;
    }
    std::string Log() const { return ReadFileBytes(LogPath()); }
    // What the game wrote on standard error.
    std::string Errors() const { return ReadFileBytes(m_root / "stderr.txt"); }

private:
    void LinkOrCopy(const char* from) const
    {
        namespace fs = std::filesystem;
        std::error_code linked;
        fs::copy(from, Data(), fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
        if (linked)
        {
            fs::remove_all(Data());
            fs::copy(from, Data(), fs::copy_options::recursive);
        }
    }

    static void AddSanitizerOption(const char* variable, const std::string& option)
    {
        const char* old = std::getenv(variable);
        const std::string options = std::string(old ? old : "") + (old && *old ? ":" : "") + option;
        setenv(variable, options.c_str(), 1);
    }

    [[noreturn]] void Exec(const char* videoDriver, const std::string& display) const
    {
        if (chdir((m_root / "work").c_str()) != 0)
            _exit(127);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        // No display but the test's own: an error box must not wait for a click on a developer's desktop.
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A sanitizer's own exit status must not pass for the game's failure status 1.
        AddSanitizerOption("ASAN_OPTIONS", "exitcode=86");
        AddSanitizerOption("UBSAN_OPTIONS", "exitcode=86");
        // A game shown on a display meets the desktop's libraries, which keep some memory to the end.
        AddSanitizerOption("LSAN_OPTIONS", "suppressions=" GAME_SOURCE_DIR "/tests/support/DesktopLeaks.supp");
        if (!freopen((m_root / "stderr.txt").c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(m_program.c_str(), m_program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    TempFolder m_folder;
    std::filesystem::path m_root;
    std::filesystem::path m_program;
    std::filesystem::path m_dataHome = m_root / "home";
    bool m_logPlanted = false;
};
