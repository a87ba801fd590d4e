// The real program on a pseudo-terminal, as a person at a terminal meets it.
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

class TerminalSession : public testing::Test {
protected:
    void SetUp() override
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            execl(STEALCALC_PATH, "stealcalc", static_cast<char *>(nullptr));
            _exit(127);
        }
        // Held open so that the settings can be read after the program has ended.
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(tcgetattr(slave_, &original_), 0);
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
        const auto deadline = Clock::now() + 10s;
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
        const auto deadline = Clock::now() + 10s;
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

    bool restored() const
    {
        const termios now = settings();
        return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag
            && now.c_oflag == original_.c_oflag && now.c_cc[VMIN] == original_.c_cc[VMIN]
            && now.c_cc[VTIME] == original_.c_cc[VTIME];
    }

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

} // namespace
