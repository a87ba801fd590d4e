#pragma once

#include <array>

// Texts typed into the four input fields and the texts that the two result fields show after
// a click. The arithmetic has its own table; these rows show texts going in and coming out.
struct TypedCalculation {
    const char *name;
    const char *moneyToCall;
    const char *winnings;
    const char *knownCards;
    const char *outs;
    const char *callEv;
    const char *foldEv;
};

inline constexpr std::array typedCalculations {
    TypedCalculation {
        "drawing to a flush", "10", "100", "6", "9", "19.5652173913043", "-8.04347826086957"},
    TypedCalculation {"empty fields, fold EV is negative zero", "", "", "", "", "0", "0"},
    TypedCalculation {"unreadable texts count as 0", "ten", "1e400", "word 7", "0x1A", "0", "0"},
    TypedCalculation {"comma ends the number", "124,56", "124.56", "", "9", "21.5584615384615",
        "-102.538461538462"},
    TypedCalculation {"52 known cards", "10", "100", "52", "9", "INF", "INF"},
};
