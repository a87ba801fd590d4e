#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A formatted number held without allocation: formatting millions of figures stays cheap.
class GeneralText {
public:
    static constexpr std::size_t capacity = 32; // "-1.2345678901234567e-308" and room to spare

    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }

    // Filled by the formatting functions below.
    [[nodiscard]] char *data() { return chars_.data(); }
    void resize(std::size_t size) { size_ = size; }

private:
    std::array<char, capacity> chars_ {};
    std::size_t size_ = 0;
};

// General notation with `significantDigits` (1 to 17) significant digits, exactly as "%.*g"
// writes it in the C locale: rounded to nearest with ties to even, trailing zeros dropped,
// an exponent of at least two digits below 1e-4 and from 10^digits up. "." is the decimal
// point whatever the locale; "inf", "-inf" and "nan" for the rest (the sign of a NaN, which
// neither program writes, is the library's choice).
GeneralText formatGeneral(double value, int significantDigits);

// The same through the C library's snprintf, the conversion used where the standard library
// has no floating-point to_chars; kept callable everywhere so that it is tested everywhere.
GeneralText formatGeneralByPrintf(double value, int significantDigits);
