/*
 * Steps through the number grammar as a state machine: part_ only moves forward until it reaches
 * ended, while digits and signs collect in number_. The inline take in the header handles digits
 * before the exponent and passes every other character to takeOther. readNumber skips white space,
 * feeds characters until one is refused, and then has value() turn what was collected into a
 * double.
 */
#include "number_reader.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "nearest_double.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isClassicSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool NumberReader::takeOther(char c)
{
    switch (part_) {
    case Part::start:
        if (c == '+' || c == '-') {
            if (c == '-') {
                number_.setNegative();
            }
            part_ = Part::whole;
            return true;
        }
        // The sign is optional, so without one the first character gets the same choices as after
        // one: ".5" finds its point here.
        [[fallthrough]];
    case Part::whole:
        if (c == '.') {
            part_ = Part::fraction;
            return true;
        }
        [[fallthrough]];
    case Part::fraction:
        return takeExponentLetter(c);
    case Part::exponentStart:
        if (c == '+' || c == '-') {
            if (c == '-') {
                number_.setExponentNegative();
            }
            part_ = Part::exponentDigits;
            return true;
        }
        [[fallthrough]];
    case Part::exponentDigits:
        if (isDigit(c)) {
            number_.addExponentDigit(c);
            sawExponentDigit_ = true;
            part_ = Part::exponentDigits;
            return true;
        }
        break;
    case Part::ended:
        break;
    }
    part_ = Part::ended;
    return false;
}

bool NumberReader::takeExponentLetter(char c)
{
    // An exponent only follows a digit of the number itself.
    if (sawDigit_ && (c == 'e' || c == 'E')) {
        // Noted even if no digit follows: in "5e 3" the letter is taken, value() gives nothing and
        // " 3" is left.
        sawExponentLetter_ = true;
        part_ = Part::exponentStart;
        return true;
    }
    part_ = Part::ended;
    return false;
}

std::optional<double> NumberReader::value() const
{
    if (!sawDigit_ || (sawExponentLetter_ && !sawExponentDigit_)) {
        return std::nullopt;
    }
    // Only grammar-checked text reaches the conversion.
    return nearestDouble(number_.shortText());
}

TextNumber readNumber(std::string_view text)
{
    std::size_t used = 0;
    while (used < text.size() && isClassicSpace(text[used])) {
        ++used;
    }
    NumberReader reader;
    // The refused character is not counted, so used is where the rest of the text starts.
    while (used < text.size() && reader.take(text[used])) {
        ++used;
    }
    return {.value = reader.value(), .used = used};
}
