#include "platform/MessageBoxProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <SDL.h>

#include <csignal>
#include <iterator>

namespace
{
const int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
const int BOX_TELLS_MS = 1000;

volatile std::sig_atomic_t g_boxUp = 0;
volatile std::sig_atomic_t g_ended = 0;
pid_t g_gamePid = 0;
// Each box process writes its id here as it starts; the signal handler reads them.
int g_boxPids[2] = {-1, -1};

// Runs in every process forked while the box is up, before it does anything else.
void InBoxProcess()
{
    if (!g_boxUp)
        return;
    // SDL tries another kind of box when one fails: none may open once the game ends.
    if (g_ended)
        _exit(1);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_gamePid)
        _exit(1);
    // The game's handlers would only take note of these.
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signal : END_SIGNALS)
        sigaction(signal, &fallback, nullptr);
    const pid_t self = getpid();
    if (write(g_boxPids[1], &self, sizeof(self)) != ssize_t(sizeof(self)))
        _exit(1);
}

void OnEndSignal(int)
{
    g_ended = 1;
    // A box process forked a moment ago may not have told its id yet: it gets a second to do so.
    bool killed = false;
    pollfd told{g_boxPids[0], POLLIN, 0};
    do
    {
        pid_t box = 0;
        while (read(g_boxPids[0], &box, sizeof(box)) == ssize_t(sizeof(box)))
        {
            kill(box, SIGKILL);
            killed = true;
        }
    } while (!killed && poll(&told, 1, BOX_TELLS_MS) > 0);
}

void ShowBox(bool error, const char* caption, const char* text)
{
    SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
}
} // namespace

bool MessageBoxProcess::Show(bool error, const char* caption, const char* text)
{
    static const bool registered = pthread_atfork(nullptr, nullptr, &InBoxProcess) == 0;
    if (!registered || pipe2(g_boxPids, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ShowBox(error, caption, text);
        return true;
    }
    g_gamePid = getpid();
    g_ended = 0;
    struct sigaction onEnd
    {
    };
    onEnd.sa_handler = &OnEndSignal;
    sigemptyset(&onEnd.sa_mask);
    struct sigaction before[std::size(END_SIGNALS)];
    for (size_t i = 0; i < std::size(END_SIGNALS); ++i)
        sigaction(END_SIGNALS[i], &onEnd, &before[i]);
    g_boxUp = 1;
    ShowBox(error, caption, text);
    g_boxUp = 0;
    for (size_t i = 0; i < std::size(END_SIGNALS); ++i)
        sigaction(END_SIGNALS[i], &before[i], nullptr);
    for (int& end : g_boxPids)
    {
        close(end);
        end = -1;
    }
    return !g_ended;
}
