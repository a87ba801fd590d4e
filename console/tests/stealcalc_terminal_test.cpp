// The real program on a pseudo-terminal, as a person at a terminal meets it.
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cycle_text.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The terminal turns each line feed into a carriage return and a line feed.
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

const std::string_view clearSequence = "\x1b[H\x1b[2J\x1b[3J";

// How long a step may take before the test gives up on it; generous for a loaded
// machine and the sanitizer build.
constexpr auto patience = 20s;

class TerminalSession : public testing::Test {
protected:
    void SetUp() override
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            runInTerminal();
            _exit(127);
        }
        // Held open so that the settings can be read after the program has ended.
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(tcgetattr(slave_, &original_), 0);
    }

    // What the terminal runs, in the child; returns only when it cannot be started.
    virtual void runInTerminal()
    {
        execl(STEALCALC_PATH, "stealcalc", static_cast<char *>(nullptr));
    }

    void TearDown() override
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(slave_);
        close(master_);
    }

    void type(std::string_view keys)
    {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Everything the screen received up to and including `marker`.
    std::string readUntil(std::string_view marker)
    {
        const auto deadline = Clock::now() + patience;
        while (screen_.find(marker) == std::string::npos && Clock::now() < deadline) {
            readFor(50ms);
        }
        const std::size_t end = screen_.find(marker);
        if (end == std::string::npos) {
            ADD_FAILURE() << "never saw \"" << marker << "\"; the screen shows:\n" << screen_;
            return std::exchange(screen_, {});
        }
        std::string seen = screen_.substr(0, end + marker.size());
        screen_.erase(0, end + marker.size());
        return seen;
    }

    // What arrives within `window`: used to see that the program waits.
    std::string readFor(std::chrono::milliseconds window)
    {
        const auto deadline = Clock::now() + window;
        std::string arrived;
        for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
            pollfd ready {master_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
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

    termios settings() const
    {
        termios now {};
        tcgetattr(slave_, &now);
        return now;
    }

    bool waitsForAKey() const { return (settings().c_lflag & (ICANON | ECHO)) == 0; }

    // The pause switches the terminal to single keys; wait until it has.
    void expectKeyWait()
    {
        const auto deadline = Clock::now() + patience;
        while (!waitsForAKey() && Clock::now() < deadline) {
            readFor(20ms);
        }
        ASSERT_TRUE(waitsForAKey()) << "the program does not wait for a key";
    }

    int waitForEnd()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    static bool sameSettings(const termios &a, const termios &b)
    {
        return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag
            && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
    }

    bool restored() const { return sameSettings(settings(), original_); }

    void finishFirstCycle(std::string_view answer)
    {
        readUntil("Max attempts: ");
        type(answer);
        readUntil("Press enter for a new calculation\r\n");
        expectKeyWait();
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    bool ended_ = false;
    termios original_ {};
    std::string screen_;
};

TEST_F(TerminalSession, PromptIsShownBeforeEachReadWaits)
{
    EXPECT_EQ(readUntil("Max attempts: "), asShownOnTerminal(hintBlock) + "Max attempts: ");
    EXPECT_EQ(readFor(300ms), "");
    type("10\n");
    readUntil("Bet size + blinds: ");
    type("3\n");
    readUntil("Reraise size: ");
    type("7\n");
    const std::string report = readUntil("Press enter for a new calculation\r\n");
    EXPECT_NE(report.find("\r\nBreakeven after 7 of 10 attempts\r\n"), std::string::npos);
    EXPECT_NE(report.find("Plus EV after 8 of 10 attempts\r\n"), std::string::npos);
}

TEST_F(TerminalSession, KeyClearsTheScreenAndTheRestOfTheLineIsDropped)
{
    finishFirstCycle("10 3 7 5\n");
    EXPECT_EQ(readFor(300ms), "") << "writes before a key is pressed";

    type("x");
    const std::string next = readUntil("Max attempts: ");
    // An echo of the key would stand before the clear.
    EXPECT_EQ(next.rfind(clearSequence, 0), 0u) << "the clear must come first";
    EXPECT_NE(next.find("[HINT:"), std::string::npos);
    EXPECT_TRUE(restored());

    EXPECT_EQ(readFor(300ms), "") << "the dropped 5 answered the next prompt";
    type("4 1 3\n");
    const std::string report = readUntil("Press enter for a new calculation\r\n");
    EXPECT_NE(report.find("Breakeven after 3 of 4 attempts"), std::string::npos);
}

TEST_F(TerminalSession, EnterAlsoCountsAsTheKey)
{
    finishFirstCycle("4 1 3\n");
    type("\n");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u);
}

TEST_F(TerminalSession, LinesTypedAheadAreDropped)
{
    readUntil("Max attempts: ");
    type("10 3 7\n4 1 3\n");
    readUntil("Press enter for a new calculation\r\n");
    expectKeyWait();
    type(" ");
    readUntil("Max attempts: ");
    EXPECT_EQ(readFor(300ms), "") << "a line typed ahead answered the next cycle";
}

TEST_F(TerminalSession, EndOfInputEndsTheProgram)
{
    readUntil("Max attempts: ");
    type("\x04"); // Ctrl-D on an empty line
    readUntil("Press enter for a new calculation\r\n");
    const int status = waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct Interruption {
    const char *name;
    int signalNumber;
    bool byKey; // Ctrl-C typed on the terminal, or the signal sent from outside
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const Interruption &row, std::ostream *out)
{
    *out << row.name;
}

class InterruptedWait : public TerminalSession,
                        public testing::WithParamInterface<Interruption> { };

TEST_P(InterruptedWait, RestoresTheTerminal)
{
    finishFirstCycle("10 3 7\n");
    if (GetParam().byKey) {
        type("\x03");
    } else {
        kill(pid_, GetParam().signalNumber);
    }
    const int status = waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signalNumber);
    EXPECT_TRUE(restored()) << "line mode and echo are not back";
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWait,
    testing::Values(Interruption {"CtrlC", SIGINT, true},
        Interruption {"Terminate", SIGTERM, false}, Interruption {"HangUp", SIGHUP, false}),
    [](const testing::TestParamInfo<Interruption> &row) { return row.param.name; });

// A stop that no handler sees (SIGSTOP): meanwhile a shell puts its own settings on the
// terminal, so the program sets key mode again when it is continued.
TEST_F(TerminalSession, KeyModeComesBackWhenContinued)
{
    finishFirstCycle("10 3 7\n");
    ASSERT_EQ(kill(pid_, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, WUNTRACED), pid_);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &original_), 0);
    ASSERT_EQ(kill(pid_, SIGCONT), 0);
    ASSERT_NO_FATAL_FAILURE(expectKeyWait());
    type("x");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u) << "the key did not go on";
}

