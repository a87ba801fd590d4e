#include "nearest_double.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

bool hasNonZeroDigitBeforeExponent(std::string_view text)
{
    const std::string_view digits = text.substr(0, text.find('e'));
    return digits.find_first_of("123456789") != std::string_view::npos;
}

} // namespace

std::optional<double> nearestDoubleByStrtod(std::string_view text)
{
    // The text has no decimal point, so the C locale's choice of one cannot matter.
    const std::string terminated(text);
    char *end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    // strtod flags subnormal results as range errors too: the value itself tells.
    if (end != terminated.c_str() + terminated.size() || std::isinf(value)
        || (value == 0.0 && hasNonZeroDigitBeforeExponent(text))) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> nearestDouble(std::string_view text)
{
#ifdef __cpp_lib_to_chars
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A range error shows as one, or as zero from non-zero digits; never for a subnormal.
    if (error != std::errc {} || end != text.data() + text.size()
        || (value == 0.0 && hasNonZeroDigitBeforeExponent(text))) {
        return std::nullopt;
    }
    return value;
#else
    return nearestDoubleByStrtod(text);
#endif
}
