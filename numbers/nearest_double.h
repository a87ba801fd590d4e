#pragma once

#include <optional>
#include <string_view>

// The double nearest to `text`, an optional "-", decimal digits, "e" and a signed whole
// exponent ("-12345e-7"), correctly rounded. Nothing when it lies beyond the largest
// double, or when non-zero digits round to zero. Subnormal values are in range.
std::optional<double> nearestDouble(std::string_view text);

// The same through the C library's strtod, the conversion used where the standard library
// has no floating-point from_chars; kept callable everywhere so that it is tested everywhere.
std::optional<double> nearestDoubleByStrtod(std::string_view text);
