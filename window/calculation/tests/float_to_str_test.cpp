/*
 * Checks the text that FloatToStr gives for a table of values, then writes and reads a number
 * while both the C locale and the C++ global locale use a decimal comma. The two branches under
 * _WIN32 supply the same pair of names, so the locale test itself is common to the platforms.
 */
#include "float_to_str.h"
#include "text_to_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <ostream>
#include <string>

namespace {

struct Writing {
    const char *name;
    double value;
    std::string text;
};

// Shows a failing row by its expected text.
void PrintTo(const Writing &writing, std::ostream *out)
{
    *out << writing.text;
}

class FloatToStrTest : public testing::TestWithParam<Writing> { };

TEST_P(FloatToStrTest, WritesUpTo15SignificantDigits)
{
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The limit of 15 digits also decides the notation: 123456789012345 has 15 and stays as it is,
// while 1234567890123456 has 16, so it is rounded and gets the exponent 15.
INSTANTIATE_TEST_SUITE_P(Values, FloatToStrTest,
    testing::Values(Writing {"call_ev_of_the_example", 9.0 / 46.0 * 100.0, "19.5652173913043"},
        Writing {"fold_ev_of_the_example", (10.0 * -1.0) * (1.0 - 9.0 / 46.0), "-8.04347826086957"},
        Writing {"whole_number", 200.0, "200"}, Writing {"fraction", 0.5, "0.5"},
        Writing {"zero", 0.0, "0"}, Writing {"negative_zero", -0.0, "0"},
        Writing {"large_gets_an_exponent", 1e20, "1e+20"},
        Writing {"small_gets_an_exponent", 1e-5, "1e-05"},
        Writing {"fifteen_digits_stay_positional", 123456789012345.0, "123456789012345"},
        Writing {"sixteen_digits_are_rounded", 1234567890123456.0, "1.23456789012346e+15"},
        Writing {"infinity", infinity, "INF"}, Writing {"negative_infinity", -infinity, "-INF"},
        Writing {"not_a_number", notANumber, "NAN"},
        Writing {"negative_not_a_number", -notANumber, "NAN"}),
    [](const testing::TestParamInfo<Writing> &row) { return std::string(row.param.name); });

#ifdef _WIN32
// The C runtime's German locale. MinGW's C++ library makes no named locales, so the
// streams get the comma through a facet of their own.
const char *const germanCLocale = "German_Germany.1252";

struct CommaDecimalPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

std::locale germanStreamLocale()
{
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // there is no delete here.
    return {std::locale::classic(), new CommaDecimalPoint};
}
#else
// The test's environment provides a German locale, whose decimal point is a comma.
const char *const germanCLocale = "de_DE.UTF-8";

std::locale germanStreamLocale()
{
    return std::locale(germanCLocale);
}
#endif

// The C locale and the C++ global locale are separate settings, and number conversions may follow
// either, so both are switched.
TEST(FloatToStrLocaleTest, KeepsThePointInACommaLocale)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no locale but the C one";
#endif
    // A null result means that the system lacks this locale; without the two assertions the test
    // could pass while still using a point.
    ASSERT_NE(std::setlocale(LC_ALL, germanCLocale), nullptr);
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    const std::locale previous = std::locale::global(germanStreamLocale());

    // Results are only stored while the comma is in force and are compared after the restore.
    const std::string written = FloatToStr(-8.5);
    const double read = TextToNumber("124.56");

    // Both settings are process-wide and would otherwise leak into later tests.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(written, "-8.5");
    EXPECT_EQ(read, 124.56);
}

} // namespace
