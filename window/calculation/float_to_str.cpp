#include "float_to_str.h"

#include <array>
#include <charconv>
#include <cmath>

std::string FloatToStr(double value)
{
    // printf-style formatting would write "nan", "-nan", "inf" and "-0".
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0.0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";

    // to_chars formats as %.15g does in the C locale, untouched by the desktop's locale.
    std::array<char, 32> buffer {};
    const auto *const end = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15)
                                .ptr;
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}
