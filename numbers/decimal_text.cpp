#include "decimal_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

DecimalText::DecimalText()
{
    digits_.reserve(keptDigits + 1);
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
    power = std::clamp(power, -powerCap, powerCap);
    text.push_back('e');
    text += std::to_string(power);
    return text;
}
