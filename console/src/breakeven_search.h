#pragma once

#include <iosfwd>

// Counting the successful attempts up from zero, writes a breakeven block for every
// count at which the money won equals the money lost, and a plus-EV block for the
// first count at which it is larger; then stops.
void searchBreakeven(
    double maxAttempts, double betSizePlusBlinds, double reraiseSize, std::ostream &out);

// The same report by trying every count in turn: slow for large counts, kept as the
// reference that the fast search must match byte for byte.
void searchBreakevenByCounting(
    double maxAttempts, double betSizePlusBlinds, double reraiseSize, std::ostream &out);
