#include "terminal_pause.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sys/poll.h>
// POSIX declares sigaction() and sigset_t here; <csignal> promises only what C has.
#include <signal.h> // NOLINT(modernize-deprecated-headers)
// POSIX declares secure_getenv() here, not <cstdlib>.
#include <stdlib.h> // NOLINT(modernize-deprecated-headers)
#include <streambuf>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include "descriptor_wait_posix.h"

namespace {

// What the signal handlers need during the wait; only plain data, so the handlers stay
// async-signal-safe. savedFd is the terminal while the wait runs, -1 otherwise.
volatile std::sig_atomic_t savedFd = -1;
termios savedSettings {};
termios keySettings {};

// Those that end the program, those that stop it, and SIGCONT.
constexpr std::array handledSignals {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};
constexpr std::array stoppingSignals {SIGTSTP, SIGTTIN, SIGTTOU};

using SignalHandler = void (*)(int);

// A shell that stopped the program may have moved another job to the front: the
// terminal's settings are then that job's, not ours to change. A terminal that is not the
// program's controlling one (started through setsid) has no jobs to respect.
bool inForeground(int fd)
{
    const int savedErrno = errno;
    const auto group = tcgetpgrp(fd);
    const bool ours = group == getpgrp() || (group == -1 && errno == ENOTTY);
    errno = savedErrno;
    return ours;
}

// Only in front: a job ended while stopped (kill, then SIGCONT from the shell), or one that
// reaches the wait in the background, would change the shell's settings.
void setInFront(const termios &settings)
{
    const int fd = savedFd;
    if (fd >= 0 && inForeground(fd)) {
        tcsetattr(fd, TCSANOW, &settings);
    }
}

// The terminal's settings as the wait finds them, to give back at its end, and key mode made
// from them.
bool takeSettings(int fd)
{
    if (tcgetattr(fd, &savedSettings) != 0) {
        return false;
    }
    keySettings = savedSettings;
    keySettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keySettings.c_cc[VMIN] = 1;
    keySettings.c_cc[VTIME] = 0;
    return true;
}

void install(int signalNumber, SignalHandler handler)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // One handler at a time: none of them runs in the middle of another.
    for (const int other : handledSignals) {
        sigaddset(&action.sa_mask, other);
    }
    sigaction(signalNumber, &action, nullptr);
}

extern "C" void restoreAndEnd(int signalNumber)
{
    setInFront(savedSettings);
    // Nothing is left to do if these fail: the program is ending either way.
    static_cast<void>(std::signal(signalNumber, SIG_DFL));
    static_cast<void>(std::raise(signalNumber));
}

extern "C" void restoreAndStop(int signalNumber)
{
    const int interruptedErrno = errno; // the wait goes on, and may look at errno
    setInFront(savedSettings);
    static_cast<void>(std::signal(signalNumber, SIG_DFL));
    sigset_t only {};
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // Stops here until continued. A process group without a parent in the session is
    // not stopped by the system: then the wait simply goes on.
    static_cast<void>(std::raise(signalNumber));
    install(signalNumber, restoreAndStop);
    // In front again, the terminal has the settings the shell gave back, which someone may
    // have changed meanwhile (stty): those are the ones to restore at the end.
    const int fd = savedFd;
    if (fd >= 0 && inForeground(fd) && takeSettings(fd)) {
        tcsetattr(fd, TCSANOW, &keySettings);
    }
    errno = interruptedErrno;
}

extern "C" void continueWaiting(int /*signalNumber*/)
{
    const int interruptedErrno = errno;
    // Also after a stop that no handler saw (SIGSTOP): the shell has put its own
    // settings on the terminal meanwhile.
    setInFront(keySettings);
    errno = interruptedErrno;
}

SignalHandler handlerDuringTheWait(int signalNumber)
{
    if (signalNumber == SIGCONT) {
        return continueWaiting;
    }
    if (std::ranges::find(stoppingSignals, signalNumber) != stoppingSignals.end()) {
        return restoreAndStop;
    }
    return restoreAndEnd;
}

// Holds the handled signals back while the handlers and the saved settings change.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held {};
        sigemptyset(&held);
        for (const int signalNumber : handledSignals) {
            sigaddset(&held, signalNumber);
        }
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }

    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_ {};
};

class KeyMode {
public:
    explicit KeyMode(int fd)
        : fd_(fd)
    {
        {
            const SignalsHeld held;
            if (!takeSettings(fd_)) {
                return;
            }
            savedFd = fd_;
            for (std::size_t i = 0; i < handledSignals.size(); ++i) {
                sigaction(handledSignals[i], nullptr, &previous_[i]);
                // A signal that whoever started the program ignores stays ignored.
                const bool ignored = (previous_[i].sa_flags & SA_SIGINFO) == 0
                    && previous_[i].sa_handler == SIG_IGN;
                if (!ignored) {
                    install(handledSignals[i], handlerDuringTheWait(handledSignals[i]));
                }
            }
        }
        // With the signals free again. Only in front: in the background the key's read
        // stops the program (SIGTTIN), and key mode comes when it is continued in front,
        // also when whoever started the program ignores SIGTTOU, which would let a change
        // of settings from the background through to the shell's terminal.
        setInFront(keySettings);
    }

    KeyMode(const KeyMode &) = delete;
    KeyMode &operator=(const KeyMode &) = delete;

    ~KeyMode()
    {
        if (savedFd < 0) {
            return;
        }
        const SignalsHeld held;
        setInFront(savedSettings);
        for (std::size_t i = 0; i < handledSignals.size(); ++i) {
            sigaction(handledSignals[i], &previous_[i], nullptr);
        }
        savedFd = -1;
    }

private:
    int fd_;
    std::array<struct sigaction, handledSignals.size()> previous_ {};
};

} // namespace

bool isTerminal(int fd)
{
    return isatty(fd) == 1;
}

void dropTypedAhead(std::istream &in, int fd)
{
    std::streambuf &buffer = *in.rdbuf();
    while (buffer.in_avail() > 0) {
        buffer.sbumpc();
    }
    tcflush(fd, TCIFLUSH);
}

KeyWait waitForKeyPress(int fd)
{
    const KeyMode keyMode(fd);
    char key = 0;
    ssize_t got = 0;
    do {
        got = read(fd, &key, 1);
    } while (got < 0 && (errno == EINTR || (wouldBlock(errno) && waitUntilReady(fd, POLLIN))));
    KeyWait result;
    result.pressed = got == 1;
    result.readError = got < 0 ? errno : 0;
    // A key may send several bytes (an arrow, a function key): drop the rest.
    tcflush(fd, TCIFLUSH);
    return result;
}

void clearScreen(std::ostream &out)
{
    // A dumb terminal (an editor's shell buffer, a serial line) would show the escape
    // sequence as text: there an empty line separates the calculations.
    const char *const terminal = secure_getenv("TERM");
    if (terminal != nullptr && std::string_view(terminal) == "dumb") {
        out << '\n';
    } else {
        out << "\x1b[H\x1b[2J\x1b[3J";
    }
}
