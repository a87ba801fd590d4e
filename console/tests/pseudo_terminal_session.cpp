/*
 * Forks the program onto a new pseudo-terminal and drives it from the parent through the master
 * side, while the slave side is kept open for querying the settings. Whatever arrives is collected
 * in screen_ by readFor, and readUntil takes text from its front, so successive calls walk through
 * the output in order. Waits for text or for a key poll in short steps up to a shared time limit,
 * then fail the test.
 */
#include "pseudo_terminal_session.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a step may take before the test gives up on it; generous for a loaded
// machine and the sanitizer build.
constexpr auto patience = 20s;

} // namespace

std::string asShownOnTerminal(const std::string &text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\n') {
            shown += '\r';
        }
        shown += c;
    }
    return shown;
}

void TerminalSession::SetUp()
{
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
        runInTerminal();
        // Reached only if the program could not be started; _exit keeps the forked copy of the
        // test from running on as a second test process.
        _exit(127);
    }
    // Held open so that the settings can be read after the program has ended.
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(tcgetattr(slave_, &original_), 0);
}

void TerminalSession::runInTerminal()
{
    setenv("TERM", "xterm", 1);
    startProgram();
}

void TerminalSession::startProgram()
{
    execl(STEALCALC_PATH, "stealcalc", static_cast<char *>(nullptr));
}

void TerminalSession::TearDown()
{
    // A pid that waitForEnd has already reaped may belong to another process by now, so it must
    // not be signalled. The test for a positive pid also keeps a failed fork's -1 from kill, where
    // it would address every process that may be signalled.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(slave_);
    close(master_);
}

void TerminalSession::type(std::string_view keys)
{
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

std::string TerminalSession::readUntil(std::string_view marker)
{
    const auto deadline = Clock::now() + patience;
    // Text that arrived earlier is searched first, so a marker already on the screen is found
    // without waiting.
    while (screen_.find(marker) == std::string::npos && Clock::now() < deadline) {
        readFor(50ms);
    }
    const std::size_t end = screen_.find(marker);
    if (end == std::string::npos) {
        ADD_FAILURE() << "never saw \"" << marker << "\"; the screen shows:\n" << screen_;
        return std::exchange(screen_, {});
    }
    // With "ab: cd" on the screen and the marker ": ", this returns "ab: " and leaves "cd" for the
    // next call.
    std::string seen = screen_.substr(0, end + marker.size());
    screen_.erase(0, end + marker.size());
    return seen;
}

// The returned text also stays in screen_, so looking at it here does not hide it from a later
// readUntil.
std::string TerminalSession::readFor(std::chrono::milliseconds window)
{
    const auto deadline = Clock::now() + window;
    std::string arrived;
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        pollfd ready {master_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The cast drops fractions of a millisecond; without the added one, a remainder of 0.4 ms
        // would become a poll that does not wait at all.
        if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        arrived.append(buffer, static_cast<std::size_t>(got));
    }
    screen_ += arrived;
    return arrived;
}

termios TerminalSession::settings() const
{
    termios now {};
    tcgetattr(slave_, &now);
    return now;
}

void TerminalSession::expectKeyWait()
{
    const auto deadline = Clock::now() + patience;
    while (!waitsForAKey() && Clock::now() < deadline) {
        // Reading while waiting keeps the program's output flowing and stores it for the next
        // readUntil.
        readFor(20ms);
    }
    ASSERT_TRUE(waitsForAKey()) << "the program does not wait for a key";
}

int TerminalSession::waitForEnd()
{
    int status = 0;
    waitpid(pid_, &status, 0);
    // Tells TearDown that the process is already reaped.
    ended_ = true;
    return status;
}

bool TerminalSession::sameSettings(const termios &a, const termios &b)
{
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag
        && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// Only the first prompt is awaited before typing, so `answer` must hold all the input the cycle
// needs, line end included, such as "10 3 7\n".
void TerminalSession::finishFirstCycle(std::string_view answer)
{
    readUntil("Max attempts: ");
    type(answer);
    readUntil("Press enter for a new calculation\r\n");
    expectKeyWait();
}
