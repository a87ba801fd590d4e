#include "terminal_pause.h"

#include <istream>
#include <ostream>
#include <streambuf>

#include "descriptor_streams.h"
#include "windows_io.h"

#include <windows.h>

#include <errhandlingapi.h>
#include <minwindef.h>
#include <wincon.h>
#include <winnt.h>

// The wait reads raw key events, which the console neither echoes nor holds back for an
// Enter in any input mode: the console's modes are never changed, so Ctrl+C, Ctrl+Break
// or closing the window, which end the program through the default control handler,
// leave nothing to restore.

namespace {

// Keys that only change what another key means.
bool isModifier(WORD virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

bool isKeyPress(const INPUT_RECORD &record)
{
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != FALSE
        && !isModifier(record.Event.KeyEvent.wVirtualKeyCode);
}

} // namespace

bool isTerminal(int fd)
{
    DWORD mode = 0;
    return GetConsoleMode(handleOf(fd), &mode) != FALSE;
}

void dropTypedAhead(std::istream &in, int fd)
{
    std::streambuf &buffer = *in.rdbuf();
    while (buffer.in_avail() > 0) {
        buffer.sbumpc();
    }
    FlushConsoleInputBuffer(handleOf(fd));
}

KeyWait waitForKeyPress(int fd)
{
    HANDLE console = handleOf(fd);
    KeyWait result;
    INPUT_RECORD record {};
    do {
        DWORD count = 0;
        if (ReadConsoleInputW(console, &record, 1, &count) == FALSE) {
            result.readError = errnoFromWindowsError(GetLastError());
            return result;
        }
        if (count == 0) {
            record = {};
        }
    } while (!isKeyPress(record));
    result.pressed = true;
    // The rest of the key (its repeats while held, its release) is not input.
    FlushConsoleInputBuffer(console);
    return result;
}

// As the command interpreter's CLS: the whole screen buffer of standard output blank in its
// current colours, the view at its top and the cursor at the top left.
void clearScreen(std::ostream &out)
{
    out.flush();
    HANDLE console = handleOf(standardOutputFd);
    CONSOLE_SCREEN_BUFFER_INFO screen {};
    if (GetConsoleScreenBufferInfo(console, &screen) == FALSE) {
        return;
    }
    const COORD home {0, 0};
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', cells, home, &done);
    FillConsoleOutputAttribute(console, screen.wAttributes, cells, home, &done);
    const SMALL_RECT top {screen.srWindow.Left, 0, screen.srWindow.Right,
        static_cast<SHORT>(screen.srWindow.Bottom - screen.srWindow.Top)};
    SetConsoleWindowInfo(console, TRUE, &top);
    SetConsoleCursorPosition(console, home);
}
