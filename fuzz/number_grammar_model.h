#pragma once

// A second, deliberately plain reading of the number grammar, for the fuzzers to
// hold the production readers against. It scans by index over the whole text and
// leaves the decimal conversion to strtod, so it shares no code with either reader.

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

struct ModelNumber {
    bool ok = false;
    double value = 0.0; // meaningful only when ok
    std::size_t used = 0; // characters taken, white space included
};

inline bool modelIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool modelIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline ModelNumber modelReadNumber(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && modelIsSpace(text[i])) {
        ++i;
    }
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    bool nonZeroMantissa = false;
    while (i < n && modelIsDigit(text[i])) {
        nonZeroMantissa = nonZeroMantissa || text[i] != '0';
        ++digits;
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && modelIsDigit(text[i])) {
            nonZeroMantissa = nonZeroMantissa || text[i] != '0';
            ++digits;
            ++i;
        }
    }
    ModelNumber result;
    if (digits == 0) {
        result.used = i;
        return result;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < n && modelIsDigit(text[i])) {
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0) {
            result.used = i;
            return result;
        }
    }
    result.used = i;

    // The matched text has no "inf", "nan" or "0x", so strtod in the C locale reads
    // exactly the same characters; it rounds correctly and flags nothing we rely on.
    const std::string matched(text.substr(start, i - start));
    char *end = nullptr;
    const double value = std::strtod(matched.c_str(), &end);
    if (end != matched.c_str() + matched.size()) {
        std::abort(); // the model itself disagrees with strtod: a fault in the model
    }
    if (std::isinf(value) || (value == 0.0 && nonZeroMantissa)) {
        return result;
    }
    result.ok = true;
    result.value = value;
    return result;
}
