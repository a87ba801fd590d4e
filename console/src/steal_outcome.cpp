/*
 * Computes the figures for one attempt count, and how many counts there are to try, without any
 * shared state.
 */
#include "steal_outcome.h"

#include <cmath>
#include <cstdint>

std::uint64_t countsToTry(double maxAttempts)
{
    // Compare before converting: a double beyond the integer's range has no conversion.
    if (!(maxAttempts > 0.0)) {
        // NaN ends here too: the negated comparison is true for it.
        return 0;
    }
    if (maxAttempts > static_cast<double>(largestCount)) {
        return largestCount + 1;
    }
    // Counting starts at 0: 10 gives ten counts, 0 to 9, and 7.5 gives eight, 0 to 7.
    return static_cast<std::uint64_t>(std::ceil(maxAttempts));
}

StealOutcome outcomeAt(
    std::uint64_t attempt, double maxAttempts, double betSizePlusBlinds, double reraiseSize)
{
    const auto count = static_cast<double>(attempt);
    const double failedAttempts = maxAttempts - count;
    return {.attempt = attempt,
        .plusEv = count * betSizePlusBlinds,
        .minusEv = failedAttempts * reraiseSize};
}

double necessaryFoldEquity(std::uint64_t attempt, double maxAttempts)
{
    // For 7 of 10: 3 failed, 30 percent, so 70.
    const double failedAttempts = maxAttempts - static_cast<double>(attempt);
    const double failedPercent = failedAttempts / maxAttempts * 100.0;
    return 100.0 - failedPercent;
}
