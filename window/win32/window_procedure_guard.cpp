#include "window_procedure_guard.h"

#include <exception>
#include <utility>

#include <windows.h>

namespace {

// The program has one thread; the message loop that ends is the one that rethrows.
std::exception_ptr pendingFailure;

} // namespace

void keepWindowProcedureFailure(std::exception_ptr failure) noexcept
{
    if (!pendingFailure) {
        pendingFailure = std::move(failure);
    }
    PostQuitMessage(1);
}

void rethrowWindowProcedureFailure()
{
    if (pendingFailure) {
        std::rethrow_exception(std::exchange(pendingFailure, nullptr));
    }
}
