#include "text_to_number.h"

#include <locale>
#include <sstream>
#include <string_view>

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
    // An underflow to zero is a range error as well, but the library does not report it:
    // the digits that the read took before any exponent tell.
    if (number == 0.0) {
        const std::string_view taken = std::string_view(text).substr(
            0, stream.eof() ? text.size() : static_cast<std::size_t>(stream.tellg()));
        const std::string_view mantissa = taken.substr(0, taken.find_first_of("eE"));
        if (mantissa.find_first_of("123456789") != std::string_view::npos)
            return 0.0;
    }
    return number;
}
