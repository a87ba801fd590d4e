#pragma once

#include <windows.h>

#include <string>

// A control's text as UTF-8, and back. Any character beyond ASCII ends a number anyway.
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string &text);

std::wstring widened(const std::string &text);
std::string narrowed(const std::wstring &text);
