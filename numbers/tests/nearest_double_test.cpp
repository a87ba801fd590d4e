#include "nearest_double.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char *name;
    std::string text;
    std::optional<double> value; // nullopt: out of range
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const Conversion &row, std::ostream *out)
{
    *out << row.name;
}

class NearestDouble : public testing::TestWithParam<Conversion> { };

// The bits of a double (libc++ 13, WebAssembly's library, has no std::bit_cast).
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectSame(const std::optional<double> &converted, const std::optional<double> &expected)
{
    ASSERT_EQ(converted.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(bitsOf(*converted), bitsOf(*expected));
    }
}

// Both conversions: the standard library's where it has one, and the C library's.
TEST_P(NearestDouble, RoundsCorrectlyOrTellsItIsOutOfRange)
{
    expectSame(nearestDouble(GetParam().text), GetParam().value);
    expectSame(nearestDoubleByStrtod(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, NearestDouble,
    testing::Values(Conversion {"Zero", "0", 0.0}, Conversion {"NegativeZero", "-0", -0.0},
        Conversion {"Whole", "21e0", 21.0}, Conversion {"Fraction", "124560e-3", 124.56},
        Conversion {"HalfwayAboveTwoTo53RoundsToEven", "9007199254740993e0", 9007199254740992.0},
        Conversion {"Largest", "17976931348623157e292", std::numeric_limits<double>::max()},
        Conversion {"AboveLargest", "17976931348623159e292", std::nullopt},
        Conversion {"NegativeOverflow", "-1e400", std::nullopt},
        Conversion {"Subnormal", "1e-310", 1e-310},
        Conversion {"SmallestSubnormal", "49406564584124654e-340",
            std::numeric_limits<double>::denorm_min()},
        Conversion {"BelowHalfSmallestSubnormal", "24e-325", std::nullopt},
        Conversion {"NegativeUnderflow", "-1e-400", std::nullopt}),
    [](const testing::TestParamInfo<Conversion> &row) { return row.param.name; });

// Random digit strings with exponents across the whole range, subnormals and both overflows
// included: the C library's conversion agrees with the standard library's.
TEST(NearestDoubleFallback, MatchesOnRandomTexts)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> digitCount(1, 40);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-400, 350);
    std::bernoulli_distribution negative;
    for (int i = 0; i < 50'000; ++i) {
        std::string text = negative(random) ? "-" : "";
        text += static_cast<char>('1' + digit(random) % 9);
        for (int n = digitCount(random); n > 1; --n) {
            text += static_cast<char>('0' + digit(random));
        }
        text += 'e' + std::to_string(exponent(random));
        SCOPED_TRACE(text);
        expectSame(nearestDoubleByStrtod(text), nearestDouble(text));
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
