#include "calculation_cycle.h"

#include <limits>

#include "breakeven_search.h"
#include "number_reading.h"

namespace {

double askNumber(std::istream &in, std::ostream &out, const char *prompt)
{
    double value = 0.0;
    out << prompt;
    readNumber(in, value); // a failed read leaves 0, and the stream's failed state
    return value;
}

} // namespace

void runCalculationCycle(std::istream &in, std::ostream &out)
{
    out << "[HINT: Calculated on a amount of 50 attempts you need 76.3636% fold equity\n"
           "Calculated on a amount of 8000000 attempts you need 75% fold equity.]\n\n"
           "So any2 would be profitable vs. 75% 3bet fold equity.\n";
    const double maxAttempts = askNumber(in, out, "Max attempts: ");
    const double betSizePlusBlinds = askNumber(in, out, "Bet size + blinds: ");
    const double reraiseSize = askNumber(in, out, "Reraise size: ");
    searchBreakeven(maxAttempts, betSizePlusBlinds, reraiseSize, out);
    out << "Press enter for a new calculation\n" << std::flush;
}

bool prepareNextCycle(std::istream &in, bool inputIsTerminal)
{
    if (in.eof()) {
        return false;
    }
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (in.eof()) {
        return false;
    }
    if (!inputIsTerminal) {
        in >> std::ws;
        if (in.eof()) {
            return false;
        }
    }
    return true;
}
