// The dialogue's logic over string streams, as the program runs it on piped input: the same
// table as the real program's pipe tests, without a terminal layer or a process.
#include "calculation_cycle.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "dialogue_cases.h"

namespace {

std::string dialogueOverStreams(const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    do {
        runCalculationCycle(in, out);
    } while (out && !in.bad() && prepareNextCycle(in, false));
    return out.str();
}

class DialogueOverStreams : public testing::TestWithParam<DialogueCase> { };

TEST_P(DialogueOverStreams, WritesCyclesUntilInputEnds)
{
    EXPECT_EQ(dialogueOverStreams(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueOverStreams, testing::ValuesIn(dialogueCases()),
    [](const testing::TestParamInfo<DialogueCase> &row) { return row.param.name; });

} // namespace
