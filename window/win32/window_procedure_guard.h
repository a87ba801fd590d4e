#pragma once

#include <windows.h>

#include <exception>

// A C++ exception must not unwind through the system's code that called a window procedure.
// The procedure's work runs inside guardWindowProcedure, which keeps the first exception and
// ends the message loop; the loop's owner calls rethrowWindowProcedureFailure after it.

void keepWindowProcedureFailure(std::exception_ptr failure) noexcept;
void rethrowWindowProcedureFailure();

template<typename Work> LRESULT guardWindowProcedure(Work &&work) noexcept
{
    try {
        return work();
    } catch (...) {
        keepWindowProcedureFailure(std::current_exception());
        return 0;
    }
}
