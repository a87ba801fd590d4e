// The real program with its standard input and output on pipes.
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cycle_text.h"
#include "report_text.h"

namespace {

struct RunResult {
    std::string output;
    int status = 0;
};

enum class Input { pipe, devNull };

// Runs stealcalc with `input` on a pipe (or /dev/null) and reads at most `outputLimit`
// bytes of its output before closing the reading end.
RunResult runStealcalc(const std::string &input, Input kind = Input::pipe,
    std::size_t outputLimit = std::string::npos, bool ignoreSigpipe = false)
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (kind == Input::devNull) {
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, STDIN_FILENO);
        } else {
            dup2(toChild[0], STDIN_FILENO);
        }
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        execl(STEALCALC_PATH, "stealcalc", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The inputs are far smaller than a pipe's buffer, so writing first cannot block.
    const ssize_t written = write(toChild[1], input.data(), input.size());
    EXPECT_EQ(written, static_cast<ssize_t>(input.size()));
    close(toChild[1]);

    RunResult result;
    char buffer[4096];
    while (result.output.size() < outputLimit) {
        const ssize_t got = read(fromChild[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(fromChild[0]);
    waitpid(pid, &result.status, 0);
    return result;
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
    const RunResult result = runStealcalc("", Input::devNull);
    EXPECT_EQ(result.output, cycleText(""));
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

// Every count breaks even: the report is endless in practice, so only the closed
// output can stop it.
TEST(ClosedOutput, EndsTheProgramThroughSigpipe)
{
    const RunResult result = runStealcalc("1e15 0 0\n", Input::pipe, 100);
    ASSERT_TRUE(WIFSIGNALED(result.status));
    EXPECT_EQ(WTERMSIG(result.status), SIGPIPE);
}

TEST(ClosedOutput, EndsTheProgramWhenSigpipeIsIgnored)
{
    const RunResult result = runStealcalc("1e15 0 0\n", Input::pipe, 100, true);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
}

} // namespace
