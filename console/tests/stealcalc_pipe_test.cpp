// The real program with its standard input and output on pipes.
#include <array>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cycle_text.h"
#include "report_text.h"

namespace {

struct RunResult {
    std::string output;
    std::string errors; // what standard error received
    int status = 0;
};

enum class Input {
    pipe, // the text, then the end of input
    devNull,
    directory, // every read fails
    closed,
    pipeLeftOpen, // the text on a non-blocking pipe that stays open: the read after it fails
};

enum class Output { pipe, devFull };

struct Launch {
    std::string input;
    Input inputKind = Input::pipe;
    Output outputKind = Output::pipe;
    std::size_t outputLimit = std::string::npos; // the reading end closes after this much
    bool ignoreSigpipe = false;
};

// Reads the program's output and its errors as they come, each up to its limit, after
// which that end is closed: a program that writes without end is stopped by SIGPIPE or
// by the failed write, and the test goes on.
void readOutputAndErrors(int outputFd, int errorsFd, std::size_t outputLimit, RunResult &result)
{
    struct Stream {
        int fd;
        std::size_t limit;
        std::string &text;
    };
    std::array<Stream, 2> streams {
        Stream {outputFd, outputLimit, result.output}, Stream {errorsFd, 1 << 16, result.errors}};
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        std::array<pollfd, 2> ready {
            pollfd {streams[0].fd, POLLIN, 0}, pollfd {streams[1].fd, POLLIN, 0}};
        if (poll(ready.data(), ready.size(), -1) < 0) {
            break;
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || ready[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                streams[i].text.append(buffer, static_cast<std::size_t>(got));
            }
            if (got <= 0 || streams[i].text.size() >= streams[i].limit) {
                close(streams[i].fd);
                streams[i].fd = -1;
            }
        }
    }
}

// The descriptor that becomes standard input, or -1 for none.
int inputDescriptor(Input kind, int pipeEnd)
{
    switch (kind) {
    case Input::pipe:
    case Input::pipeLeftOpen:
        return pipeEnd;
    case Input::devNull:
        return open("/dev/null", O_RDONLY);
    case Input::directory:
        return open(".", O_RDONLY | O_DIRECTORY);
    case Input::closed:
        break;
    }
    return -1;
}

