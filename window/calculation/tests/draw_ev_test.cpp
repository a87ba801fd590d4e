/*
 * Runs computeDrawEv over a table of hands and compares both results exactly, without a tolerance.
 * A row holds the four inputs and the two expected values; PrintTo words the inputs for a failure
 * report and sameDouble makes the comparison, including for infinities, NaN and the sign of a
 * zero.
 */
#include "draw_ev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Known cards stand before outs here, while computeDrawEv takes outs first; since both are
// doubles, a swap would still compile.
struct Hand {
    const char *name;
    double moneyToCall;
    double winnings;
    double knownCards;
    double outs;
    double callEv;
    double foldEv;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hand.
void PrintTo(const Hand &hand, std::ostream *out)
{
    *out << "call " << hand.moneyToCall << " to win " << hand.winnings << ", " << hand.knownCards
         << " known cards, " << hand.outs << " outs";
}

// Equal as the same double: NaN equals NaN, and 0 and -0 differ.
testing::AssertionResult sameDouble(double actual, double expected)
{
    // == alone is false for two NaNs and true for 0 and -0, hence the separate NaN branch and the
    // sign check.
    const bool same = std::isnan(expected)
        ? std::isnan(actual)
        : actual == expected && std::signbit(actual) == std::signbit(expected);
    if (same) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not " << expected;
}

class DrawEvTest : public testing::TestWithParam<Hand> { };

// With 60 known cards and 4 outs the chance is 4 / (52 - 60) = -0.5, so winning 100 gives -50 and
// calling 10 gives -10 * 1.5 = -15.
TEST_P(DrawEvTest, ComputesCallAndFoldEv)
{
    const Hand &hand = GetParam();

    const DrawEv ev = computeDrawEv(hand.moneyToCall, hand.winnings, hand.outs, hand.knownCards);

    EXPECT_TRUE(sameDouble(ev.callEv, hand.callEv));
    EXPECT_TRUE(sameDouble(ev.foldEv, hand.foldEv));
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Each figure is the arithmetic written out in the order the calculation rounds it.
INSTANTIATE_TEST_SUITE_P(Hands, DrawEvTest,
    testing::Values(
        Hand {"drawing_to_a_flush", 10, 100, 6, 9, 9.0 / 46.0 * 100.0, -10.0 * (1.0 - 9.0 / 46.0)},
        Hand {"nothing_given_fold_ev_is_negative_zero", 0, 0, 0, 0, 0.0, -0.0},
        Hand {
            "decimal_amounts", 124, 124.56, 0, 9, 9.0 / 52.0 * 124.56, -124.0 * (1.0 - 9.0 / 52.0)},
        Hand {"known_cards_above_52", 10, 100, 60, 4, -50.0, -15.0},
        Hand {"outs_above_the_unseen_cards", 10, 100, 50, 4, 200.0, 10.0},
        Hand {"negative_money_to_call", -10, 100, 6, 9, 9.0 / 46.0 * 100.0,
            10.0 * (1.0 - 9.0 / 46.0)},
        Hand {"all_52_cards_known", 10, 100, 52, 9, infinity, infinity},
        Hand {"all_52_cards_known_negative_outs", 10, 100, 52, -9, -infinity, -infinity},
        Hand {"all_52_cards_known_no_outs", 10, 100, 52, 0, notANumber, notANumber}),
    [](const testing::TestParamInfo<Hand> &row) { return std::string(row.param.name); });

} // namespace
