#include <cerrno>
#include <iostream>
#include <system_error>

#include "calculation_cycle.h"
#include "descriptor_streams.h"
#include "terminal_pause.h"

namespace {

// One line that names the program and the cause, as the standard tools write it.
int reportFailure(const char *what, int error)
{
    std::cerr << "stealcalc: " << what << ": "
              << std::generic_category().message(error != 0 ? error : EIO) << '\n';
    return 1;
}

} // namespace

int main()
{
    // Buffers that keep the cause of a failure. The input buffer also holds what was
    // read ahead, so it can be dropped at the pause.
    DescriptorReader input(standardInputFd);
    DescriptorWriter output(standardOutputFd);
    std::istream in(&input);
    std::ostream out(&output);
    in.tie(&out);
    const bool inputIsTerminal = isTerminal(standardInputFd);
    const bool interactive = inputIsTerminal && isTerminal(standardOutputFd);

    const auto readFailure
        = [](int error) { return reportFailure("cannot read standard input", error); };
    const auto writeFailure = [&] { return reportFailure("write error", output.writeError()); };
    for (;;) {
        runCalculationCycle(in, out);
        if (!out) {
            return writeFailure();
        }
        if (in.bad()) {
            return readFailure(input.readError());
        }
        if (!prepareNextCycle(in, inputIsTerminal)) {
            return in.bad() ? readFailure(input.readError()) : 0;
        }
        if (interactive) {
            dropTypedAhead(in, standardInputFd);
            const KeyWait wait = waitForKeyPress(standardInputFd);
            if (wait.readError != 0) {
                return readFailure(wait.readError);
            }
            if (!wait.pressed) {
                return 0;
            }
            clearScreen(out);
        }
    }
}
