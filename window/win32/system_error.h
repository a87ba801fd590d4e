#pragma once

#include <windows.h>

#include <system_error>

// Throws what GetLastError() says, after WHAT: "WHAT: <the system's message>".
[[noreturn]] inline void throwLastError(const char *what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}
