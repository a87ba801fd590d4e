/*
 * Checks the number grammar through both readNumber functions, the one on a stream and the one on
 * text in memory, by running each row of two tables through both. The first table states the value
 * and the unread rest outright. The second pairs demanding texts, some of them a million digits
 * long, with a short text that must give the same double, so it relies on the short text being
 * read correctly. The last tests feed NumberReader by hand and read from streams that have failed,
 * throw or come to their end.
 */
#include "number_reader.h"
#include "stream_number_reading.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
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

    ASSERT_EQ(read, c.value.has_value());
    // Only fail() has to agree with the result. eofbit may be set on a good read too: in "7" the
    // number ends only where the buffer does.
    EXPECT_EQ(in.fail(), !read);
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        // -0.0 == 0.0 is true, so only the sign bit tells whether "-0" kept its sign.
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value));
    } else {
        EXPECT_EQ(value, 0.0) << "a failed read keeps the value it was given";
    }
    in.clear();
    // These iterators read the buffer itself and skip no white space, so the blank in " word"
    // shows up in the comparison.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.unread);
}

TEST_P(NumberReading, TextGivesTheSameValueAndLeavesTheSameRest)
{
    const ReadCase &c = GetParam();
    const TextNumber read = readNumber(c.text);

    // Must be an ASSERT: it leaves the test on a mismatch, before an empty read.value could be
    // dereferenced below.
    ASSERT_EQ(read.value.has_value(), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(*read.value, *c.value);
        EXPECT_EQ(std::signbit(*read.value), std::signbit(*c.value));
    }
    // used counts the skipped white space as well as the number. For " \t\n\r\v\f7\n" it is 7, six
    // characters of white space and the digit, which leaves "\n". When nothing fits, as in "word
    // 7", it is 0 and the whole text is left.
    EXPECT_EQ(c.text.substr(read.used), c.unread);
}

// The bounds of what can be read. "4.9e-324" rounds to the smallest subnormal, while "2.4e-324" is
// less than half of it, rounds to zero and so fails.
const double smallestSubnormal = std::numeric_limits<double>::denorm_min();
const double largest = std::numeric_limits<double>::max();

// The unread column matters most in the failing rows, because a refused character stays but the
// ones before it are gone. "-x" leaves "x", since the sign was taken. ".e5" leaves "e5", since an
// exponent letter needs a digit before it. "1e+" leaves nothing. "inf" is refused at its first
// letter and stays whole. "0x1A" is no failure: it reads as 0 and stops at the x.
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

// Texts far longer than the digits kept in memory, each read as the same double as a
// short text of the same value (or failing as that one does): the rounding of the whole
// text survives the digits that are dropped.
struct LongTextCase {
    const char *name;
    std::string longText;
    std::string sameAs;
};

// Names the row in test listings, in place of its bytes.
void PrintTo(const LongTextCase &row, std::ostream *out)
{
    *out << row.name;
}

class LongNumberText : public testing::TestWithParam<LongTextCase> { };

// A row whose short text fails requires the long text to fail too, and still to be taken up to the
// blank.
TEST_P(LongNumberText, ReadsAsTheShortTextOfTheSameValue)
{
    std::istringstream shortIn(GetParam().sameAs);
    // Both values start at 0.0 and a failed read changes neither, so the comparisons below also
    // hold for rows where both reads fail.
    double expected = 0.0;
    const bool expectedRead = readNumber(shortIn, expected);

    // The added word marks where the number must stop. Digits beyond the 768 kept must still be
    // taken from the stream, or they would show up before " next".
    std::istringstream longIn(GetParam().longText + " next");
    double value = 0.0;
    ASSERT_EQ(readNumber(longIn, value), expectedRead);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(std::signbit(value), std::signbit(expected));
    longIn.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(longIn), {}), " next")
        << "the whole text is taken";
}

