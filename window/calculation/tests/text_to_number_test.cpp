/*
 * Feeds TextToNumber a table of texts and compares the results exactly, the sign of a zero
 * included. The rows cover what may stand before a number, which forms count as one, what ends it,
 * and the limits of a double. Unreadable and out-of-range texts share the expected value 0.
 */
#include "text_to_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct Reading {
    const char *name;
    std::string text;
    double number;
};

// The quotes make empty texts and leading blanks visible in a failure report.
void PrintTo(const Reading &reading, std::ostream *out)
{
    *out << '"' << reading.text << '"';
}

class TextToNumberTest : public testing::TestWithParam<Reading> { };

// The second comparison is needed because 0.0 == -0.0: "-0.0.5" has to keep its minus sign, while
// "-1e400" and "-0.0001e-400" must lose theirs.
TEST_P(TextToNumberTest, ReadsTheNumberTheTextStartsWith)
{
    const Reading &reading = GetParam();

    const double read = TextToNumber(reading.text);

    // Compared without a tolerance, which would hide a subnormal such as 1e-310 being read as 0.
    EXPECT_EQ(read, reading.number);
    // A failed read gives plain 0, never a negative zero.
    EXPECT_EQ(std::signbit(read), std::signbit(reading.number));
}

// What follows the digits matters: "5f" gives 5 because f cannot continue a number, but "1ex"
// gives 0, not 1, because the e starts an exponent that then has no digit. "0x1A" stops at the x
// and expects the 0 before it.
INSTANTIATE_TEST_SUITE_P(Texts, TextToNumberTest,
    testing::Values(Reading {"empty", "", 0.0}, Reading {"white_space_only", " \t\n", 0.0},
        Reading {"leading_blanks_skipped", "  7", 7.0},
        Reading {"every_white_space_skipped", "\t\n\v\f\r 7", 7.0},
        Reading {"trailing_word_ignored", "7 word", 7.0}, Reading {"word_first", "word 7", 0.0},
        Reading {"plus_sign", "+7", 7.0}, Reading {"minus_sign", "-7", -7.0},
        Reading {"no_digit_before_point", ".5", 0.5}, Reading {"no_digit_after_point", "5.", 5.0},
        Reading {"point_alone", ".", 0.0}, Reading {"sign_alone", "-", 0.0},
        Reading {"negative_fraction", "-.5", -0.5}, Reading {"exponent", "1e3", 1000.0},
        Reading {"capital_exponent_with_sign", "1E-2", 0.01},
        Reading {"exponent_letter_without_digit", "1e", 0.0},
        Reading {"exponent_sign_without_digit", "1e+", 0.0},
        Reading {"exponent_without_digit_then_text", "1ex", 0.0},
        Reading {"too_large", "1e400", 0.0}, Reading {"too_large_negative", "-1e400", 0.0},
        Reading {"largest_double", "1.7976931348623157e308", DBL_MAX},
        Reading {"underflows_to_zero", "1e-400", 0.0},
        Reading {"negative_underflows_to_zero", "-0.0001e-400", 0.0},
        Reading {"subnormal", "1e-310", 1e-310},
        Reading {"smallest_subnormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
        Reading {"zero_with_huge_exponent", "0e-400", 0.0},
        Reading {"second_point_ends_the_number", "12.5.3", 12.5},
        Reading {"negative_zero_then_a_second_point", "-0.0.5", -0.0},
        Reading {"comma_ends_the_number", "124,56", 124.0},
        Reading {"point_as_the_hint_shows", "124.56", 124.56},
        Reading {"no_word_for_infinity", "inf", 0.0},
        Reading {"no_word_for_not_a_number", "nan", 0.0}, Reading {"no_hexadecimal", "0x1A", 0.0},
        Reading {"hexadecimal_letter_ends_the_number", "5f", 5.0},
        Reading {"letter_of_nan_ends_the_number", "2n", 2.0},
        Reading {"eight_bit_character_ends_the_number", "3\xc2\xbd", 3.0}),
    [](const testing::TestParamInfo<Reading> &row) { return std::string(row.param.name); });

} // namespace
