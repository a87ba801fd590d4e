/*
 * Runs the fast search and the one-by-one count on the same pseudo-random inputs and compares
 * their report texts, with the count as the reference. The attempts and both amounts come from one
 * random engine, so adding or removing a draw changes the inputs that follow it. About one input
 * in four is replaced by amounts built around a count that breaks even, which independent draws
 * would seldom hit. Attempts stay at 80 or below, which keeps the count cheap.
 */
#include "breakeven_search.h"
#include "captured_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Random inputs aimed at the places where the fast search could part from the count:
// signs and signed zeros, fractions, tiny and near-overflow amounts, powers of two,
// and amounts whose ratio makes a count break even exactly.
class EdgeInputs {
public:
    explicit EdgeInputs(std::uint64_t seed)
        : random_(seed)
    {
    }

    double maxAttempts()
    {
        switch (pick(6)) {
        case 0:
            return static_cast<double>(pick(65));
        case 1:
            return static_cast<double>(pick(64)) + quarter();
        case 2:
            return uniform(0.0, 80.0);
        case 3:
            // Between 0 and 1, count 0 is the only one that can be tried.
            return uniform(0.0, 1.0) * (pick(2) == 0 ? 0.5 : 1.0);
        case 4:
            return pick(2) == 0 ? 0.0 : -0.0;
        default:
            return -uniform(0.0, 10.0);
        }
    }

    double amount()
    {
        const double magnitude = [this] {
            switch (pick(8)) {
            case 0:
                return 0.0;
            case 1:
                return static_cast<double>(pick(20));
            case 2:
                return uniform(0.0, 10.0);
            case 3:
                return std::numeric_limits<double>::denorm_min() * static_cast<double>(pick(8) + 1);
            case 4:
                // From max / 64 up to max itself: multiplied by a count or by the failed attempts,
                // many of these overflow to infinity.
                return std::numeric_limits<double>::max() / static_cast<double>(pick(64) + 1);
            case 5:
                // Exponents run from -1074, the smallest subnormal, to 2097 - 1074 = 1023, the
                // largest power of two a double holds.
                return std::ldexp(1.0, static_cast<int>(pick(2098)) - 1074);
            case 6:
                return 1e306 * static_cast<double>(pick(170) + 1);
            default:
                return uniform(0.0, 1e-300);
            }
        }();
        return pick(2) == 0 ? magnitude : -magnitude;
    }

    // Amounts for which `count` out of a whole `maxAttempts` breaks even.
    std::array<double, 2> exactBreakeven(double maxAttempts)
    {
        const std::uint64_t attempts = static_cast<std::uint64_t>(maxAttempts);
        const std::uint64_t count = pick(attempts + 1);
        const double unit
            = pick(2) == 0 ? std::ldexp(1.0, static_cast<int>(pick(40)) - 20) : uniform(0.0, 5.0);
        // With 10 attempts, count 7 and unit 1 the amounts are 3 and 7: 7 * 3 won equals 3 * 7
        // lost. A power of two as unit keeps these products exact; a random unit may round the two
        // sides apart.
        return {static_cast<double>(attempts - count) * unit, static_cast<double>(count) * unit};
    }

    std::uint64_t pick(std::uint64_t choices)
    {
        // The distribution includes both its ends, hence the - 1. `choices` must be at least 1: 0
        // would wrap around to the largest integer.
        return std::uniform_int_distribution<std::uint64_t>(0, choices - 1)(random_);
    }

private:
    double quarter() { return 0.25 * static_cast<double>(pick(3) + 1); }
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    std::mt19937_64 random_;
};

TEST(SearchDifferential, MatchesTheCountOnMillionsOfEdgeInputs)
{
    // Fixed, so that a failure comes back on the next run of the same build. Another standard
    // library may draw other inputs from the same seed, as each chooses its own distribution
    // algorithms.
    constexpr std::uint64_t seed = 20261215;
    constexpr int inputs = 1'000'000;
    std::printf("seed %llu, %d inputs\n", static_cast<unsigned long long>(seed), inputs);
    EdgeInputs edge(seed);

    int mismatches = 0;
    int withBreakeven = 0;
    int withPlusEv = 0;
    for (int i = 0; i < inputs && mismatches < 5; ++i) {
        double maxAttempts = edge.maxAttempts();
        double bet = edge.amount();
        double reraise = edge.amount();
        if (edge.pick(4) == 0) {
            maxAttempts = static_cast<double>(edge.pick(60) + 1);
            const auto amounts = edge.exactBreakeven(maxAttempts);
            bet = amounts[0];
            reraise = amounts[1];
        }
        const std::string expected
            = capturedReport(searchBreakevenByCounting, maxAttempts, bet, reraise);
        const std::string actual = capturedReport(searchBreakeven, maxAttempts, bet, reraise);
        // These totals show how many inputs reached a breakeven or a plus-EV point, and so how
        // much the comparison really exercised.
        withBreakeven += expected.find("Breakeven") != std::string::npos ? 1 : 0;
        withPlusEv += expected.find("Plus EV") != std::string::npos ? 1 : 0;
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "input " << i << std::hexfloat << ": maxAttempts " << maxAttempts
                          << ", bet " << bet << ", reraise " << reraise << "\nexpected:" << expected
                          << "\nactual:" << actual;
        }
    }
    std::printf(
        "reports with a breakeven: %d, with a plus-EV point: %d\n", withBreakeven, withPlusEv);
}

} // namespace
