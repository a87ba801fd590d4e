#pragma once

// Shared by the fuzzers: a disagreement is a failure, shown with the input in a form
// that can be pasted into a unit test, then abort() so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void failWithInput(const char *what, const std::uint8_t *data, std::size_t size)
{
    std::fprintf(stderr, "\nMISMATCH: %s\ninput (%zu bytes): \"", what, size);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned c = data[i];
        if (c == '"' || c == '\\') {
            std::fprintf(stderr, "\\%c", static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7f) {
            std::fputc(static_cast<int>(c), stderr);
        } else {
            // Octal escapes end after three digits, unlike \x, so a following digit is safe.
            std::fprintf(stderr, "\\%03o", c);
        }
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}
