/*
 * Checks the searches' reports against expected texts, in tables of named cases. Each row holds
 * the three inputs and the report; small helpers run a search into a string stream, and the tests
 * compare the whole text, so block order, spacing and number format count too. Rows with few
 * enough counts go through both searches, those with huge counts through the fast one alone. A
 * last test checks that a search returns when its stream has already failed.
 */
#include "breakeven_search.h"

#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "report_text.h"

namespace {

struct SearchCase {
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char *name;
    double maxAttempts;
    double betSizePlusBlinds;
    double reraiseSize;
    std::string report;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const SearchCase &row, std::ostream *out)
{
    *out << row.name;
}

std::string fastReport(const SearchCase &c)
{
    std::ostringstream out;
    searchBreakeven(c.maxAttempts, c.betSizePlusBlinds, c.reraiseSize, out);
    return out.str();
}

std::string countedReport(const SearchCase &c)
{
    std::ostringstream out;
    searchBreakevenByCounting(c.maxAttempts, c.betSizePlusBlinds, c.reraiseSize, out);
    return out.str();
}

// Small enough for the one-by-one count: both searches must write the report.
class SearchReport : public testing::TestWithParam<SearchCase> { };

// The second check runs even if the first fails. When both fail, look first at the row's text or
// at the arithmetic the searches share; when one fails, at that search.
TEST_P(SearchReport, BothSearchesWriteIt)
{
    EXPECT_EQ(countedReport(GetParam()), GetParam().report);
    EXPECT_EQ(fastReport(GetParam()), GetParam().report);
}

const double smallestSubnormal = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(Cases, SearchReport,
    testing::Values(SearchCase {"BreakevenThenPlus", 10, 3, 7, R"(
Breakeven after 7 of 10 attempts
+EV: 21
-EV: 21
Necessary fold equity: 70%

~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
Plus EV after 8 of 10 attempts
+EV: 24
-EV: 14
Necessary fold equity: 80%


)"},
        SearchCase {"BreakevenAtLastCount", 4, 1, 3, breakevenBlock("3", "4", "3", "3", "75")},
        SearchCase {"NeverEqual", 50, 1.5, 4.5, plusEvBlock("38", "50", "57", "54", "76")},
        SearchCase {"FractionalAttempts", 2.5, 1, 1, plusEvBlock("2", "2.5", "2", "0.5", "80")},
        SearchCase {"BothZeroBreaksEvenEverywhere", 3, 0, 0,
            breakevenBlock("0", "3", "0", "0", "0") + breakevenBlock("1", "3", "0", "0", "33.3333")
                + breakevenBlock("2", "3", "0", "0", "66.6667")},
        SearchCase {"FreeReraise", 10, 1, 0,
            breakevenBlock("0", "10", "0", "0", "0") + plusEvBlock("1", "10", "1", "0", "10")},
        SearchCase {"SixDigitsAndFullCount", 8000000, 1, 3,
            breakevenBlock("6000000", "8e+06", "6e+06", "6e+06", "75")
                + plusEvBlock("6000001", "8e+06", "6e+06", "6e+06", "75")},
        // Whole numbers are written as integers up to six digits, with an exponent from 10^6.
        SearchCase {"SixDigitWholeNumbers", 999999, 1, 1,
            plusEvBlock("500000", "999999", "500000", "499999", "50.0001")},
        SearchCase {"MillionAttempts", 1000000, 1, 1,
            breakevenBlock("500000", "1e+06", "500000", "500000", "50")
                + plusEvBlock("500001", "1e+06", "500001", "499999", "50.0001")},
        SearchCase {
            "NegativeSixDigitLoss", 1, 5, -999999, plusEvBlock("0", "1", "0", "-999999", "0")},
        SearchCase {"NoAttempts", 0, 1, 1, ""}, SearchCase {"NegativeZeroAttempts", -0.0, 0, 0, ""},
        SearchCase {"NegativeAttempts", -5, 0, 0, ""},
        SearchCase {
            "NegativeAmountsNegativeZero", 10, -1, -2, plusEvBlock("0", "10", "-0", "-20", "0")},
        SearchCase {"OneAttemptTriesOnlyZero", 1, 5, 0, breakevenBlock("0", "1", "0", "0", "0")},
        SearchCase {"NegativeBetBreaksEvenOnlyAtZero", 10, -1, 0,
            breakevenBlock("0", "10", "-0", "0", "0")},
        SearchCase {"NegativeBetNeverBreaksEven", 10, -1, 1, ""},
        // The money lost underflows to zero, so count 0 breaks even instead of winning.
        SearchCase {"NegativeReraiseUnderflows", 0.5, 1, -smallestSubnormal,
            breakevenBlock("0", "0.5", "0", "-0", "0")},
        SearchCase {
            "NegativeReraiseWinsAtZero", 0.5, 1, -1, plusEvBlock("0", "0.5", "0", "-0.5", "0")},
        // Zero by value, whatever its sign: -0 against an underflowed +0.
        SearchCase {"UnderflowBreakevenLater", 2.25, -0.0, smallestSubnormal,
            breakevenBlock("2", "2.25", "-0", "0", "88.8889")},
        // Both products overflow: infinity equals infinity, counts 2 to 8.
        SearchCase {"OverflowBreakevens", 10, 1e308, 1e308,
            breakevenBlock("2", "10", "inf", "inf", "20")
                + breakevenBlock("3", "10", "inf", "inf", "30")
                + breakevenBlock("4", "10", "inf", "inf", "40")
                + breakevenBlock("5", "10", "inf", "inf", "50")
                + breakevenBlock("6", "10", "inf", "inf", "60")
                + breakevenBlock("7", "10", "inf", "inf", "70")
                + breakevenBlock("8", "10", "inf", "inf", "80")
                + plusEvBlock("9", "10", "inf", "1e+308", "90")}),
    [](const testing::TestParamInfo<SearchCase> &row) { return row.param.name; });

// Too many counts for the one-by-one count; the answers are worked out by hand.
class HugeCountReport : public testing::TestWithParam<SearchCase> { };

TEST_P(HugeCountReport, FastSearchWritesIt)
{
    EXPECT_EQ(fastReport(GetParam()), GetParam().report);
}

// Amounts are written with six digits, so the two sides can look equal in a plus-EV block: for
// TenBillion, 7500000001 won and 7499999997 lost both read 7.5e+09, and only the count shows the
// exact place. In TwoToThe32Plus5, three quarters of the attempts is 3221225475.75, so 3221225476
// is the first to win. At 1e300 attempts, subtracting a count changes nothing after rounding:
// count 1 wins 1e300 and loses 1e300, and the fold equity stays 0.
INSTANTIATE_TEST_SUITE_P(Cases, HugeCountReport,
    testing::Values(SearchCase {"TenBillion", 1e10, 1, 3,
                        breakevenBlock("7500000000", "1e+10", "7.5e+09", "7.5e+09", "75")
                            + plusEvBlock("7500000001", "1e+10", "7.5e+09", "7.5e+09", "75")},
        SearchCase {"TwoToThe32", 4294967296.0, 1, 3,
            breakevenBlock("3221225472", "4.29497e+09", "3.22123e+09", "3.22123e+09", "75")
                + plusEvBlock("3221225473", "4.29497e+09", "3.22123e+09", "3.22123e+09", "75")},
        // 3/4 of 2^32 + 5 is not whole: the first count past it wins outright.
        SearchCase {"TwoToThe32Plus5", 4294967301.0, 1, 3,
            plusEvBlock("3221225476", "4.29497e+09", "3.22123e+09", "3.22123e+09", "75")},
        SearchCase {"TwoToThe53", 9007199254740992.0, 1, 3,
            breakevenBlock("6755399441055744", "9.0072e+15", "6.7554e+15", "6.7554e+15", "75")
                + plusEvBlock("6755399441055745", "9.0072e+15", "6.7554e+15", "6.7554e+15", "75")},
        // Counts stop after 2^53 itself, which is tried: there 2^54 - 2^53 equals it.
        SearchCase {"TwoToThe54TriesTwoToThe53", 18014398509481984.0, 1, 1,
            breakevenBlock("9007199254740992", "1.80144e+16", "9.0072e+15", "9.0072e+15", "50")},
        SearchCase {"TenToThe15", 1e15, 1, 3,
            breakevenBlock("750000000000000", "1e+15", "7.5e+14", "7.5e+14", "75")
                + plusEvBlock("750000000000001", "1e+15", "7.5e+14", "7.5e+14", "75")},
        SearchCase {"TenToThe300", 1e300, 1e300, 1,
            breakevenBlock("1", "1e+300", "1e+300", "1e+300", "0")
                + plusEvBlock("2", "1e+300", "2e+300", "1e+300", "0")},
        SearchCase {"NeverWinsAtTenToThe15", 1e15, 0, 1, ""},
        SearchCase {"NeverWinsAtTenToThe300", 1e300, 0, 1, ""},
        SearchCase {"CountEndsBeforeTheAnswer", 1e300, 1, 3, ""}),
    [](const testing::TestParamInfo<SearchCase> &row) { return row.param.name; });

// The proof is that the call returns at all: 1e300 attempts allow 2^53 + 1 counts, far too many
// blocks to write. Setting badbit by hand does not throw, because a stream's exception mask is
// empty by default.
TEST(SearchOutput, StopsWhenTheStreamFails)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    searchBreakeven(1e300, 0, 0, out); // every count breaks even: only a failed stream stops it
    EXPECT_TRUE(out.bad());
}

} // namespace
