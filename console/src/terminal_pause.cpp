#include "terminal_pause.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <istream>
#include <termios.h>
#include <unistd.h>

namespace {

// What a signal handler needs to put the terminal back; only plain data, so the
// handler stays async-signal-safe.
volatile std::sig_atomic_t savedFd = -1;
termios savedSettings {};

constexpr std::array endingSignals {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreAndEnd(int signalNumber)
{
    if (savedFd >= 0) {
        tcsetattr(savedFd, TCSANOW, &savedSettings);
    }
    // Nothing is left to do if these fail: the program is ending either way.
    static_cast<void>(std::signal(signalNumber, SIG_DFL));
    static_cast<void>(std::raise(signalNumber));
}

class KeyMode {
public:
    explicit KeyMode(int fd)
        : fd_(fd)
    {
        if (tcgetattr(fd_, &savedSettings) != 0) {
            return;
        }
        savedFd = fd_;
        struct sigaction action { };
        action.sa_handler = restoreAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            sigaction(endingSignals[i], &action, &previous_[i]);
        }
        termios keyByKey = savedSettings;
        keyByKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keyByKey.c_cc[VMIN] = 1;
        keyByKey.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSANOW, &keyByKey);
    }

    KeyMode(const KeyMode &) = delete;
    KeyMode &operator=(const KeyMode &) = delete;

    ~KeyMode()
    {
        if (savedFd < 0) {
            return;
        }
        tcsetattr(fd_, TCSANOW, &savedSettings);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            sigaction(endingSignals[i], &previous_[i], nullptr);
        }
        savedFd = -1;
    }

private:
    int fd_;
    std::array<struct sigaction, endingSignals.size()> previous_ {};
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

bool waitForKeyPress(int fd)
{
    const KeyMode keyMode(fd);
    char key = 0;
    ssize_t got = 0;
    do {
        got = read(fd, &key, 1);
    } while (got < 0 && errno == EINTR);
    // A key may send several bytes (an arrow, a function key): drop the rest.
    tcflush(fd, TCIFLUSH);
    return got == 1;
}

void clearScreen(std::ostream &out)
{
    out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
}
