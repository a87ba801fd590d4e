#pragma once

// Whole dialogues: the input typed or piped in, and every byte written until input ends.
// Run on the real program through pipes and on the calculation cycle over string streams.

#include <ostream>
#include <string>
#include <vector>

#include "cycle_text.h"
#include "report_text.h"

inline const std::string breakevenThenPlus
    = breakevenBlock("7", "10", "21", "21", "70") + plusEvBlock("8", "10", "24", "14", "80");
inline const std::string breakevenOfFour = breakevenBlock("3", "4", "3", "3", "75");

inline std::string tenZeroBreakevens()
{
    std::string report;
    for (int count = 0; count < 10; ++count) {
        report += breakevenBlock(std::to_string(count), "10", "0", "0", std::to_string(count * 10));
    }
    return report;
}

struct DialogueCase {
    const char *name;
    std::string input;
    std::string output;
};

// Names the row in test listings, in place of its bytes.
inline void PrintTo(const DialogueCase &row, std::ostream *out)
{
    *out << row.name;
}

inline std::vector<DialogueCase> dialogueCases()
{
    return {DialogueCase {"TwoCalculations", "10 3 7\n4 1 3\n",
                cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        DialogueCase {"RestOfLineDropped", "10 3 7 5\n4 1 3\n",
            cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        DialogueCase {"OneAnswerPerLine", "10\n3\n7\n", cycleText(breakevenThenPlus)},
        DialogueCase {"LinesEndingInCrLf", "10\r\n3\r\n7\r\n4 1 3\r\n",
            cycleText(breakevenThenPlus) + cycleText(breakevenOfFour)},
        DialogueCase {"NoLineEndAtTheEnd", "10 3 7", cycleText(breakevenThenPlus)},
        DialogueCase {"TrailingBlankLines", "4 1 3\n\n  \t\n", cycleText(breakevenOfFour)},
        DialogueCase {"FailedReadLeavesTheRestAtZero", "10 5e 3\n", cycleText(tenZeroBreakevens())},
        DialogueCase {"FailedReadClearedForNextCycle", "abc 1 2\n10 3 7\n",
            cycleText("") + cycleText(breakevenThenPlus)},
        DialogueCase {"NumberThenLetter", "10x 3 7\n4 1 3\n",
            cycleText(tenZeroBreakevens()) + cycleText(breakevenOfFour)},
        DialogueCase {"EmptyInput", "", cycleText("")}};
}
