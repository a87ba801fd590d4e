/*
 * Formats report blocks into one string and hands it to the stream in pieces of about 64 KiB. Both
 * block writers share the same figure lines and check the buffer's size only after a whole block,
 * so no block is split between two writes. What remains goes out on destruction, so the stream
 * must outlive the writer.
 */
#include "report_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <string_view>

#include "general_format.h"
#include "steal_outcome.h"

namespace {

constexpr std::size_t flushThreshold = 1 << 16;
constexpr std::string_view rule
    = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
static_assert(rule.size() == 80);

} // namespace

ReportWriter::ReportWriter(std::ostream &out, double maxAttempts)
    : out_(out)
    , maxAttempts_(maxAttempts)
{
    // The size is checked once per block and a block stays well under 512 characters, so the
    // buffer need not grow past this.
    buffer_.reserve(flushThreshold + 512);
}

ReportWriter::~ReportWriter()
{
    flush();
}

bool ReportWriter::canWrite() const
{
    // A failed write shows here only after a flush; text still in the buffer has not reached the
    // stream.
    return static_cast<bool>(out_);
}

void ReportWriter::writeBreakeven(const StealOutcome &outcome)
{
    append("\nBreakeven after ");
    writeFigures(outcome);
    flushIfFull();
}

void ReportWriter::writePlusEv(const StealOutcome &outcome)
{
    append("\n");
    append(rule);
    append("\nPlus EV after ");
    writeFigures(outcome);
    append("\n\n");
    flushIfFull();
}

void ReportWriter::writeFigures(const StealOutcome &outcome)
{
    appendCount(outcome.attempt);
    append(" of ");
    appendNumber(maxAttempts_);
    append(" attempts\n+EV: ");
    appendNumber(outcome.plusEv);
    append("\n-EV: ");
    appendNumber(outcome.minusEv);
    append("\nNecessary fold equity: ");
    appendNumber(necessaryFoldEquity(outcome.attempt, maxAttempts_));
    append("%\n");
}

void ReportWriter::append(std::string_view text)
{
    buffer_.append(text);
}

void ReportWriter::appendCount(std::uint64_t count)
{
    // The largest 64-bit count has 20 digits, so the conversion always fits. It writes no
    // terminating null, hence the end pointer below.
    std::array<char, 24> digits {};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), count);
    buffer_.append(digits.data(), result.ptr);
}

// General notation with 6 significant digits: the text of a stream's default format.
void ReportWriter::appendNumber(double value)
{
    // Most figures of a report are whole numbers below a million, which general notation
    // writes as plain integers; the integer conversion is several times faster. Negative
    // zero keeps its sign only in the general conversion.
    constexpr double plainIntegerLimit = 1e6;
    // The range test keeps the cast below from overflowing; NaN and the infinities fail it and
    // take the general path.
    if (value > -plainIntegerLimit && value < plainIntegerLimit && value == std::trunc(value)
        && (value != 0.0 || !std::signbit(value))) {
        // The longest text here is -999999, 7 characters.
        std::array<char, 8> digits {};
        const auto result = std::to_chars(
            digits.data(), digits.data() + digits.size(), static_cast<std::int32_t>(value));
        buffer_.append(digits.data(), result.ptr);
        return;
    }
    buffer_.append(formatGeneral(value, 6).view());
}

void ReportWriter::flushIfFull()
{
    if (buffer_.size() >= flushThreshold) {
        flush();
    }
}

void ReportWriter::flush()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}
