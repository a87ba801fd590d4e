// The real program with its standard input and output on pipes.
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "cycle_text.h"
#include "dialogue_cases.h"
#include "program_through_pipes.h"
#include "program_under_test.h"
#include "report_text.h"

// The same tables run against the program of each platform: the expected texts are
// written with "\n", which the program writes as its platform's line end.

namespace {

RunResult runStealcalc(const Launch &launch)
{
    return runThroughPipes(programCommand, launch);
}

// `text` as the program writes it.
std::string written(const std::string &text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += programLineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

RunResult runStealcalc(const std::string &input)
{
    return runStealcalc(Launch {input});
}

// `text` (ASCII) as UTF-16 after its byte-order mark, as Windows tools write it.
std::string utf16LittleEndian(const std::string &text)
{
    std::string result = "\xff\xfe";
    for (const char c : text) {
        result += {c, '\0'};
    }
    return result;
}

std::string utf16BigEndian(const std::string &text)
{
    std::string result = "\xfe\xff";
    for (const char c : text) {
        result += {'\0', c};
    }
    return result;
}

const std::string utf8Mark = "\xef\xbb\xbf";

class PipedDialogue : public testing::TestWithParam<DialogueCase> { };

TEST_P(PipedDialogue, WritesCyclesUntilInputEnds)
{
    const RunResult result = runStealcalc(GetParam().input);
    EXPECT_EQ(result.output, written(GetParam().output));
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PipedDialogue, testing::ValuesIn(dialogueCases()),
    [](const testing::TestParamInfo<DialogueCase> &row) { return row.param.name; });

// Byte-order marks, which the program's input layer handles: only at the very start is one a
// mark, elsewhere it is text.
INSTANTIATE_TEST_SUITE_P(MarkedInputs, PipedDialogue,
    testing::Values(
        DialogueCase {"Utf8MarkAtTheStart", utf8Mark + "10 3 7\n", cycleText(breakevenThenPlus)},
        DialogueCase {"Utf8MarkAlone", utf8Mark, cycleText("")},
        DialogueCase {"Utf8MarkLaterIsNotANumber", "10 3 7\n" + utf8Mark + "4 1 3\n",
            cycleText(breakevenThenPlus) + cycleText("")},
        DialogueCase {"Utf8MarkCutShortIsNotANumber",
            "\xef\xbb"
            "4 1 3\n",
            cycleText("")},
        DialogueCase {"Utf16LittleEndian", utf16LittleEndian("10 3 7\r\n4 1 3\r\n"),
            cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        DialogueCase {"Utf16BigEndian", utf16BigEndian("10 3 7\n4 1 3"),
            cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        DialogueCase {"Utf16MarkLaterIsNotANumber",
            utf16LittleEndian("10 3 7\n") + utf16LittleEndian("4 1 3\n"),
            cycleText(breakevenThenPlus) + cycleText("")},
        DialogueCase {"Utf16WithOddByteAtTheEnd", utf16LittleEndian("4 1 3") + "\n",
            cycleText(breakevenOfFour)}),
    [](const testing::TestParamInfo<DialogueCase> &row) { return row.param.name; });

TEST(EndedInput, DevNullEndsAfterOneCycle)
{
    const RunResult result = runStealcalc(Launch {"", Input::devNull});
    EXPECT_EQ(result.output, written(cycleText("")));
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
}

// What a failing run writes before its end.
struct Failure {
    std::string output; // all that is written before the failure
    std::string errors;
};

struct FailureCase {
    const char *name;
    Launch launch;
    Failure expected;
    // Where the Windows program under Wine meets the failure otherwise: Wine names the
    // causes by Windows' error codes (a directory and, as Wine reuses the descriptor, a
    // closed standard input give ERROR_INVALID_FUNCTION), and its console on a hung-up
    // terminal is gone before anything is read.
    std::optional<Failure> underWine {};
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const FailureCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string firstPrompt = hintBlock + "Max attempts: ";
const Failure hungUpUnderWine {
    firstPrompt, "stealcalc: cannot read standard input: Bad file descriptor\n"};

class FailedInputOrOutput : public testing::TestWithParam<FailureCase> { };

// The output is read up to a limit, so a program that went on cycling after the
// failure would show as a long output, not as a test that never ends.
TEST_P(FailedInputOrOutput, NamesTheCauseOnceAndExitsWithOne)
{
    const FailureCase &row = GetParam();
    const Failure &expected = programUnderWine && row.underWine ? *row.underWine : row.expected;
    const RunResult result = runStealcalc(row.launch);
    EXPECT_EQ(result.output, written(expected.output));
    EXPECT_EQ(result.errors, written(expected.errors));
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedInputOrOutput,
    testing::Values(
        FailureCase {"InputIsADirectory", Launch {"", Input::directory, Output::pipe, 1 << 20},
            {firstPrompt, "stealcalc: cannot read standard input: Is a directory\n"},
            Failure {firstPrompt, "stealcalc: cannot read standard input: Invalid argument\n"}},
        FailureCase {"InputClosed", Launch {"", Input::closed, Output::pipe, 1 << 20},
            {firstPrompt, "stealcalc: cannot read standard input: Bad file descriptor\n"},
            Failure {firstPrompt, "stealcalc: cannot read standard input: Invalid argument\n"}},
        FailureCase {"ReadFailsAfterACalculation",
            Launch {"10 3 7\n", Input::hungUpTerminal, Output::pipe, 1 << 20},
            {cycleText(breakevenThenPlus) + firstPrompt,
                "stealcalc: cannot read standard input: Input/output error\n"},
            hungUpUnderWine},
        FailureCase {"ReadFailsInsideANumber",
            Launch {"10 3 7", Input::hungUpTerminal, Output::pipe, 1 << 20},
            {hintBlock + "Max attempts: Bet size + blinds: Reraise size: ",
                "stealcalc: cannot read standard input: Input/output error\n"},
            hungUpUnderWine},
        FailureCase {"ReadFailsInsideAByteOrderMark",
            Launch {"\xef\xbb", Input::hungUpTerminal, Output::pipe, 1 << 20},
            {hintBlock + "Max attempts: Bet size + blinds: Reraise size: "
                    + "Press enter for a new calculation\n",
                "stealcalc: cannot read standard input: Input/output error\n"},
            hungUpUnderWine},
        FailureCase {"OutputDeviceFull", Launch {"10 3 7\n", Input::pipe, Output::devFull},
            {"", "stealcalc: write error: No space left on device\n"}}),
    [](const testing::TestParamInfo<FailureCase> &row) { return row.param.name; });

// Output is held back for large writes, but never past a read that waits: the error line
// of a failed read comes after everything written before it.
TEST(FailedInput, ErrorLineFollowsAllOutputBeforeIt)
{
    Launch launch {"10 3 7\n", Input::hungUpTerminal};
    launch.errorsWithOutput = true;
    const Failure hungUp {cycleText(breakevenThenPlus) + firstPrompt,
        "stealcalc: cannot read standard input: Input/output error\n"};
    const Failure expected = programUnderWine ? hungUpUnderWine : hungUp;
    const RunResult result = runStealcalc(launch);
    EXPECT_EQ(result.output, written(expected.output + expected.errors));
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
    // Answered in the platform's line ends, as its programs write them.
    for (Answer &answer : driven.answers) {
        answer.after = written(answer.after);
        answer.text = written(answer.text);
        allAnswers += answer.text;
    }

    const RunResult result = runStealcalc(driven);
    EXPECT_EQ(result.output, runStealcalc(allAnswers).output);
    EXPECT_EQ(result.output,
        written(cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)
            + cycleText(plusEvBlock("2", "2.5", "2", "0.5", "80"))));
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

// A byte-order mark and UTF-16 units cut across reads, a byte at a time.
TEST(MarkedInput, ReadByteByByteGivesTheSameCalculations)
{
    using namespace std::chrono_literals;
    for (const std::string &input :
        {utf8Mark + "10 3 7\n4 1 3\n", utf16LittleEndian("10 3 7\n4 1 3\n")}) {
        Launch slow {input};
        slow.inputPace = Pace {1, 1ms};
        const RunResult result = runStealcalc(slow);
        EXPECT_EQ(
            result.output, written(cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)));
        EXPECT_EQ(result.errors, "");
    }
}

// Every count breaks even: the report is endless in practice, so only the closed
// output can stop it.
TEST(ClosedOutput, EndsTheProgramSilentlyThroughSigpipe)
{
    if (programUnderWine) {
        GTEST_SKIP() << "Windows has no SIGPIPE: a closed output is a write error there";
    }
    const RunResult result = runStealcalc(Launch {"1e15 0 0\n", Input::pipe, Output::pipe, 100});
    ASSERT_TRUE(WIFSIGNALED(result.status));
    EXPECT_EQ(WTERMSIG(result.status), SIGPIPE);
    EXPECT_EQ(result.errors, "");
}

// On Windows, whether or not SIGPIPE is ignored.
TEST(ClosedOutput, NamesTheCauseWhenSigpipeIsIgnored)
{
    const RunResult result
        = runStealcalc(Launch {"1e15 0 0\n", Input::pipe, Output::pipe, 100, true});
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
    EXPECT_EQ(result.errors, written("stealcalc: write error: Broken pipe\n"));
}

} // namespace
