#include "Unit1.h"
#include "exception_guard.h"
#include "message_loop.h"
#include "window_text.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace {

void showError(const std::string &message) noexcept
{
    std::wstring text;
    try {
        text = widened(message);
    } catch (...) {
        // The box still shows, with an empty message.
    }
    MessageBoxW(nullptr, text.c_str(), L"drawcalc", MB_OK | MB_ICONERROR);
}

} // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the system names them
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    return runGuarded(
        [&] {
            // The themed controls of common controls 6, which the manifest asks for.
            INITCOMMONCONTROLSEX controls {sizeof(controls), ICC_STANDARD_CLASSES};
            InitCommonControlsEx(&controls);

            TForm1 form(instance);
            Form1 = &form;
            form.show(showCommand);
            runMessageLoop([&form](MSG &message) { return form.handleDialogKey(message); });
            Form1 = nullptr;
        },
        showError);
}
