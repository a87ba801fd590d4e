/*
 * Reads the thread's messages one at a time and dispatches those the key handler leaves, until
 * WM_QUIT arrives.
 */
#include "message_loop.h"

#include <functional>

#include "system_error.h"
#include "window_procedure_guard.h"

#include <windows.h>

#include <minwindef.h>

void runMessageLoop(const std::function<bool(MSG &)> &handleKey)
{
    MSG message {};
    for (;;) {
        const BOOL received = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns -1 on failure, which a plain test for nonzero would take for a
        // message.
        if (received == -1) {
            throwLastError("cannot read the window's messages");
        }
        if (received == 0) {
            break;
        }
        if (!handleKey(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    rethrowWindowProcedureFailure();
}
