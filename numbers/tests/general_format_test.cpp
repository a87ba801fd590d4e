/*
 * Checks that formatGeneral and formatGeneralByPrintf turn a double into the same general-notation
 * text. A table of rows holds both to exact expected texts. A random run then compares the two
 * with each other at 1 to 17 digits, which shows only that they agree, so the table is what ties
 * them to the right answer. The last test switches the process to a comma locale around one printf
 * conversion and expects a point all the same.
 */
#include "general_format.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double smallestNormal = std::numeric_limits<double>::min();

// significantDigits counts digits over the whole number, not after the point: 100 / 3 at 6 digits
// is 33.3333.
struct Formatting {
    const char *name;
    double value;
    int significantDigits;
    std::string text;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const Formatting &row, std::ostream *out)
{
    *out << row.name;
}

class GeneralFormat : public testing::TestWithParam<Formatting> { };

// Both conversions: the one this library uses, and the C library's, which is the one used
// where the standard library has no floating-point to_chars.
TEST_P(GeneralFormat, WritesTheTextOfGeneralNotation)
{
    const Formatting &row = GetParam();
    // The returned object lives until the end of the statement, so its view can be compared here
    // but must not be kept. EXPECT rather than ASSERT lets the second conversion run when the
    // first is wrong.
    EXPECT_EQ(formatGeneral(row.value, row.significantDigits).view(), row.text);
    EXPECT_EQ(formatGeneralByPrintf(row.value, row.significantDigits).view(), row.text);
}

// Notation follows the decimal exponent after rounding: positional from -4 up to one less than the
// digit count, otherwise with an exponent. At 6 digits 999999 (exponent 5) stays positional and
// 1e6 (exponent 6) does not. 5999997 rounds to 6.00000e+06, whose trailing zeros are dropped,
// giving 6e+06. Exact ties go to the even digit: 2.5 at one digit is 2, 3.5 is 4.
INSTANTIATE_TEST_SUITE_P(Values, GeneralFormat,
    testing::Values(Formatting {"Zero", 0.0, 6, "0"}, Formatting {"NegativeZero", -0.0, 6, "-0"},
        Formatting {"Whole", 21.0, 6, "21"}, Formatting {"Fraction", 0.5, 6, "0.5"},
        Formatting {"LastPositional", 999999.0, 6, "999999"},
        Formatting {"FirstWithExponent", 1e6, 6, "1e+06"},
        Formatting {"SmallPositional", 0.0001, 6, "0.0001"},
        Formatting {"SmallWithExponent", 0.00001, 6, "1e-05"},
        Formatting {"RoundsAtSixDigits", 100.0 / 3.0, 6, "33.3333"},
        Formatting {"RoundsUpAtSixDigits", 200.0 / 3.0, 6, "66.6667"},
        Formatting {"SixMillionMinusThree", 5999997.0, 6, "6e+06"},
        Formatting {"HalfwayRoundsToEvenDown", 1234565.0, 6, "1.23456e+06"},
        Formatting {"HalfwayRoundsToEvenUp", 1234575.0, 6, "1.23458e+06"},
        Formatting {"HalfwayAtOneDigitDown", 2.5, 1, "2"},
        Formatting {"HalfwayAtOneDigitUp", 3.5, 1, "4"},
        Formatting {"TwoTo53PlusOne", 9007199254740993.0, 17, "9007199254740992"},
        Formatting {"TwoTo53PlusOneAt15", 9007199254740993.0, 15, "9.00719925474099e+15"},
        Formatting {"CallEvOfTheExample", 9.0 / 46.0 * 100.0, 15, "19.5652173913043"},
        Formatting {
            "FoldEvOfTheExample", (10.0 * -1.0) * (1.0 - 9.0 / 46.0), 15, "-8.04347826086957"},
        Formatting {"Largest", largest, 6, "1.79769e+308"},
        Formatting {"LargestAt17", -largest, 17, "-1.7976931348623157e+308"},
        Formatting {"SmallestNormal", smallestNormal, 15, "2.2250738585072e-308"},
        Formatting {"SmallestSubnormal", smallestSubnormal, 6, "4.94066e-324"},
        Formatting {"SmallestSubnormalAt17", smallestSubnormal, 17, "4.9406564584124654e-324"},
        Formatting {"Infinity", infinity, 6, "inf"},
        Formatting {"NegativeInfinity", -infinity, 15, "-inf"},
        Formatting {"NotANumber", notANumber, 6, "nan"}),
    [](const testing::TestParamInfo<Formatting> &row) { return row.param.name; });

// Every precision over doubles of every kind: the C library's conversion gives the bytes that
// the standard library's does.
TEST(GeneralFormatFallback, MatchesOnRandomDoubles)
{
    // Fixed values that random bits would hardly hit: both zeros, the ends of the range, the
    // largest subnormal, and carries that change the exponent. At 6 digits 999999.5 rounds up to
    // 1e+06, and 0.000099999995 rounds up to 0.0001 and so becomes positional.
    std::vector<double> values {0.0, -0.0, largest, -largest, smallestSubnormal, smallestNormal,
        std::nextafter(smallestNormal, 0.0), 9007199254740993.0, 0.1, 1e23, 5e-324, 1e-5, 999999.5,
        9999995.0, 0.000099999995};
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<std::int64_t> whole(-10'000'000, 10'000'000);
    for (int i = 0; i < 20'000; ++i) {
        const std::uint64_t pattern = bits(random);
        double anyDouble = 0.0; // libc++ 13, WebAssembly's library, has no std::bit_cast
        std::memcpy(&anyDouble, &pattern, sizeof anyDouble);
        // Random bits can form a NaN with any sign and payload, whose text C leaves to the
        // implementation. Infinities stay in.
        if (!std::isnan(anyDouble)) {
            values.push_back(anyDouble);
        }
        // Whole numbers and halves meet the halfway cases of few digits.
        values.push_back(static_cast<double>(whole(random)) / 2.0);
    }
    for (const double value : values) {
        // 17 digits are enough to tell any double from its neighbours.
        for (int digits = 1; digits <= 17; ++digits) {
            // Stops at the first mismatch instead of reporting up to 17 for each of some 40,000
            // values; hexfloat shows the exact double.
            ASSERT_EQ(
                formatGeneralByPrintf(value, digits).view(), formatGeneral(value, digits).view())
                << std::hexfloat << value << " at " << digits << " digits";
        }
    }
}

#ifdef _WIN32
const char *const germanLocale = "German_Germany.1252"; // the C runtime's own
#else
const char *const germanLocale = "de_DE.UTF-8"; // compiled for the tests (LOCPATH)
#endif

TEST(GeneralFormatFallback, KeepsThePointInACommaLocale)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no locale but the C one";
#endif
    // A null result means the locale is not installed. Failing here keeps the test from passing
    // under the C locale, where it would prove nothing.
    ASSERT_NE(std::setlocale(LC_NUMERIC, germanLocale), nullptr);
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    // Copied into a string because the view would outlive the temporary it comes from.
    const std::string text(formatGeneralByPrintf(-8.5, 6).view());
    // The locale belongs to the whole process, so it goes back to C before the check and the tests
    // that follow.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "-8.5");
}

} // namespace
