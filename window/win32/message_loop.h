#pragma once

#include <windows.h>

#include <functional>

// Dispatches the thread's messages until the window closes. HANDLE_KEY sees each message
// first and returns true for one it has handled. A failure kept by a window procedure is
// rethrown here, once the loop has ended.
void runMessageLoop(const std::function<bool(MSG &)> &handleKey);
