#pragma once

#include <cstdint>

// The money won and lost after `attempt` successful steals out of `maxAttempts`.
// The fast search and the one-by-one count must round every step the same way,
// so both use these.
struct StealOutcome {
    std::uint64_t attempt;
    double plusEv;
    double minusEv;
};

// Whole counts are exact doubles only up to 2^53; the count stops there.
inline constexpr std::uint64_t largestCount = std::uint64_t {1} << 53;

// How many counts are tried: every whole count below maxAttempts, at most up to and
// including largestCount.
std::uint64_t countsToTry(double maxAttempts);

StealOutcome outcomeAt(
    std::uint64_t attempt, double maxAttempts, double betSizePlusBlinds, double reraiseSize);

// 100 - (maxAttempts - attempt) / maxAttempts * 100, rounded at each step.
double necessaryFoldEquity(std::uint64_t attempt, double maxAttempts);
