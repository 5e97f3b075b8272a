// Test helper: an X display of the test's own, on Xvfb, for what only shows on a real display.
// Xvfb picks a free display number itself, so tests running at once never share one.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbDisplay
{
public:
    XvfbDisplay()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            if (!freopen("/dev/null", "w", stderr))
                _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes the number once clients can connect; nothing comes when it did not start.
        char number[16] = {};
        const ssize_t got = m_pid > 0 ? read(ready[0], number, sizeof(number) - 1) : -1;
        close(ready[0]);
        if (got > 0)
            m_name = ":" + std::to_string(std::atoi(number));
    }
    ~XvfbDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":<n>", or empty when Xvfb is not there or did not start.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};
