/*
 * Runs readNumber over a table of texts, each from a fresh string stream, and compares the
 * returned flag, the stream's fail state, the stored value and the characters left unread. Two
 * separate tests follow for stream states that the table does not check: a second read on a stream
 * that has already failed, and a number that ends exactly where the input does.
 */
#include "number_reading.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char *name;
    std::string text;
    std::optional<double> value; // nullopt: the read fails
    std::string unread; // what the next read sees
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const ReadCase &row, std::ostream *out)
{
    *out << row.name;
}

class NumberReading : public testing::TestWithParam<ReadCase> { };

TEST_P(NumberReading, GivesValueOrFailureAndLeavesTheRest)
{
    const ReadCase &c = GetParam();
    std::istringstream in(c.text);
    double value = 0.0;
    const bool read = readNumber(in, value);

    // Stops the row here on a mismatch, because the branch below picks its checks by the expected
    // outcome.
    ASSERT_EQ(read, c.value.has_value());
    EXPECT_EQ(in.fail(), !read);
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        // Needed beside the comparison above because -0.0 == 0.0: without it, "-0" read as plus
        // zero would pass.
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value));
    } else {
        EXPECT_EQ(value, 0.0) << "a failed read keeps the value it was given";
    }
    in.clear();
    // Iterates over the stream's buffer directly, so blanks are kept: after "7 word" the rest is "
    // word", with its space.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.unread);
}

// 4.9e-324 is nearest to this value and must be read as it. 2.4e-324 is less than half of it, so
// it would round to zero, and the table expects a failure instead.
const double smallestSubnormal = std::numeric_limits<double>::denorm_min();
const double largest = std::numeric_limits<double>::max();

// A failed read does not put back what it took: "5e 3" loses "5e" and leaves " 3", and "-x" loses
// its sign, while "word 7" fails on its first character and stays whole. A result too large or too
// small for a double also fails, but only after all its digits are taken. Zero is exempt:
// "0e99999" is 0 whatever its exponent.
INSTANTIATE_TEST_SUITE_P(Grammar, NumberReading,
    testing::Values(ReadCase {"Whole", "7", 7.0, ""},
        ReadCase {"LeadingBlanksAndLineEnds", " \t\n\r\v\f7\n", 7.0, "\n"},
        ReadCase {"StopsAtBlank", "7 word", 7.0, " word"},
        ReadCase {"WordFirst", "word 7", std::nullopt, "word 7"},
        ReadCase {"PlusSign", "+7", 7.0, ""}, ReadCase {"MinusSign", "-7", -7.0, ""},
        ReadCase {"NegativeZero", "-0", -0.0, ""}, ReadCase {"FractionOnly", ".5", 0.5, ""},
        ReadCase {"NegativeFractionOnly", "-.5", -0.5, ""},
        ReadCase {"TrailingPoint", "5.", 5.0, ""}, ReadCase {"PointAlone", ".", std::nullopt, ""},
        ReadCase {"SignAlone", "-x", std::nullopt, "x"}, ReadCase {"Empty", "", std::nullopt, ""},
        ReadCase {"OnlyBlanks", "  \n", std::nullopt, ""},
        ReadCase {"SecondPointEnds", "12.5.3", 12.5, ".3"},
        ReadCase {"CommaEnds", "124,56", 124.0, ",56"}, ReadCase {"LetterEnds", "10x", 10.0, "x"},
        ReadCase {"Exponent", "1e3", 1000.0, ""},
        ReadCase {"UpperExponentNegative", "1E-2", 0.01, ""},
        ReadCase {"ExponentWithPlus", "2.5e+2 ", 250.0, " "},
        ReadCase {"ExponentLetterAtEnd", "1e", std::nullopt, ""},
        ReadCase {"ExponentSignAtEnd", "1e+", std::nullopt, ""},
        ReadCase {"ExponentLetterIsTaken", "5e 3", std::nullopt, " 3"},
        ReadCase {"ExponentThenLetter", "1ex", std::nullopt, "x"},
        ReadCase {"ExponentNeedsMantissaDigit", ".e5", std::nullopt, "e5"},
        ReadCase {"Infinity", "inf", std::nullopt, "inf"},
        ReadCase {"NotANumber", "nan", std::nullopt, "nan"},
        ReadCase {"HexadecimalStopsAtX", "0x1A", 0.0, "x1A"},
        ReadCase {"Overflow", "1e999", std::nullopt, ""},
        ReadCase {"NegativeOverflow", "-1e400", std::nullopt, ""},
        ReadCase {"JustAboveLargest", "1.7976931348623159e308", std::nullopt, ""},
        ReadCase {"Largest", "1.7976931348623157e308", largest, ""},
        ReadCase {"Underflow", "1e-400", std::nullopt, ""},
        ReadCase {"UnderflowBelowHalfSmallest", "2.4e-324", std::nullopt, ""},
        ReadCase {"Subnormal", "1e-310", 1e-310, ""},
        ReadCase {"SmallestSubnormal", "4.9e-324", smallestSubnormal, ""},
        ReadCase {"ZeroWithHugeExponent", "0e99999", 0.0, ""},
        ReadCase {"ManyDigits", std::string(400, '9'), std::nullopt, ""},
        ReadCase {"LongFraction", "0." + std::string(300, '0') + "1", 1e-301, ""}),
    [](const testing::TestParamInfo<ReadCase> &row) { return row.param.name; });

TEST(NumberReadingStream, FailedStreamTakesNothing)
{
    std::istringstream in("x 3");
    double first = 0.0;
    double second = 0.0;
    EXPECT_FALSE(readNumber(in, first));
    // Fails because of the state left by the first read, not because of a new character; the 'x'
    // found after clear() shows that neither call took it.
    EXPECT_FALSE(readNumber(in, second));
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()); // peek fails too: still failed
    in.clear();
    EXPECT_EQ(in.peek(), 'x');
}

TEST(NumberReadingStream, NumberAtTheEndSetsEndButSucceeds)
{
    std::istringstream in("10");
    double value = 0.0;
    EXPECT_TRUE(readNumber(in, value));
    // The digits run up to the end of the text, so the reader meets the end while looking for
    // more. A caller must therefore test fail(), not eof(), to learn whether a number was read.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(value, 10.0);
}

} // namespace
