#include <iostream>
#include <unistd.h>

#include "calculation_cycle.h"
#include "terminal_pause.h"

int main()
{
    // The stream's own buffer holds what was read ahead, so it can be dropped at the pause.
    std::ios::sync_with_stdio(false);
    const bool inputIsTerminal = isTerminal(STDIN_FILENO);
    const bool interactive = inputIsTerminal && isTerminal(STDOUT_FILENO);

    for (;;) {
        runCalculationCycle(std::cin, std::cout);
        if (!std::cout) {
            return 1;
        }
        if (!prepareNextCycle(std::cin, inputIsTerminal)) {
            return 0;
        }
        if (interactive) {
            dropTypedAhead(std::cin, STDIN_FILENO);
            if (!waitForKeyPress(STDIN_FILENO)) {
                return 0;
            }
            clearScreen(std::cout);
        }
    }
}
