// The real program on a pseudo-terminal, as a person at a terminal meets it.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cycle_text.h"
#include "program_under_test.h"
#include "pseudo_terminal_session.h"

namespace {

using namespace std::chrono_literals;

const std::string_view clearSequence = "\x1b[H\x1b[2J\x1b[3J";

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

TEST_F(TerminalSession, EndOfInputRightAfterANumberEndsItsRead)
{
    readUntil("Max attempts: ");
    // The first Ctrl-D hands over the line without a line end, the second ends input: the
    // 7 is read up to that end, which the search for more of its digits must not read past.
    type("10 3 7\x04\x04");
    const std::string report = readUntil("Press enter for a new calculation\r\n");
    EXPECT_NE(report.find("Plus EV after 8 of 10 attempts\r\n"), std::string::npos);
    const int status = waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A terminal or pipe left non-blocking by another program (standard input, output and
// errors share the terminal's one open file): reads at the prompts and the key wait
// must wait, not fail.
class NonBlockingTerminal : public TerminalSession {
protected:
    void runInTerminal() override
    {
        fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        TerminalSession::runInTerminal();
    }
};

TEST_F(NonBlockingTerminal, PromptsAndKeyWaitWaitAsUsual)
{
    EXPECT_EQ(readUntil("Max attempts: "), asShownOnTerminal(hintBlock) + "Max attempts: ");
    EXPECT_EQ(readFor(300ms), "");
    type("10\n");
    readUntil("Bet size + blinds: ");
    type("3 7\n");
    const std::string report = readUntil("Press enter for a new calculation\r\n");
    EXPECT_NE(report.find("Plus EV after 8 of 10 attempts\r\n"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(expectKeyWait());
    EXPECT_EQ(readFor(300ms), "") << "writes before a key is pressed";

    type("x");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u)
        << "one key does not start the next calculation";
    type("4 1 3\n");
    EXPECT_NE(readUntil("Press enter for a new calculation\r\n").find("Breakeven after 3 of 4"),
        std::string::npos);
}

struct TerminalKind {
    const char *name;
    const char *term; // TERM, or nullptr for none
    std::string_view betweenCalculations; // what the key brings before the hint block
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const TerminalKind &row, std::ostream *out)
{
    *out << row.name;
}

class TerminalOfKind : public TerminalSession, public testing::WithParamInterface<TerminalKind> {
protected:
    void runInTerminal() override
    {
        if (GetParam().term != nullptr) {
            setenv("TERM", GetParam().term, 1);
        } else {
            unsetenv("TERM");
        }
        startProgram();
    }
};

// A dumb terminal (an editor's shell buffer, a serial line) shows escape sequences as
// text: there the calculations are separated by an empty line, and no escape is written.
TEST_P(TerminalOfKind, KeyStartsTheNextCalculationAsTheTerminalCan)
{
    std::string session = readUntil("Max attempts: ");
    type("10 3 7\n");
    session += readUntil("Press enter for a new calculation\r\n");
    ASSERT_NO_FATAL_FAILURE(expectKeyWait());
    type("x");
    const std::string next = readUntil("Max attempts: ");
    session += next;

    EXPECT_EQ(next,
        std::string(GetParam().betweenCalculations) + asShownOnTerminal(hintBlock)
            + "Max attempts: ");
    EXPECT_EQ(std::count(session.begin(), session.end(), '\x1b'),
        std::count(
            GetParam().betweenCalculations.begin(), GetParam().betweenCalculations.end(), '\x1b'))
        << "escape bytes beyond those of the clear";
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalOfKind,
    testing::Values(TerminalKind {"Dumb", "dumb", "\r\n"},
        TerminalKind {"Xterm", "xterm", clearSequence},
        TerminalKind {"Unset", nullptr, clearSequence}),
    [](const testing::TestParamInfo<TerminalKind> &row) { return row.param.name; });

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

// Started through setsid: the terminal is its input and output, but not its controlling
// terminal, so no job control applies to it.
class TerminalSessionOfAnotherSession : public TerminalSession {
protected:
    void runInTerminal() override
    {
        const pid_t program = fork();
        if (program == 0) {
            setsid();
            TerminalSession::runInTerminal();
            _exit(127);
        }
        int status = 0;
        waitpid(program, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
};

TEST_F(TerminalSessionOfAnotherSession, OneKeyStartsTheNextCalculation)
{
    finishFirstCycle("10 3 7\n");
    type("x");
    EXPECT_EQ(readUntil("Max attempts: ").rfind(clearSequence, 0), 0u) << "the key did not go on";
    type("\x04");
    const int status = waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(restored()) << "line mode and echo are not back";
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

    // Starts the program as the shell's job, answers its first calculation and stops it at
    // the key wait as the row says; returns at the shell's next prompt.
    void stopAtTheKeyWait()
    {
        type(programCommand.front() + "\n");
        finishFirstCycle("10 3 7\n");
        job_ = tcgetpgrp(master_);
        ASSERT_NE(job_, pid_) << "the program does not run as the shell's job";
        if (GetParam().byKey) {
            type("\x1a");
        } else {
            kill(-job_, GetParam().signalNumber);
        }
        readUntil(shellPrompt);
    }

    pid_t job_ = -1; // the program's process group, while it may still run
};

// Ctrl-G: the interrupt key that the shell sets while the program is stopped.
constexpr cc_t interruptKeySetMeanwhile = 7;

TEST_P(JobControlShell, StopGivesTheShellItsTerminalAndFgGoesOnWithOneKey)
{
    readUntil(shellPrompt);
    termios shellSettings = settings();
    ASSERT_NO_FATAL_FAILURE(stopAtTheKeyWait());
    EXPECT_EQ(settings().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
        << "the stopped program left key mode on the shell's terminal";
    type("echo typed $((6*7))\n");
    const std::string shown = readUntil(shellPrompt);
    EXPECT_NE(shown.find("echo typed $((6*7))\r\n"), std::string::npos)
        << "typed commands are not shown";
    EXPECT_NE(shown.find("typed 42\r\n"), std::string::npos);
    type("stty intr ^G\n");
    readUntil(shellPrompt);
    shellSettings.c_cc[VINTR] = interruptKeySetMeanwhile;

    type("fg\n");
    ASSERT_NO_FATAL_FAILURE(expectKeyWait()) << "fg did not give the wait its key mode back";
    EXPECT_EQ(settings().c_cc[VINTR], interruptKeySetMeanwhile)
        << "the wait put back settings from before the stop";
    readFor(300ms); // the shell's words for fg
    screen_.clear();
    type("x");
    // Started from a shell on a dumb terminal: an empty line instead of the clear.
    EXPECT_EQ(readUntil("Max attempts: ").rfind("\r\n[HINT:", 0), 0u)
        << "one key does not start the next calculation";

    type("\x04"); // end of input: the program ends
    readUntil(shellPrompt);
    job_ = -1;
    EXPECT_TRUE(sameSettings(settings(), shellSettings)) << "the terminal is not as it was";
    EXPECT_EQ(settings().c_cc[VINTR], interruptKeySetMeanwhile);
    type("echo status $?\n");
    EXPECT_NE(readUntil(shellPrompt).find("status 0\r\n"), std::string::npos);
}

// A job stopped at the wait and then ended (a signal, and SIGCONT so that it takes it) is in
// the background: the terminal's settings are the shell's.
TEST_P(JobControlShell, EndingTheStoppedProgramLeavesTheShellsSettings)
{
    readUntil(shellPrompt);
    ASSERT_NO_FATAL_FAILURE(stopAtTheKeyWait());
    type("stty intr ^G\n");
    readUntil(shellPrompt);
    const termios shellSettings = settings();
    type("kill -TERM %1; kill -CONT %1; wait\n");
    readUntil(shellPrompt);
    job_ = -1;
    EXPECT_TRUE(sameSettings(settings(), shellSettings)) << "line mode or echo changed";
    EXPECT_EQ(settings().c_cc[VINTR], interruptKeySetMeanwhile)
        << "the ending program put its own settings on the shell's terminal";
}

// Started with SIGTTOU ignored, which lets a change of settings through from the background,
// the program reaches the wait in the background after `bg`: the shell's terminal keeps its
// settings until `fg`.
TEST_P(JobControlShell, AWaitReachedInTheBackgroundLeavesTheShellsSettings)
{
    readUntil(shellPrompt);
    const termios shellSettings = settings();
    type("(trap '' TTOU; exec " + programCommand.front() + ")\n");
    readUntil("Max attempts: ");
    // A report of 44 MB: the stop comes while it is written, whatever the test has read.
    type("5e5 0 0\n");
    readUntil("Breakeven after 1 of 500000 attempts");
    job_ = tcgetpgrp(master_);
    type("\x1a");
    readUntil(shellPrompt);
    type("bg\n");
    readUntil("Press enter for a new calculation\r\n");
    readFor(300ms); // the wait's read stops the program in the background
    EXPECT_TRUE(sameSettings(settings(), shellSettings))
        << "the program in the background put key mode on the shell's terminal";

    type("fg\n");
    ASSERT_NO_FATAL_FAILURE(expectKeyWait()) << "fg did not give the wait its key mode";
    type("x");
    readUntil("Max attempts: ");
    type("\x04");
    readUntil(shellPrompt);
    job_ = -1;
    EXPECT_TRUE(sameSettings(settings(), shellSettings)) << "the terminal is not as it was";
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
