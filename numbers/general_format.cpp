#include "general_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

GeneralText formatGeneralByPrintf(double value, int significantDigits)
{
    std::array<char, GeneralText::capacity> printed {};
    const int length
        = std::snprintf(printed.data(), printed.size(), "%.*g", significantDigits, value);
    GeneralText text;
    if (length <= 0 || static_cast<std::size_t>(length) >= printed.size()) {
        return text; // cannot happen for 17 digits or fewer
    }
    // The C library writes the locale's decimal point, which may be more than one byte: it is
    // the one run of characters that are not digits, signs or the letters of "e", "inf", "nan".
    const auto isPartOfTheNumber = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+';
    };
    char *out = text.data();
    char previous = '0';
    for (const char c : std::string_view(printed.data(), static_cast<std::size_t>(length))) {
        if (isPartOfTheNumber(c)) {
            *out++ = c;
        } else if (isPartOfTheNumber(previous)) {
            *out++ = '.';
        }
        previous = c;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

GeneralText formatGeneral(double value, int significantDigits)
{
#ifdef __cpp_lib_to_chars
    GeneralText text;
    const auto result = std::to_chars(text.data(), text.data() + GeneralText::capacity, value,
        std::chars_format::general, significantDigits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
#else
    return formatGeneralByPrintf(value, significantDigits);
#endif
}
