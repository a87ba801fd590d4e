#include "decimal_text.h"

DecimalText::DecimalText()
{
    digits_.reserve(keptDigits + 1);
}

void DecimalText::addDigit(char digit, bool inFraction)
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

void DecimalText::addExponentDigit(char digit)
{
    // Far beyond any double's range, even after any count of places that a text can move the
    // point by, and far from overflowing the sum.
    constexpr std::int64_t exponentCap = 100'000'000'000'000'000;
    exponent_ = exponent_ < exponentCap ? exponent_ * 10 + (digit - '0') : exponentCap;
}

std::string DecimalText::shortText() const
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
    // A dropped non-zero digit becomes a 1 after the kept digits, which no halfway case between
    // two doubles reaches.
    if (droppedNonZero_) {
        text.push_back('1');
        --power;
    }
    // Far outside the range of a double either way; keeps the text short.
    constexpr std::int64_t powerCap = 100'000;
    power = power > powerCap ? powerCap : (power < -powerCap ? -powerCap : power);
    text.push_back('e');
    text += std::to_string(power);
    return text;
}
