#pragma once

#include <istream>
#include <ostream>

// One calculation: the hint block, the three prompts and reads, the report, and
// "Press enter for a new calculation". Stops at once when `out` fails or `in` goes bad
// (a read error), so that nothing follows the failure.
void runCalculationCycle(std::istream &in, std::ostream &out);

// Drops the rest of the current input line and clears a failed read. Returns false
// when input has ended or gone bad; input that is not a terminal counts as ended when
// nothing but white space follows.
bool prepareNextCycle(std::istream &in, bool inputIsTerminal);
