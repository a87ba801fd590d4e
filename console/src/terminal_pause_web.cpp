#include "terminal_pause.h"

#include <emscripten.h>
#include <istream>

// The pause and the clear in the page's terminal, which is always a terminal, never ends its
// input and has nothing to restore after the key.

// clang-format off
EM_JS(void, dropTypedAheadInPage, (), {
    Module.terminal.dropTypedAhead();
});

EM_ASYNC_JS(int, waitForKeyInPage, (), {
    await Module.terminal.readKey();
    return 1;
});
// clang-format on

bool isTerminal(int /*fd*/)
{
    return true;
}

void dropTypedAhead(std::istream &in, int /*fd*/)
{
    std::streambuf &buffer = *in.rdbuf();
    while (buffer.in_avail() > 0) {
        buffer.sbumpc();
    }
    dropTypedAheadInPage();
}

KeyWait waitForKeyPress(int /*fd*/)
{
    KeyWait result;
    result.pressed = waitForKeyInPage() == 1;
    return result;
}

void clearScreen(std::ostream &out)
{
    out << "\x1b[H\x1b[2J\x1b[3J";
}
