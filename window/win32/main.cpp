#include "Unit1.h"
#include "exception_guard.h"
#include "message_loop.h"
#include "window_text.h"

#include <windows.h>

#include <commctrl.h>
#include <minwindef.h>
#include <winnt.h>

#include <string>

namespace {

void showError(const std::string &message) noexcept
{
    std::wstring text;
    try {
        text = widened(message);
    } catch (...) {
        // Not even the wide copy could be made: the box shows the message's bytes as they are.
        MessageBoxA(nullptr, message.c_str(), "drawcalc", MB_OK | MB_ICONERROR);
        return;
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
            const INITCOMMONCONTROLSEX controls {sizeof(controls), ICC_STANDARD_CLASSES};
            InitCommonControlsEx(&controls);

            TForm1 form(instance);
            Form1 = &form;
            form.show(showCommand);
            runMessageLoop([&form](MSG &message) { return form.handleDialogKey(message); });
            Form1 = nullptr;
        },
        showError);
}
