#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A number's digits in bounded memory, however long its text is: the first significant digits,
// a mark for any non-zero digit dropped after them, and a decimal exponent.
class DecimalText {
public:
    // The longest halfway case between two doubles has 768 significant digits.
    static constexpr std::size_t keptDigits = 768;

    DecimalText();

    void setNegative() { negative_ = true; }
    void addDigit(char digit, bool inFraction);
    void setExponentNegative() { exponentNegative_ = true; }
    void addExponentDigit(char digit);

    // A text with the same correctly rounded double, in the form that nearestDouble reads.
    [[nodiscard]] std::string shortText() const;

private:
    std::string digits_;
    bool negative_ = false;
    bool droppedNonZero_ = false;
    std::int64_t scale_ = 0; // the kept digits as a whole number times 10^scale_
    bool exponentNegative_ = false;
    std::int64_t exponent_ = 0;
};

// Inline: the reader calls these for every digit of a text of any length.
inline void DecimalText::addDigit(char digit, bool inFraction)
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

inline void DecimalText::addExponentDigit(char digit)
{
    // Far beyond any double's range, even after any count of places that a text can move the
    // point by, and far from overflowing the sum.
    constexpr std::int64_t exponentCap = 100'000'000'000'000'000;
    exponent_ = exponent_ < exponentCap ? (exponent_ * 10) + (digit - '0') : exponentCap;
}
