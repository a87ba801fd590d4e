#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decimal_text.h"

// The number grammar, read from any source of characters, one character at a time: optional
// sign, digits with an optional fraction, and an optional exponent after at least one digit.
// No white space, "inf", "nan" or hexadecimal text. Memory stays bounded however long the
// number is.
class NumberReader {
public:
    // Takes `c` when it continues the number. The first character that does not is left to the
    // caller, and from then on the reader takes nothing.
    bool take(char c);

    // The double nearest to what was taken, or nothing when that is no complete number (no digit,
    // or an exponent letter without digits), lies beyond the range of a double, or is a non-zero
    // value that rounds to 0.
    [[nodiscard]] std::optional<double> value() const;

private:
    enum class Part : std::uint8_t { start, whole, fraction, exponentStart, exponentDigits, ended };

    bool takeOther(char c);
    bool takeExponentLetter(char c);

    DecimalText number_;
    Part part_ = Part::start;
    bool sawDigit_ = false;
    bool sawExponentLetter_ = false;
    bool sawExponentDigit_ = false;
};

// Inline for the digits before the exponent, which a long text is made of; the rest of the
// grammar is in takeOther.
inline bool NumberReader::take(char c)
{
    if (c < '0' || c > '9' || part_ > Part::fraction) {
        return takeOther(c);
    }
    number_.addDigit(c, part_ == Part::fraction);
    sawDigit_ = true;
    if (part_ == Part::start) {
        part_ = Part::whole;
    }
    return true;
}

// The number that `text` starts with after white space as the classic locale has it (blank, tab,
// line feed, vertical tab, form feed, carriage return): its value as NumberReader::value gives
// it, and how many characters were taken, white space included.
struct TextNumber {
    std::optional<double> value;
    std::size_t used = 0;
};
TextNumber readNumber(std::string_view text);
