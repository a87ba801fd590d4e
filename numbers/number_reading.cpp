#include "number_reading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <istream>
#include <optional>
#include <string>

#include "nearest_double.h"

namespace {

class CharacterSource {
public:
    explicit CharacterSource(std::istream &in)
        : buffer_(*in.rdbuf())
    {
    }

    // The next character, or EOF; remembers when the end was met.
    int peek()
    {
        const int c = buffer_.sgetc();
        if (c == std::char_traits<char>::eof()) {
            ended_ = true;
        }
        return c;
    }

    char take() { return static_cast<char>(buffer_.sbumpc()); }
    [[nodiscard]] bool ended() const { return ended_; }

private:
    std::streambuf &buffer_;
    bool ended_ = false;
};

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// The number text in bounded memory, however long it is: the first significant digits,
// a mark for any non-zero digit dropped after them, and a decimal exponent.
class DecimalText {
public:
    // The longest halfway case between two doubles has 768 significant digits.
    static constexpr std::size_t keptDigits = 768;

    DecimalText() { digits_.reserve(keptDigits + 1); }

    void setNegative() { negative_ = true; }

    void addDigit(char digit, bool inFraction)
    {
        if (digits_.empty() && digit == '0') {
            if (inFraction) {
                --scale_; // a leading zero after the point only moves the point
            }
            return;
        }
        if (digits_.size() < keptDigits) {
            digits_.push_back(digit);
            if (inFraction) {
                --scale_;
            }
            return;
        }
        droppedNonZero_ = droppedNonZero_ || digit != '0';
        if (!inFraction) {
            ++scale_; // a dropped digit before the point still counts its place
        }
    }

    void setExponentNegative() { exponentNegative_ = true; }

    void addExponentDigit(char digit)
    {
        // Far beyond any double's range, even after any count of places that a text
        // can move the point by, and far from overflowing the sum.
        constexpr std::int64_t exponentCap = 100'000'000'000'000'000;
        exponent_ = exponent_ < exponentCap ? (exponent_ * 10) + (digit - '0') : exponentCap;
    }

    // A text with the same correctly rounded double: a dropped non-zero digit becomes
    // a 1 after the kept digits, which no halfway case between two doubles reaches.
    [[nodiscard]] std::string shortText() const
    {
        std::string text;
        if (negative_) {
            text.push_back('-'); // the conversion needs no plus sign
        }
        if (digits_.empty()) {
            text.push_back('0');
            return text;
        }
        text += digits_;
        std::int64_t power = scale_ + (exponentNegative_ ? -exponent_ : exponent_);
        if (droppedNonZero_) {
            text.push_back('1');
            --power;
        }
        // Far outside the range of a double either way; keeps the text short.
        constexpr std::int64_t powerCap = 100'000;
        power = std::clamp(power, -powerCap, powerCap);
        text.push_back('e');
        text += std::to_string(power);
        return text;
    }

private:
    std::string digits_;
    bool negative_ = false;
    bool droppedNonZero_ = false;
    std::int64_t scale_ = 0; // the kept digits as a whole number times 10^scale_
    bool exponentNegative_ = false;
    std::int64_t exponent_ = 0;
};

// Takes a run of digits; returns whether there was one.
bool takeDigits(CharacterSource &source, DecimalText &number, bool inFraction)
{
    bool sawDigit = false;
    while (isDigit(source.peek())) {
        number.addDigit(source.take(), inFraction);
        sawDigit = true;
    }
    return sawDigit;
}

bool takeOneOf(CharacterSource &source, char first, char second)
{
    const int c = source.peek();
    if (c == first || c == second) {
        source.take();
        return true;
    }
    return false;
}

// Reads the grammar; returns whether it is complete. May throw what the buffer throws.
bool takeNumber(CharacterSource &source, DecimalText &number)
{
    const int sign = source.peek();
    if ((sign == '+' || sign == '-') && source.take() == '-') {
        number.setNegative();
    }
    bool sawDigit = takeDigits(source, number, false);
    if (source.peek() == '.') {
        source.take();
        sawDigit = takeDigits(source, number, true) || sawDigit;
    }
    if (!sawDigit || !takeOneOf(source, 'e', 'E')) {
        return sawDigit;
    }
    if (source.peek() == '-') {
        number.setExponentNegative();
    }
    takeOneOf(source, '+', '-');
    bool sawExponentDigit = false;
    while (isDigit(source.peek())) {
        number.addExponentDigit(source.take());
        sawExponentDigit = true;
    }
    return sawExponentDigit;
}

} // namespace

bool readNumber(std::istream &in, double &value)
{
    const std::istream::sentry skipWhiteSpace(in);
    if (!skipWhiteSpace) {
        return false;
    }

    CharacterSource source(in);
    DecimalText number;
    bool complete = false;
    try {
        complete = takeNumber(source, number);
    } catch (...) {
        // As the standard extractors do: a failing buffer puts the stream in its bad state.
        in.setstate(std::ios::badbit | std::ios::failbit);
        return false;
    }

    std::ios::iostate state = source.ended() ? std::ios::eofbit : std::ios::goodbit;
    std::optional<double> parsed;
    if (complete) {
        // Only grammar-checked text reaches the conversion.
        parsed = nearestDouble(number.shortText());
        complete = parsed.has_value();
    }
    if (complete) {
        value = *parsed;
    } else {
        state |= std::ios::failbit;
    }
    in.setstate(state);
    return complete;
}
