#pragma once

// The report of one breakeven search as text, so that two searches can be compared
// byte for byte.

#include <sstream>
#include <string>

#include "breakeven_search.h"

using BreakevenSearch = void (*)(double, double, double, std::ostream &);

inline std::string capturedReport(
    BreakevenSearch search, double maxAttempts, double betSizePlusBlinds, double reraiseSize)
{
    std::ostringstream out;
    search(maxAttempts, betSizePlusBlinds, reraiseSize, out);
    return out.str();
}
