/*
 * Builds the two kinds of report block from figures passed as text, so a test states the exact
 * digits it expects and no number formatting takes part.
 */
#pragma once

#include <string>

// Expected report blocks, built from the texts that the figures must show.
inline std::string breakevenBlock(const std::string &attempt, const std::string &maxAttempts,
    const std::string &plusEv, const std::string &minusEv, const std::string &foldEquity)
{
    return "\nBreakeven after " + attempt + " of " + maxAttempts + " attempts\n+EV: " + plusEv
        + "\n-EV: " + minusEv + "\nNecessary fold equity: " + foldEquity + "%\n";
}

inline std::string plusEvBlock(const std::string &attempt, const std::string &maxAttempts,
    const std::string &plusEv, const std::string &minusEv, const std::string &foldEquity)
{
    // The block opens with a rule of 80 tildes and closes with two blank lines, unlike the
    // breakeven block.
    return "\n" + std::string(80, '~') + "\nPlus EV after " + attempt + " of " + maxAttempts
        + " attempts\n+EV: " + plusEv + "\n-EV: " + minusEv
        + "\nNecessary fold equity: " + foldEquity + "%\n\n\n";
}
