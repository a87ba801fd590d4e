#pragma once

#include <ostream>

// The pause and the clear between two calculations, on a real terminal. Each platform
// has its own implementation.

bool isTerminal(int fd);

// Drops input that was typed ahead: whatever `in` has buffered and what the
// terminal `fd` holds.
void dropTypedAhead(std::istream &in, int fd);

struct KeyWait {
    bool pressed = false; // false: the terminal has no more input, or the read failed
    int readError = 0; // errno of a failed read
};

// Waits for one key press on terminal `fd`, without echo, also when `fd` was left
// non-blocking. The terminal's settings are
// restored afterwards, also when a signal ends the program during the wait, and while
// job control has stopped it (they are set again when it is continued in front).
KeyWait waitForKeyPress(int fd);

// Clears the screen and its scrollback; output continues at the top. On a terminal that
// cannot clear (TERM=dumb) an empty line separates the calculations instead.
void clearScreen(std::ostream &out);
