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
    // Output goes out in large writes, and all of it before a read or the key wait waits.
    input.flushBeforeReading(out);
    const bool inputIsTerminal = isTerminal(standardInputFd);
    const bool interactive = inputIsTerminal && isTerminal(standardOutputFd);

    // The output written so far goes out before the program ends or names a failure.
    const auto finish = [&] {
        if (!out.flush()) {
            return reportFailure("write error", output.writeError());
        }
        if (in.bad()) {
            return reportFailure("cannot read standard input", input.readError());
        }
        return 0;
    };
    for (;;) {
        runCalculationCycle(in, out);
        if (!out || in.bad() || !prepareNextCycle(in, inputIsTerminal)) {
            return finish();
        }
        if (interactive) {
            dropTypedAhead(in, standardInputFd);
            if (!out.flush()) {
                return finish();
            }
            const KeyWait wait = waitForKeyPress(standardInputFd);
            if (wait.readError != 0) {
                return reportFailure("cannot read standard input", wait.readError);
            }
            if (!wait.pressed) {
                return 0;
            }
            clearScreen(out);
        }
    }
}