// Started with SIGHUP ignored, as under `trap '' HUP`.
class TerminalSessionIgnoringHangUp : public TerminalSession {
protected:
    void runInTerminal() override
    {
        signal(SIGHUP, SIG_IGN);
        TerminalSession::runInTerminal();
    }
};

TEST_F(TerminalSessionIgnoringHangUp, AnIgnoredSignalStaysIgnoredDuringTheWait)
{
    finishFirstCycle("10 3 7\n");
    ASSERT_EQ(kill(pid_, SIGHUP), 0);
    type("x");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u)
        << "the wait ended the program on a signal that was ignored";
}

const std::string shellPrompt = "shell-ready> ";

struct ShellStop {
    const char *name;
    std::array<const char *, 6> shell; // the command, ended by a null pointer
    bool byKey; // Ctrl-Z typed on the terminal, or the signal sent to the job
    int signalNumber;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const ShellStop &row, std::ostream *out)
{
    *out << row.name;
}

// A real interactive shell with job control on the terminal, which starts the program
// as its foreground job, as a person does.
class JobControlShell : public TerminalSession, public testing::WithParamInterface<ShellStop> {
protected:
    void runInTerminal() override
    {
        setenv("PS1", shellPrompt.c_str(), 1);
        setenv("TERM", "dumb", 1);
        setenv("HISTFILE", "", 1); // no history file is written
        unsetenv("ENV"); // no start-up file for dash
        std::array<const char *, 6> command = GetParam().shell;
        execvp(command[0], const_cast<char *const *>(command.data()));
    }

    void TearDown() override
    {
        if (job_ > 0) {
            kill(-job_, SIGKILL);
        }
        TerminalSession::TearDown();
    }

    pid_t job_ = -1; // the program's process group, while it may still run
};

TEST_P(JobControlShell, StopGivesTheShellItsTerminalAndFgGoesOnWithOneKey)
{
    readUntil(shellPrompt);
    const termios shellSettings = settings();
    type(std::string(STEALCALC_PATH) + "\n");
    finishFirstCycle("10 3 7\n");
    job_ = tcgetpgrp(master_);
    ASSERT_NE(job_, pid_) << "the program does not run as the shell's job";

    if (GetParam().byKey) {
        type("\x1a");
    } else {
        kill(-job_, GetParam().signalNumber);
    }
    readUntil(shellPrompt);
    EXPECT_EQ(settings().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
        << "the stopped program left key mode on the shell's terminal";
    type("echo typed $((6*7))\n");
    const std::string shown = readUntil(shellPrompt);
    EXPECT_NE(shown.find("echo typed $((6*7))\r\n"), std::string::npos)
        << "typed commands are not shown";
    EXPECT_NE(shown.find("typed 42\r\n"), std::string::npos);

    type("fg\n");
    ASSERT_NO_FATAL_FAILURE(expectKeyWait()) << "fg did not give the wait its key mode back";
    readFor(300ms); // the shell's words for fg
    screen_.clear();
    type("x");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u)
        << "one key does not start the next calculation";

    type("\x04"); // end of input: the program ends
    readUntil(shellPrompt);
    job_ = -1;
    EXPECT_TRUE(sameSettings(settings(), shellSettings)) << "the terminal is not as it was";
    type("echo status $?\n");
    EXPECT_NE(readUntil(shellPrompt).find("status 0\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shells, JobControlShell,
    testing::Values(ShellStop {"DashCtrlZ", {"dash", "-i"}, true, SIGTSTP},
        ShellStop {
            "BashCtrlZ", {"bash", "--norc", "--noprofile", "--noediting", "-i"}, true, SIGTSTP},
        ShellStop {"DashStopForInput", {"dash", "-i"}, false, SIGTTIN},
        ShellStop {"BashStopForOutput", {"bash", "--norc", "--noprofile", "--noediting", "-i"},
            false, SIGTTOU}),
    [](const testing::TestParamInfo<ShellStop> &row) { return row.param.name; });

} // namespace
