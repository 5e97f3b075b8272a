// Test helper: an X display of the test's own, on Xvfb, for what only shows on a real display,
// and programs run on it (a window manager). Xvfb picks a free display number itself, so tests
// running at once never share one.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// A child process, ended with SIGTERM when the object goes.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Forks; true in the child, which must exec or _exit.
    bool Fork()
    {
        m_pid = fork();
        return m_pid == 0;
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// A program started on a display, its output dropped.
class DisplayProgram
{
public:
    DisplayProgram(const char* program, const std::string& display)
    {
        if (!m_process.Fork())
            return;
        setenv("DISPLAY", display.c_str(), 1);
        if (!freopen("/dev/null", "w", stderr) || !freopen("/dev/null", "w", stdout))
            _exit(127);
        execlp(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }

private:
    ChildProcess m_process;
};

class XvfbDisplay
{
public:
    explicit XvfbDisplay(int width = 1024, int height = 768)
    {
        // An Xvfb that told its number but takes no client (one started at the same moment as
        // another test's can lose its socket) is given up for a new one.
        for (int attempt = 0; attempt < ATTEMPTS && m_name.empty(); ++attempt)
        {
            m_process = std::make_unique<ChildProcess>();
            const std::string name = Start(*m_process, width, height);
            if (!name.empty() && TakesClients(name))
                m_name = name;
        }
    }

    // ":<n>", or empty when Xvfb is not there or did not start.
    const std::string& Name() const { return m_name; }

private:
    static constexpr int ATTEMPTS = 3;

    static std::string Start(ChildProcess& process, int width, int height)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return "";
        if (process.Fork())
        {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            if (!freopen("/dev/null", "w", stderr))
                _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes the number once clients can connect; nothing comes when it did not start.
        char number[16] = {};
        const ssize_t got = process.Started() ? read(ready[0], number, sizeof(number) - 1) : -1;
        close(ready[0]);
        if (got <= 0)
            return "";
        // Formatted, not concatenated: GCC 12 at -O3 takes ":" + string for an overlapping copy.
        char name[24];
        std::snprintf(name, sizeof(name), ":%d", std::atoi(number));
        return name;
    }

    static bool TakesClients(const std::string& name)
    {
        Display* display = XOpenDisplay(name.c_str());
        if (!display)
            return false;
        XCloseDisplay(display);
        return true;
    }

    std::unique_ptr<ChildProcess> m_process;
    std::string m_name;
};
