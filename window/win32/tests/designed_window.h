#pragma once

#include <windows.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

// The window as it was designed at 96 dpi, as a user and a screen reader meet it: the
// controls in the order they follow each other (each caption just before its field, the
// focusable ones in tab order), with their place, size and font.
struct DesignedControl {
    const wchar_t *className;
    const wchar_t *text;
    RECT bounds; // left, top, right, bottom; a label's size is that of its text
    const wchar_t *face;
    int pixels;
    bool bold;
    bool readOnly;
};

inline constexpr int designedClientWidth = 375;
inline constexpr int designedClientHeight = 342;

constexpr RECT at(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

inline constexpr std::array designedControls {
    DesignedControl {L"Static", L"Input a . instead of a comma example:  124.56", at(8, 8, 343, 19),
        L"Arial", 16, true, false},
    DesignedControl {L"Button", L"Calculated", at(195, 296, 75, 25), L"Tahoma", 11, false, false},
    DesignedControl {L"Static", L"Money to call:", at(8, 65, 89, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 64, 137, 21), L"Tahoma", 11, false, false},
    DesignedControl {
        L"Static", L"Money to win after your call:", at(8, 96, 181, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 91, 137, 21), L"Tahoma", 11, false, false},
    DesignedControl {
        L"Static", L"Amount of known cards:", at(8, 128, 153, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 127, 137, 21), L"Tahoma", 11, false, false},
    DesignedControl {L"Static", L"Your outs:", at(8, 163, 62, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 162, 137, 21), L"Tahoma", 11, false, false},
    DesignedControl {L"Static", L"Call EV:", at(8, 208, 49, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 207, 137, 21), L"Tahoma", 11, false, true},
    DesignedControl {L"Static", L"Fold EV:", at(8, 239, 52, 16), L"Arial", 13, true, false},
    DesignedControl {L"Edit", L"", at(195, 239, 137, 21), L"Tahoma", 11, false, true},
};

// Where the window's controls stand in designedControls.
enum DesignedIndex : int {
    hintLabel = 0,
    calculateButton = 1,
    moneyToCallField = 3,
    winningsField = 5,
    knownCardsField = 7,
    outsField = 9,
    callEvField = 11,
    foldEvField = 13,
};

inline bool isLabel(const DesignedControl &control)
{
    return lstrcmpiW(control.className, L"Static") == 0;
}

inline int scaled(int value, int dpi)
{
    return MulDiv(value, dpi, 96);
}

// The size of TEXT in the designed font at DPI, measured by the system here: the size a label
// of that font takes when it sizes itself to its text.
inline SIZE measuredText(const DesignedControl &control, int dpi)
{
    HFONT font = CreateFontW(-scaled(control.pixels, dpi), 0, 0, 0,
        control.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, control.face);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, control.text, lstrlenW(control.text), &size);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return size;
}

// The control's expected bounds in its window's client area at DPI.
inline RECT expectedBounds(const DesignedControl &control, int dpi)
{
    const int left = scaled(control.bounds.left, dpi);
    const int top = scaled(control.bounds.top, dpi);
    if (isLabel(control)) {
        const SIZE text = measuredText(control, dpi);
        return {left, top, left + text.cx, top + text.cy};
    }
    return {left, top, scaled(control.bounds.right - control.bounds.left, dpi) + left,
        scaled(control.bounds.bottom - control.bounds.top, dpi) + top};
}

// The window's children in the order they follow each other (the tab order's).
inline std::vector<HWND> childrenInOrder(HWND window)
{
    std::vector<HWND> children;
    HWND child = GetWindow(window, GW_CHILD);
    while (child != nullptr) {
        children.push_back(child);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    return children;
}

inline std::wstring classOf(HWND window)
{
    std::array<wchar_t, 64> name {};
    GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return name.data();
}

// A control's text, read with the message that reaches another process's controls too.
inline std::wstring textOf(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A child's bounds in its parent's client area; works on another process's windows too.
inline RECT boundsInParent(HWND child)
{
    RECT bounds {};
    GetWindowRect(child, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT *>(&bounds), 2);
    return bounds;
}

inline bool operator==(const RECT &left, const RECT &right)
{
    return EqualRect(&left, &right) != FALSE;
}

inline void PrintTo(const RECT &rect, std::ostream *out)
{
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.right - rect.left << " x "
         << rect.bottom - rect.top;
}
