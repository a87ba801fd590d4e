/*
 * Turns whatever the program throws into one showError call and exit code 1.
 */
#include "exception_guard.h"

#include <exception>
#include <functional>
#include <string>

int runGuarded(const std::function<void()> &program,
    const std::function<void(const std::string &message)> &showError)
{
    try {
        program();
        return 0;
    } catch (const std::exception &failure) {
        // An exception from showError itself is not caught here.
        showError(failure.what());
    } catch (...) {
        showError(std::string());
    }
    return 1;
}
