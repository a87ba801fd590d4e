#include "text_to_number.h"

#include <locale>
#include <sstream>

namespace {

bool isStreamSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the number's digits before any exponent hold a non-zero digit. The number's
// fraction ends at a second point: "-0.0.5" is a negative zero, not an underflow.
bool mantissaHasNonZeroDigit(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && isStreamSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool pointSeen = false;
    for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !pointSeen)); ++i) {
        pointSeen = pointSeen || text[i] == '.';
        if (text[i] >= '1' && text[i] <= '9')
            return true;
    }
    return false;
}

} // namespace

double TextToNumber(const std::string &text)
{
    double number = 0.0;
    std::stringstream stream;
    stream.imbue(std::locale::classic());
    stream << text;
    stream >> number;
    // After an overflow the library leaves the largest double; a range error reads as 0.
    if (stream.fail())
        return 0.0;
    // An underflow to zero is a range error as well, but the library does not report it.
    if (number == 0.0 && mantissaHasNonZeroDigit(text))
        return 0.0;
    return number;
}