TEST_P(LongNumberText, TextReadsAsTheShortTextOfTheSameValue)
{
    const TextNumber expected = readNumber(GetParam().sameAs);
    const std::string text = GetParam().longText + " next";
    const TextNumber read = readNumber(text);

    // Stops the test on a mismatch, so that inside the branch below both optionals are known to
    // hold a value.
    ASSERT_EQ(read.value.has_value(), expected.value.has_value());
    if (read.value) {
        EXPECT_EQ(*read.value, *expected.value);
        EXPECT_EQ(std::signbit(*read.value), std::signbit(*expected.value));
    }
    EXPECT_EQ(text.substr(read.used), " next") << "the whole text is taken";
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Exactly halfway between 1 and the next double up, 1 + 2^-52.
const std::string halfwayAboveOne = "1.00000000000000011102230246251565404236316680908203125";
// Exactly halfway between 2^53 and 2^53 + 2.
const std::string halfwayAboveTwoTo53 = "9007199254740993";
// With 768 digits kept, the last 232 of these are dropped and only counted as places.
const std::string thousandDigits = repeated("1234567890", 100);
// (2^53 - 3) * 2^-1075 exactly, times 10^308: halfway between the doubles
// (2^52 - 2) * 2^-1074 and (2^52 - 1) * 2^-1074, with 768 significant digits, as
// many as any halfway case between two doubles has.
const std::string longestHalfway
    = "2.22507385850720064199176395546258779936602667813027328296362349540005779643539444484102"
      "2253699383222614312797277047241310305390992976863718870946851468024222968583977359185141"
      "0285403619754768443031958132734693482011304211653085545320831493676067608324920106709384"
      "0472615434740825730172168377656439210106482391161721588524757602313035270771562002841775"
      "3432987127581235390742131919787390835897715495970664046616205505789259944223223424444728"
      "5957041695567575854237524171241348059990731378080181338110494890466866489442558344889010"
      "0825972149614710420439919855653569753100552319354486638980954850896040660352681852824502"
      "0786151024435136209123775979785215357703877750457056843614755302706830641135567489433450"
      "76587312006145811358486831521563686919762403704226016998291015625";

// The halfway rows show why a dropped digit must leave a mark. In
// WholeHalfwayThenOneBackByExponent, 768 of 817 digits are kept and 49 dropped, so the power is 49
// - 801 = -752. The dropped 1 is put back after the kept digits with power -753, which lifts the
// value off the tie, up to 9007199254740994. With zeros alone the tie stays and goes to the even
// 9007199254740992. In MillionFractionZerosBackByExponent the digits 25 have scale -1000002, and
// the exponent 1000001 brings that to -1, giving 2.5. Limiting the scale before adding the
// exponent would break this row.
INSTANTIATE_TEST_SUITE_P(Texts, LongNumberText,
    testing::Values(LongTextCase {"HalfwayRoundsToEven", halfwayAboveOne, "1"},
        LongTextCase {"HalfwayThenZeros", halfwayAboveOne + std::string(5000, '0'), "1"},
        LongTextCase {"HalfwayThenZerosThenOneRoundsUp",
            halfwayAboveOne + std::string(5000, '0') + "1", "1.0000000000000002"},
        LongTextCase {"NegativeHalfwayThenOne",
            "-" + halfwayAboveOne + std::string(5000, '0') + "1", "-1.0000000000000002"},
        LongTextCase {
            "LongestHalfwayRoundsToEven", longestHalfway + "e-308", "2.2250738585072004e-308"},
        LongTextCase {"LongestHalfwayThenOneRoundsUp",
            longestHalfway + std::string(3000, '0') + "1e-308", "2.225073858507201e-308"},
        LongTextCase {"WholeHalfwayThenZerosBackByExponent",
            halfwayAboveTwoTo53 + std::string(800, '0') + "e-800", "9007199254740992"},
        LongTextCase {"WholeHalfwayThenOneBackByExponent",
            halfwayAboveTwoTo53 + std::string(800, '0') + "1e-801", "9007199254740994"},
        LongTextCase {"MillionLeadingZeros", std::string(1'000'000, '0') + "42.5", "42.5"},
        LongTextCase {"MillionLeadingZerosOfZero", "-" + std::string(1'000'000, '0'), "-0"},
        LongTextCase {
            "ThousandDigitsNegativeExponent", thousandDigits + "e-1000", "0.12345678901234567890"},
        LongTextCase {"ThousandDigitsIntoSubnormals", thousandDigits + "e-1315",
            "1.2345678901234567890e-316"},
        LongTextCase {"ThousandDigitsBelowSubnormals", thousandDigits + "e-1400", "1e-400"},
        LongTextCase {"ThousandDigitsAboveLargest", thousandDigits + "e-690", "1.2e310"},
        LongTextCase {"MillionFractionZerosThenDigit", "0." + std::string(1'000'000, '0') + "5",
            "5e-1000001"},
        LongTextCase {"MillionFractionZerosBackByExponent",
            "0." + std::string(1'000'000, '0') + "25e1000001", "2.5"},
        LongTextCase {"MillionFractionZerosAfterADigit", "7." + std::string(1'000'000, '0'), "7"},
        LongTextCase {"MillionDigitsBeforeThePoint", repeated("9", 1'000'000) + ".5e-999999",
            "9.999999999999999999999"},
        LongTextCase {"LongExponent", "1e" + repeated("9", 100'000), "1e999"},
        LongTextCase {"LongNegativeExponent", "1e-" + repeated("9", 100'000), "1e-999"},
        LongTextCase {"ZeroWithLongExponent", "0.0e" + repeated("9", 100'000), "0"},
        LongTextCase {"LongExponentAgainstLongFraction",
            "0." + std::string(200'000, '0') + "3e" + std::to_string(200'001), "3"}),
    [](const testing::TestParamInfo<LongTextCase> &row) { return row.param.name; });

// The blank ends the number for good, and value() still gives what was taken before it.
TEST(NumberReaderTest, TakesNothingOnceTheNumberHasEnded)
{
    NumberReader reader;
    EXPECT_TRUE(reader.take('4'));
    EXPECT_FALSE(reader.take(' '));
    // A digit is the telling case, as it would have continued the 4. take compares part_ with
    // Part::fraction, and ended lies beyond that, so the digit goes to takeOther and is refused
    // there.
    EXPECT_FALSE(reader.take('2'));
    EXPECT_FALSE(reader.take('.'));
    EXPECT_EQ(reader.value(), 4.0);
}

TEST(NumberReadingStream, FailedStreamTakesNothing)
{
    std::istringstream in("x 3");
    double first = 0.0;
    double second = 0.0;
    EXPECT_FALSE(readNumber(in, first));
    // The first read has set failbit, so the stream's sentry refuses this one before any character
    // is looked at.
    EXPECT_FALSE(readNumber(in, second));
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()); // peek fails too: still failed
    in.clear();
    // Neither read has moved past the x. A caller that wants the 3 has to clear the stream and
    // skip the x itself.
    EXPECT_EQ(in.peek(), 'x');
}

// Gives its text, then fails as a read error does.
class FailingAfterText : public std::streambuf {
public:
    explicit FailingAfterText(std::string text)
        : text_(std::move(text))
    {
        // The get area points into the member, so it is set only after text_ has received the
        // characters, and text_ must not change afterwards.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called when the get area is used up, so the error comes only after the last character of the
    // text has been handed out.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

// The throw comes while looking for a character after "12". The two digits already form a complete
// number, but they must not be passed off as the result, because more digits might have followed.
TEST(NumberReadingStream, ReadErrorInsideANumberMakesTheStreamBad)
{
    FailingAfterText buffer("12");
    std::istream in(&buffer);
    // Neither 0 nor 12, so a value that was reset or half read would be noticed.
    double value = 5.0;
    EXPECT_FALSE(readNumber(in, value));
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(value, 5.0) << "a failed read keeps the value it was given";
}

// Nothing follows the 0, so the reader has to meet the end to know that the number is over. That
// sets eofbit without failbit, and a loop that stops on eof() before using the value would lose
// the last number.
TEST(NumberReadingStream, NumberAtTheEndSetsEndButSucceeds)
{
    std::istringstream in("10");
    double value = 0.0;
    EXPECT_TRUE(readNumber(in, value));
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(value, 10.0);
}

} // namespace
