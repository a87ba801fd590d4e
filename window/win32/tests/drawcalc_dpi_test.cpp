// drawcalc.exe on a desktop at 150 %, 144 dpi from the desktop's start: the DPI that Windows'
// display settings give every program. The window is laid out again for it, not stretched.
#include "designed_window.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <vector>

namespace {

constexpr int desktopDpi = 144;

TEST(DrawcalcWindow, ScalesWithTheDisplaysDpi)
{
    // The window's pixels as the screen shows them: a reader unaware of DPI is given them
    // scaled to 96 dpi.
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(desktopDpi)) << "the desktop is not at 144 dpi";
    RunningProgram program;
    ASSERT_NE(program.window(), nullptr);
    EXPECT_EQ(GetDpiForWindow(program.window()), static_cast<UINT>(desktopDpi));

    RECT client {};
    GetClientRect(program.window(), &client);
    EXPECT_EQ(client.right, scaled(designedClientWidth, desktopDpi));
    EXPECT_EQ(client.bottom, scaled(designedClientHeight, desktopDpi));
    const std::vector<HWND> controls = program.controls();
    ASSERT_EQ(controls.size(), designedControls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        EXPECT_EQ(
            boundsInParent(controls[index]), expectedBounds(designedControls.at(index), desktopDpi))
            << "control " << index;
    }
}

} // namespace
