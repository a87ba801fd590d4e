#pragma once

#include "form_layout.h"
#include "gdi_object.h"

#include <windows.h>

#include <array>

// The calculator's one window, on the Win32 controls. Its controls are created from the
// layout description and destroyed with it; they are reached by their form names.
class TForm1 {
public:
    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;
    TForm1(TForm1 &&) = delete;
    TForm1 &operator=(TForm1 &&) = delete;

    [[nodiscard]] HWND handle() const { return window_; }
    void show(int showCommand) const;
    // The dialog keys: Tab and Shift+Tab walk the controls, Enter presses the focused button.
    // True when the message was one of them and has been handled.
    bool handleDialogKey(MSG &message) const;
    // Lays the window out and picks its fonts for DPI dots per inch.
    void scaleTo(UINT dpi);

    // Writes the result fields: not const, though only the window changes.
    void Button1Click(); // NOLINT(readability-make-member-function-const)

    HWND Label6 {};
    HWND Button1 {};
    HWND Label1 {};
    HWND MoneyToCallEdit {};
    HWND Label2 {};
    HWND WinningsEdit {};
    HWND Label7 {};
    HWND KnownCardsEdit {};
    HWND Label3 {};
    HWND OutsEdit {};
    HWND Label4 {};
    HWND CallEvEdit {};
    HWND Label5 {};
    HWND FoldEvEdit {};

private:
    static LRESULT CALLBACK windowProcedure(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls(HINSTANCE instance);
    [[nodiscard]] LRESULT colourStatic(HDC dc, HWND shown) const;

    HWND window_ {};
    HWND focusBeforeDeactivation_ {};
    bool closedByProgram_ = false;
    GdiObject<HFONT> windowFont_;
    GdiObject<HFONT> labelFont_;
    GdiObject<HFONT> hintFont_;
};

extern TForm1 *Form1;
