#pragma once

#include <string>

// The text of one calculation cycle around a report, as written to a pipe.
inline const std::string hintBlock
    = "[HINT: Calculated on a amount of 50 attempts you need 76.3636% fold equity\n"
      "Calculated on a amount of 8000000 attempts you need 75% fold equity.]\n\n"
      "So any2 would be profitable vs. 75% 3bet fold equity.\n";

inline std::string cycleText(const std::string &report)
{
    return hintBlock + "Max attempts: Bet size + blinds: Reraise size: " + report
        + "Press enter for a new calculation\n";
}
