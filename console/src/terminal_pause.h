#pragma once

#include <ostream>

// The pause and the clear between two calculations, on a real terminal.

bool isTerminal(int fd);

// Drops input that was typed ahead: whatever `in` has buffered and what the
// terminal `fd` holds.
void dropTypedAhead(std::istream &in, int fd);

// Waits for one key press on terminal `fd`, without echo. Returns false when the
// terminal has no more input. The terminal's settings are restored afterwards, also
// when a signal ends the program during the wait.
bool waitForKeyPress(int fd);

// Clears the screen and its scrollback; output continues at the top.
void clearScreen(std::ostream &out);
