/*
 * Compares the figures in a ReportWriter's breakeven block with what a default-formatted stream
 * gives for the same doubles. Each value goes in as +EV and negated as -EV, so one call covers
 * both signs. Chosen edge values come first, then a large random sample.
 */
#include "report_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report_text.h"

namespace {

// The figure as the stream's default format writes it: the text the report must match.
std::string streamText(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string writtenBreakeven(double maxAttempts, double plusEv, double minusEv)
{
    std::ostringstream out;
    {
        // The inner scope destroys the writer before the text is taken, so anything it writes on
        // destruction is included.
        ReportWriter writer(out, maxAttempts);
        writer.writeBreakeven(StealOutcome {1, plusEv, minusEv});
    }
    return out.str();
}

void expectWrittenAsTheStreamWrites(double value)
{
    const std::string expected = breakevenBlock(
        "1", "2", streamText(value), streamText(-value), streamText(necessaryFoldEquity(1, 2)));
    EXPECT_EQ(writtenBreakeven(2, value, -value), expected) << "value " << value;
}

// Whole numbers take a faster road than other figures: the texts meet at its edges.
TEST(ReportFigures, EdgesOfTheWholeNumberRoad)
{
    // The stream's default is six significant digits: 999999 is written in full, while 999999.5
    // rounds up to 1e+06, as does 1e6 itself.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const std::vector<double> values {0.0, -0.0, 1.0, 7.0, 21.0, 99999.0, 100000.0, 999999.0,
        999999.5, 999998.9999999999, 1e6, 1e6 + 1.0, 1234567.0, 0.5, 1e-5, 123456.5, 1e15,
        9007199254740993.0, infinity, std::numeric_limits<double>::denorm_min(),
        std::nextafter(1e6, 0.0), std::nextafter(1.0, 2.0)};
    for (const double value : values) {
        expectWrittenAsTheStreamWrites(value);
    }
}

TEST(ReportFigures, RandomWholeNumbersAndFractions)
{
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int64_t> whole(-2000000, 2000000);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        expectWrittenAsTheStreamWrites(static_cast<double>(whole(random)));
        // Eighths are exact in binary, such as 3 / 8 = 0.375.
        expectWrittenAsTheStreamWrites(static_cast<double>(whole(random)) / 8.0);
        // Random bits reach exponents across the whole range of a double, including subnormals;
        // patterns that form a NaN are skipped.
        const std::uint64_t pattern = bits(random);
        double anyDouble = 0.0;
        std::memcpy(&anyDouble, &pattern, sizeof anyDouble);
        if (!std::isnan(anyDouble)) {
            expectWrittenAsTheStreamWrites(anyDouble);
        }
    }
}

} // namespace
