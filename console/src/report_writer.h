#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "steal_outcome.h"

// Writes the breakeven and plus-EV blocks. A run may write millions of blocks, so
// the text is formatted into a buffer that reaches the stream in large pieces.
class ReportWriter {
public:
    ReportWriter(std::ostream &out, double maxAttempts);
    ReportWriter(const ReportWriter &) = delete;
    ReportWriter &operator=(const ReportWriter &) = delete;
    ~ReportWriter();

    void writeBreakeven(const StealOutcome &outcome);
    void writePlusEv(const StealOutcome &outcome);

    // False once the stream has failed: writing more would be lost.
    [[nodiscard]] bool canWrite() const;

private:
    void writeFigures(const StealOutcome &outcome);
    void append(std::string_view text);
    void appendCount(std::uint64_t count);
    void appendNumber(double value);
    void flushIfFull();
    void flush();

    std::ostream &out_;
    double maxAttempts_;
    std::string buffer_;
};
