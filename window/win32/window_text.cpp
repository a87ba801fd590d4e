#include "window_text.h"

#include "system_error.h"

#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>

#include <windows.h>

#include <errhandlingapi.h>
#include <minwindef.h>
#include <stringapiset.h>
#include <windef.h>
#include <winerror.h>
#include <winnls.h>

namespace {

// The conversion functions take an int length.
int lengthForConversion(std::size_t length)
{
    if (length > INT_MAX) {
        throw std::length_error("text too long");
    }
    return static_cast<int>(length);
}

} // namespace

std::string windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // Zero copied characters can mean an empty text or a failure; clearing the old error first
    // lets the check below tell them apart.
    SetLastError(ERROR_SUCCESS);
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    if (copied == 0 && GetLastError() != ERROR_SUCCESS) {
        throwLastError("cannot read a field");
    }
    // Drops the terminator's slot and any excess, since the reported length may exceed the real
    // one.
    text.resize(static_cast<std::size_t>(copied));
    return narrowed(text);
}

void setWindowText(HWND window, const std::string &text)
{
    if (SetWindowTextW(window, widened(text).c_str()) == FALSE) {
        throwLastError("cannot write a field");
    }
}

std::wstring widened(const std::string &text)
{
    // The conversion call rejects a zero size, so a zero result further down always means failure.
    if (text.empty()) {
        return {};
    }
    const int size = lengthForConversion(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length == 0) {
        throwLastError("cannot convert a text");
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrowed(const std::wstring &text)
{
    if (text.empty()) {
        return {};
    }
    const int size = lengthForConversion(text.size());
    // The first call only measures: a lone "é" is one wide unit but gives 2 bytes, with no
    // terminator counted.
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length == 0) {
        throwLastError("cannot convert a text");
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}
