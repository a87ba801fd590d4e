#include "breakeven_search.h"

#include "report_writer.h"
#include "steal_outcome.h"
#include <cstdint>
#include <ostream>

namespace {

// The first count in [low, end) at which `holds` is true, or `end`; `holds` must turn
// true at most once as the count grows.
template<typename Predicate>
std::uint64_t firstCountWhere(std::uint64_t low, std::uint64_t end, Predicate holds)
{
    std::uint64_t high = end;
    while (low < high) {
        const std::uint64_t middle = low + ((high - low) / 2);
        if (holds(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

} // namespace

void searchBreakeven(
    double maxAttempts, double betSizePlusBlinds, double reraiseSize, std::ostream &out)
{
    ReportWriter report(out, maxAttempts);
    const std::uint64_t counts = countsToTry(maxAttempts);
    if (counts == 0) {
        return;
    }
    const auto outcome = [&](std::uint64_t attempt) {
        return outcomeAt(attempt, maxAttempts, betSizePlusBlinds, reraiseSize);
    };

    if (betSizePlusBlinds < 0.0 || reraiseSize < 0.0) {
        // Count 0 decides. A negative reraise makes it the plus-EV point, unless the money
        // lost underflows to zero, which needs maxAttempts <= 1/2: then it is the only
        // count. A negative bet loses money at every later count while the reraise
        // costs nothing below zero, so only count 0 can break even.
        const StealOutcome first = outcome(0);
        if (first.plusEv > first.minusEv) {
            report.writePlusEv(first);
        } else if (first.plusEv == first.minusEv) {
            report.writeBreakeven(first);
        }
        return;
    }

    // Both amounts not below zero: rounding is monotone, so the money won never falls
    // and the money lost never rises as the count grows. Each comparison turns true
    // at most once, and its first count can be searched for.
    const std::uint64_t firstBreakeven = firstCountWhere(0, counts, [&](std::uint64_t attempt) {
        const StealOutcome o = outcome(attempt);
        return o.plusEv >= o.minusEv;
    });
    const std::uint64_t plusEvPoint
        = firstCountWhere(firstBreakeven, counts, [&](std::uint64_t attempt) {
              const StealOutcome o = outcome(attempt);
              return o.plusEv > o.minusEv;
          });
    for (auto attempt = firstBreakeven; attempt < plusEvPoint && report.canWrite(); ++attempt) {
        report.writeBreakeven(outcome(attempt));
    }
    if (plusEvPoint < counts) {
        report.writePlusEv(outcome(plusEvPoint));
    }
}
