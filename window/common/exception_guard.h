#pragma once

#include <functional>
#include <string>

// Runs the program and returns its exit code: 0 when it ends normally. A failure that escapes it
// is shown with its message (empty for anything but a std::exception) and gives 1, so that a
// failed run is not reported as a success.
int runGuarded(const std::function<void()> &program,
    const std::function<void(const std::string &message)> &showError);
