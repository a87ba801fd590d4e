#include "calculation_cycle.h"

#include <ios>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "breakeven_search.h"
#include "stream_number_reading.h"

namespace {

// The answer, or nothing when the prompt could not be written or the read broke.
std::optional<double> askNumber(std::istream &in, std::ostream &out, const char *prompt)
{
    // The input stream flushes it if its read has to wait; a prompt that cannot be
    // written stops the cycle.
    out << prompt;
    if (!out) {
        return std::nullopt;
    }
    double value = 0.0;
    readNumber(in, value); // a failed read leaves 0, and the stream's failed state
    if (in.bad()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void runCalculationCycle(std::istream &in, std::ostream &out)
{
    out << "[HINT: Calculated on a amount of 50 attempts you need 76.3636% fold equity\n"
           "Calculated on a amount of 8000000 attempts you need 75% fold equity.]\n\n"
           "So any2 would be profitable vs. 75% 3bet fold equity.\n";
    const std::optional<double> maxAttempts = askNumber(in, out, "Max attempts: ");
    if (!maxAttempts) {
        return;
    }
    const std::optional<double> betSizePlusBlinds = askNumber(in, out, "Bet size + blinds: ");
    if (!betSizePlusBlinds) {
        return;
    }
    const std::optional<double> reraiseSize = askNumber(in, out, "Reraise size: ");
    if (!reraiseSize) {
        return;
    }
    searchBreakeven(*maxAttempts, *betSizePlusBlinds, *reraiseSize, out);
    out << "Press enter for a new calculation\n";
}

bool prepareNextCycle(std::istream &in, bool inputIsTerminal)
{
    if (in.eof()) {
        return false;
    }
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (!in.good()) {
        return false; // ended, or a read error
    }
    if (!inputIsTerminal) {
        in >> std::ws;
    }
    return in.good();
}