RunResult runStealcalc(const Launch &launch)
{
    int toChild[2];
    int fromChild[2];
    int errorsFromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errorsFromChild) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    // The inputs are far smaller than a pipe's buffer, so writing first cannot block.
    const ssize_t written = write(toChild[1], launch.input.data(), launch.input.size());
    EXPECT_EQ(written, static_cast<ssize_t>(launch.input.size()));
    if (launch.inputKind == Input::pipeLeftOpen) {
        fcntl(toChild[0], F_SETFL, O_NONBLOCK);
    } else {
        close(toChild[1]);
    }

    const pid_t pid = fork();
    if (pid == 0) {
        const int input = inputDescriptor(launch.inputKind, toChild[0]);
        const int output
            = launch.outputKind == Output::devFull ? open("/dev/full", O_WRONLY) : fromChild[1];
        if (input >= 0) {
            dup2(input, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        dup2(output, STDOUT_FILENO);
        dup2(errorsFromChild[1], STDERR_FILENO);
        closefrom(STDERR_FILENO + 1);
        signal(SIGPIPE, launch.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        execl(STEALCALC_PATH, "stealcalc", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    close(errorsFromChild[1]);

    RunResult result;
    readOutputAndErrors(fromChild[0], errorsFromChild[0], launch.outputLimit, result);
    waitpid(pid, &result.status, 0);
    if (launch.inputKind == Input::pipeLeftOpen) {
        close(toChild[1]);
    }
    return result;
}

RunResult runStealcalc(const std::string &input)
{
    return runStealcalc(Launch {input});
}

const std::string breakevenThenPlus
    = breakevenBlock("7", "10", "21", "21", "70") + plusEvBlock("8", "10", "24", "14", "80");
const std::string breakevenOfFour = breakevenBlock("3", "4", "3", "3", "75");

std::string tenZeroBreakevens()
{
    std::string report;
    for (int count = 0; count < 10; ++count) {
        report += breakevenBlock(std::to_string(count), "10", "0", "0", std::to_string(count * 10));
    }
    return report;
}

struct PipeCase {
    const char *name;
    std::string input;
    std::string output;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const PipeCase &row, std::ostream *out)
{
    *out << row.name;
}

class PipedDialogue : public testing::TestWithParam<PipeCase> { };

TEST_P(PipedDialogue, WritesCyclesUntilInputEnds)
{
    const RunResult result = runStealcalc(GetParam().input);
    EXPECT_EQ(result.output, GetParam().output);
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PipedDialogue,
    testing::Values(PipeCase {"TwoCalculations", "10 3 7\n4 1 3\n",
                        cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        PipeCase {"RestOfLineDropped", "10 3 7 5\n4 1 3\n",
            cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        PipeCase {"OneAnswerPerLine", "10\n3\n7\n", cycleText(breakevenThenPlus)},
        PipeCase {"NoLineEndAtTheEnd", "10 3 7", cycleText(breakevenThenPlus)},
        PipeCase {"TrailingBlankLines", "4 1 3\n\n  \t\n", cycleText(breakevenOfFour)},
        PipeCase {"FailedReadLeavesTheRestAtZero", "10 5e 3\n", cycleText(tenZeroBreakevens())},
        PipeCase {"FailedReadClearedForNextCycle", "abc 1 2\n10 3 7\n",
            cycleText("") + cycleText(breakevenThenPlus)},
        PipeCase {"NumberThenLetter", "10x 3 7\n4 1 3\n",
            cycleText(tenZeroBreakevens()) + cycleText(breakevenOfFour)},
        PipeCase {"EmptyInput", "", cycleText("")}),
    [](const testing::TestParamInfo<PipeCase> &row) { return row.param.name; });

TEST(EndedInput, DevNullEndsAfterOneCycle)
{
    const RunResult result = runStealcalc(Launch {"", Input::devNull});
    EXPECT_EQ(result.output, cycleText(""));
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

struct FailureCase {
    const char *name;
    Launch launch;
    std::string output; // all that is written before the failure
    std::string errors;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const FailureCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string firstPrompt = hintBlock + "Max attempts: ";

class FailedInputOrOutput : public testing::TestWithParam<FailureCase> { };

// The output is read up to a limit, so a program that went on cycling after the
// failure would show as a long output, not as a test that never ends.
TEST_P(FailedInputOrOutput, NamesTheCauseOnceAndExitsWithOne)
{
    const RunResult result = runStealcalc(GetParam().launch);
    EXPECT_EQ(result.output, GetParam().output);
    EXPECT_EQ(result.errors, GetParam().errors);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedInputOrOutput,
    testing::Values(
        FailureCase {"InputIsADirectory", Launch {"", Input::directory, Output::pipe, 1 << 20},
            firstPrompt, "stealcalc: cannot read standard input: Is a directory\n"},
        FailureCase {"InputClosed", Launch {"", Input::closed, Output::pipe, 1 << 20}, firstPrompt,
            "stealcalc: cannot read standard input: Bad file descriptor\n"},
        FailureCase {"ReadFailsAfterACalculation",
            Launch {"10 3 7\n", Input::pipeLeftOpen, Output::pipe, 1 << 20},
            cycleText(breakevenThenPlus),
            "stealcalc: cannot read standard input: Resource temporarily unavailable\n"},
        FailureCase {"ReadFailsInsideANumber",
            Launch {"10 3 7", Input::pipeLeftOpen, Output::pipe, 1 << 20},
            hintBlock + "Max attempts: Bet size + blinds: Reraise size: ",
            "stealcalc: cannot read standard input: Resource temporarily unavailable\n"},
        FailureCase {"OutputDeviceFull", Launch {"10 3 7\n", Input::pipe, Output::devFull}, "",
            "stealcalc: write error: No space left on device\n"}),
    [](const testing::TestParamInfo<FailureCase> &row) { return row.param.name; });

// Every count breaks even: the report is endless in practice, so only the closed
// output can stop it.
TEST(ClosedOutput, EndsTheProgramSilentlyThroughSigpipe)
{
    const RunResult result = runStealcalc(Launch {"1e15 0 0\n", Input::pipe, Output::pipe, 100});
    ASSERT_TRUE(WIFSIGNALED(result.status));
    EXPECT_EQ(WTERMSIG(result.status), SIGPIPE);
    EXPECT_EQ(result.errors, "");
}

TEST(ClosedOutput, NamesTheCauseWhenSigpipeIsIgnored)
{
    const RunResult result
        = runStealcalc(Launch {"1e15 0 0\n", Input::pipe, Output::pipe, 100, true});
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
    EXPECT_EQ(result.errors, "stealcalc: write error: Broken pipe\n");
}

} // namespace
