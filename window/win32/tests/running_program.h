#pragma once

// drawcalc.exe started from the test's process and met as a user and a screen reader meet
// it: the window found by its title. DRAWCALC_EXE names the program (default: drawcalc.exe
// in the working folder).

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "designed_window.h"

inline std::wstring programPath()
{
    std::array<wchar_t, MAX_PATH> path {};
    const DWORD length
        = GetEnvironmentVariableW(L"DRAWCALC_EXE", path.data(), static_cast<DWORD>(path.size()));
    return length > 0 && length < path.size() ? std::wstring(path.data()) : L"drawcalc.exe";
}

// Waits up to 10 s for CONDITION; true when it came.
template<typename Condition> bool eventually(Condition condition)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// One run of the program, closed at the end of the test unless the test closed it.
class RunningProgram {
public:
    RunningProgram()
    {
        std::wstring commandLine = L"\"" + programPath() + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof(startup);
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                nullptr, &startup, &process_)
            == FALSE) {
            ADD_FAILURE() << "cannot start the program: error " << GetLastError();
            return;
        }
        WaitForInputIdle(process_.hProcess, 10'000);
        const bool shown = eventually([this] {
            EnumWindows(&RunningProgram::takeWindow, reinterpret_cast<LPARAM>(this));
            return window_ != nullptr;
        });
        if (!shown) {
            DWORD exitCode = 0;
            GetExitCodeProcess(process_.hProcess, &exitCode);
            ADD_FAILURE() << "no visible window titled \"Vell EV calculator\"; the program "
                          << (exitCode == STILL_ACTIVE ? std::string("still runs")
                                                       : "ended with " + std::to_string(exitCode));
        }
    }
    ~RunningProgram()
    {
        if (process_.hProcess == nullptr) {
            return;
        }
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10'000) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    [[nodiscard]] HWND window() const { return window_; }
    [[nodiscard]] HANDLE process() const { return process_.hProcess; }

    [[nodiscard]] std::vector<HWND> controls() const { return childrenInOrder(window_); }
    [[nodiscard]] HWND control(DesignedIndex index) const
    {
        const std::vector<HWND> children = controls();
        return static_cast<std::size_t>(index) < children.size() ? children[index] : nullptr;
    }

    [[nodiscard]] HWND focus() const
    {
        GUITHREADINFO thread {};
        thread.cbSize = sizeof(thread);
        GetGUIThreadInfo(process_.dwThreadId, &thread);
        return thread.hwndFocus;
    }
    [[nodiscard]] bool waitForFocusOn(HWND control) const
    {
        return eventually([&] { return focus() == control; });
    }
    // Brings the window to the front, where typed keys go, with the focus where it was.
    [[nodiscard]] bool bringToFront() const
    {
        SetForegroundWindow(window_);
        return eventually([&] { return GetForegroundWindow() == window_; });
    }

private:
    static BOOL CALLBACK takeWindow(HWND window, LPARAM self) noexcept
    {
        auto *program = reinterpret_cast<RunningProgram *>(self);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        std::array<wchar_t, 64> title {};
        GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
        if (owner == program->process_.dwProcessId && IsWindowVisible(window) != FALSE
            && std::wstring_view(title.data()) == L"Vell EV calculator") {
            program->window_ = window;
            return FALSE;
        }
        return TRUE;
    }

    PROCESS_INFORMATION process_ {};
    HWND window_ {};
};
