/*
 * Tries the counts from zero upward through outcomeAt, writing a block at each tie, and returns at
 * the first count that wins more than it loses.
 */
#include "breakeven_search.h"

#include "report_writer.h"
#include "steal_outcome.h"
#include <cstdint>
#include <ostream>

void searchBreakevenByCounting(
    double maxAttempts, double betSizePlusBlinds, double reraiseSize, std::ostream &out)
{
    ReportWriter report(out, maxAttempts);
    const auto counted = [&](std::uint64_t attempt) {
        // A NaN maxAttempts makes this comparison false, so no count is tried.
        return attempt <= largestCount && static_cast<double>(attempt) < maxAttempts;
    };
    for (std::uint64_t attempt = 0; counted(attempt) && report.canWrite(); ++attempt) {
        const StealOutcome outcome
            = outcomeAt(attempt, maxAttempts, betSizePlusBlinds, reraiseSize);
        if (outcome.plusEv == outcome.minusEv) {
            report.writeBreakeven(outcome);
        }
        if (outcome.plusEv > outcome.minusEv) {
            report.writePlusEv(outcome);
            return;
        }
    }
}
