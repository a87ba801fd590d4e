// The real program with its standard input and output on pipes.
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "cycle_text.h"
#include "program_through_pipes.h"
#include "report_text.h"

namespace {

RunResult runStealcalc(const Launch &launch)
{
    return runThroughPipes({STEALCALC_PATH}, launch);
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
            Launch {"10 3 7\n", Input::hungUpTerminal, Output::pipe, 1 << 20},
            cycleText(breakevenThenPlus) + firstPrompt,
            "stealcalc: cannot read standard input: Input/output error\n"},
        FailureCase {"ReadFailsInsideANumber",
            Launch {"10 3 7", Input::hungUpTerminal, Output::pipe, 1 << 20},
            hintBlock + "Max attempts: Bet size + blinds: Reraise size: ",
            "stealcalc: cannot read standard input: Input/output error\n"},
        FailureCase {"OutputDeviceFull", Launch {"10 3 7\n", Input::pipe, Output::devFull}, "",
            "stealcalc: write error: No space left on device\n"}),
    [](const testing::TestParamInfo<FailureCase> &row) { return row.param.name; });

// Output is held back for large writes, but never past a read that waits: the error line
// of a failed read comes after everything written before it.
TEST(FailedInput, ErrorLineFollowsAllOutputBeforeIt)
{
    Launch launch {"10 3 7\n", Input::hungUpTerminal};
    launch.errorsWithOutput = true;
    const RunResult result = runStealcalc(launch);
    EXPECT_EQ(result.output,
        cycleText(breakevenThenPlus) + firstPrompt
            + "stealcalc: cannot read standard input: Input/output error\n");
}

// A program that drives stealcalc writes each answer only once it has read the prompt
// for it. After "Press enter for a new calculation" stealcalc looks for more input before
// it writes the next prompt, so the next cycle's first answer comes without one.
TEST(DrivenDialogue, EachPromptArrivesBeforeItsAnswerIsAwaited)
{
    const std::string pressEnter = "Press enter for a new calculation\n";
    Launch driven;
    driven.answers
        = {{"Max attempts: ", "10\n"}, {"Bet size + blinds: ", "3\n"}, {"Reraise size: ", "7\n"},
            {pressEnter, "4\n"}, {"Bet size + blinds: ", "1\n"}, {"Reraise size: ", "3\n"},
            {pressEnter, "2.5\n"}, {"Bet size + blinds: ", "1\n"}, {"Reraise size: ", "1\n"}};
    std::string allAnswers;
    for (const Answer &answer : driven.answers) {
        allAnswers += answer.text;
    }

    const RunResult result = runStealcalc(driven);
    EXPECT_EQ(result.output, runStealcalc(allAnswers).output);
    EXPECT_EQ(result.output,
        cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)
            + cycleText(plusEvBlock("2", "2.5", "2", "0.5", "80")));
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

// Descriptors that another program left non-blocking: the input arrives a few bytes at a
// time and the output, larger than a pipe holds, is read slowly, so reads and writes
// meet EAGAIN and must wait.
TEST(NonBlockingPipes, SlowInputAndSlowReaderGiveTheWholeOutput)
{
    using namespace std::chrono_literals;
    Launch slow {"10 3 7\n2000 0 0\n4 1 3\n"};
    slow.nonBlocking = true;
    slow.inputPace = Pace {2, 5ms};
    slow.outputPace = Pace {4096, 2ms};

    const RunResult result = runStealcalc(slow);
    const std::string expected = runStealcalc(slow.input).output;
    ASSERT_GT(expected.size(), std::size_t {1} << 17) << "too short to fill the pipe";
    EXPECT_EQ(result.output.size(), expected.size());
    EXPECT_TRUE(result.output == expected) << "not the output of a plain pipe run";
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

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
