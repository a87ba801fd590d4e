/*
 * Creates the calculator's window and its child controls, lays them out for the window's DPI and
 * answers their messages. The constructor registers the class and creates the frame, whose
 * creation messages tie the handle to the object; the controls are then made and scaled from
 * formLayout, and a DPI change runs the same scaling again. Messages reach handleMessage through
 * windowProcedure, which wraps the call in the exception guard. A click on the button reads four
 * input fields, computes and fills two result fields. closedByProgram_ decides whether destroying
 * the window also ends the message loop.
 */
#include "Unit1.h"

#include "draw_ev.h"
#include "float_to_str.h"
#include "form_layout.h"
#include "gdi_object.h"
#include "system_error.h"
#include "text_to_number.h"
#include "window_procedure_guard.h"
#include "window_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <windows.h>

#include <errhandlingapi.h>
#include <minwindef.h>
#include <windef.h>
#include <winerror.h>
#include <wingdi.h>
#include <winnt.h>

TForm1 *Form1 = nullptr;

namespace {

constexpr const wchar_t *formClassName = L"TForm1";
constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD formExtendedStyle = 0;
// Clear of IDOK and IDCANCEL, which the dialog keys send for Enter and Escape in a field.
constexpr int firstControlId = 100;

// Runs parallel to formLayout: the control made from row i is stored in the i-th member here, so
// the two orders must change together. With fewer entries than controlCount the rest would be null
// member pointers, and the code would still compile.
constexpr std::array<HWND TForm1::*, controlCount> controlMembers {&TForm1::Label6,
    &TForm1::Button1, &TForm1::Label1, &TForm1::MoneyToCallEdit, &TForm1::Label2,
    &TForm1::WinningsEdit, &TForm1::Label7, &TForm1::KnownCardsEdit, &TForm1::Label3,
    &TForm1::OutsEdit, &TForm1::Label4, &TForm1::CallEvEdit, &TForm1::Label5, &TForm1::FoldEvEdit};

int scaled(int value, UINT dpi)
{
    // MulDiv rounds to the nearest integer: a height of 21 at 144 dpi is 31.5 and becomes 32.
    return MulDiv(value, static_cast<int>(dpi), designDpi);
}

GdiObject<HFONT> createFont(const wchar_t *face, int pixels, bool bold, BYTE charset, UINT dpi)
{
    // A negative height asks for the character height without internal leading. 11 pixels at 144
    // dpi give 16.5, rounded to 17 and passed as -17.
    HFONT font = CreateFontW(-scaled(pixels, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
        FALSE, FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, face);
    if (font == nullptr) {
        throwLastError("cannot create a font");
    }
    return GdiObject<HFONT>(font);
}

// The caption's size in its font, as a label that sizes itself to its text.
SIZE textExtent(HWND control, HFONT font, const wchar_t *text)
{
    HDC dc = GetDC(control);
    if (dc == nullptr) {
        throwLastError("cannot measure a caption");
    }
    // A fresh device context does not carry the control's font, so the font is selected here or
    // the default one would be measured.
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size {};
    const BOOL measured = GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    // The context is put back and released before the result is checked, so the throw below leaks
    // nothing.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    if (measured == FALSE) {
        throwLastError("cannot measure a caption");
    }
    return size;
}

void registerFormClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW formClass {};
    formClass.cbSize = sizeof(formClass);
    formClass.lpfnWndProc = procedure;
    formClass.hInstance = instance;
    // The program's icon is the window's: the title bar and the taskbar show it.
    formClass.hIcon = LoadIconW(instance, L"MAINICON");
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW); // NOLINT: the system's cursor id
    formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    formClass.lpszClassName = formClassName;
    // A second form in the same process finds the class registered already, which is no failure.
    if (RegisterClassExW(&formClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throwLastError("cannot register the window class");
    }
}

struct ControlClass {
    const wchar_t *name;
    DWORD style;
    DWORD extendedStyle;
};

ControlClass controlClass(ControlKind kind)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
    case ControlKind::label:
        // Never wrapped; "&" would be shown, not taken as a mnemonic.
        return {.name = L"STATIC",
            .style = child | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
            .extendedStyle = 0};
    case ControlKind::button:
        return {.name = L"BUTTON", .style = child | WS_TABSTOP | BS_PUSHBUTTON, .extendedStyle = 0};
    case ControlKind::edit:
        return {.name = L"EDIT",
            .style = child | WS_TABSTOP | ES_AUTOHSCROLL,
            .extendedStyle = WS_EX_CLIENTEDGE};
    // Keeps WS_TABSTOP, so the results can be reached with Tab and copied from the keyboard.
    case ControlKind::readOnlyEdit:
        return {.name = L"EDIT",
            .style = child | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
            .extendedStyle = WS_EX_CLIENTEDGE};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace

TForm1::TForm1(HINSTANCE instance)
{
    registerFormClass(instance, windowProcedure);
    // The window procedure keeps the handle from its first message on.
    if (CreateWindowExW(formExtendedStyle, formClassName, formCaption, formStyle, 0, 0,
            formClientWidth, formClientHeight, nullptr, nullptr, instance, this)
        == nullptr) {
        throwLastError("cannot create the window");
    }
    // The destructor does not run for an object whose constructor throws, so the window has to be
    // destroyed here.
    try {
        createControls(instance);
        // The DPI is known only once the window exists. It is therefore created with unscaled
        // sizes and without WS_VISIBLE, and gets its real size here before show displays it.
        scaleTo(GetDpiForWindow(window_));
    } catch (...) {
        // Without a quit message, which would close the error box at once.
        closedByProgram_ = true;
        DestroyWindow(window_);
        throw;
    }
}

TForm1::~TForm1()
{
    // Null when the user has already closed the window. Otherwise the window goes now, while the
    // fonts its controls use still exist, since members are destroyed after this body.
    if (window_ != nullptr) {
        closedByProgram_ = true;
        DestroyWindow(window_);
    }
}

void TForm1::show(int showCommand) const
{
    ShowWindow(window_, showCommand);
    // Focus starts on the first control of the tab order.
    SetFocus(Button1);
    UpdateWindow(window_);
}

bool TForm1::handleDialogKey(MSG &message) const
{
    const bool modified = (GetKeyState(VK_CONTROL) & 0x8000) != 0
        || (GetKeyState(VK_MENU) & 0x8000) != 0 || (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Plain Enter on the focused button becomes the WM_COMMAND that a click sends. Enter in a
    // field, or with a modifier held, goes on to IsDialogMessageW.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && message.hwnd == Button1
        && !modified) {
        // handleMessage compares both the notification code and the control's handle, so both are
        // filled in.
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button1), BN_CLICKED),
            reinterpret_cast<LPARAM>(Button1));
        return true;
    }
    // IsDialogMessageW dispatches what it processes, so after a true result the message loop must
    // not dispatch the message again.
    return IsDialogMessageW(window_, &message) != FALSE;
}

void TForm1::createControls(HINSTANCE instance)
{
    for (std::size_t index = 0; index < formLayout.size(); ++index) {
        const ControlLayout &layout = formLayout.at(index);
        const ControlClass kind = controlClass(layout.kind);
        // Position and size stay zero until scaleTo sets them. For a child window the menu
        // argument carries the control's id: row 1, Button1, gets 101.
        HWND created = CreateWindowExW(kind.extendedStyle, kind.name, layout.caption, kind.style, 0,
            0, 0, 0, window_,
            reinterpret_cast<HMENU>(
                static_cast<std::intptr_t>(firstControlId) + static_cast<std::intptr_t>(index)),
            instance, nullptr);
        if (created == nullptr) {
            throwLastError("cannot create a control");
        }
        if (layout.kind == ControlKind::edit || layout.kind == ControlKind::readOnlyEdit) {
            // As long as the system allows, instead of 32,767 characters.
            SendMessageW(created, EM_SETLIMITTEXT, 0, 0);
        }
        this->*controlMembers.at(index) = created;
    }
}

void TForm1::scaleTo(UINT dpi)
{
    // The new fonts are in use before the old ones are deleted.
    GdiObject<HFONT> windowFont = createFont(L"Tahoma", 11, false, DEFAULT_CHARSET, dpi);
    GdiObject<HFONT> labelFont = createFont(L"Arial", 13, true, ANSI_CHARSET, dpi);
    GdiObject<HFONT> hintFont = createFont(L"Arial", 16, true, ANSI_CHARSET, dpi);
    for (std::size_t index = 0; index < formLayout.size(); ++index) {
        const ControlLayout &layout = formLayout.at(index);
        HWND shown = this->*controlMembers.at(index);
        HFONT font = windowFont.get();
        if (layout.font == ControlFont::label) {
            font = labelFont.get();
        } else if (layout.font == ControlFont::hint) {
            font = hintFont.get();
        }
        // FALSE holds back the redraw; the whole window is invalidated once at the end.
        SendMessageW(shown, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SIZE size {scaled(layout.width, dpi), scaled(layout.height, dpi)};
        if (layout.kind == ControlKind::label) {
            // Text widths need not grow in exact step with the DPI, so a size scaled from the
            // table could cut the caption.
            size = textExtent(shown, font, layout.caption);
        }
        SetWindowPos(shown, nullptr, scaled(layout.left, dpi), scaled(layout.top, dpi), size.cx,
            size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // By now each control has its new font. Had createFont thrown above, the controls and these
    // members would be unchanged.
    windowFont_ = std::move(windowFont);
    labelFont_ = std::move(labelFont);
    hintFont_ = std::move(hintFont);

    // Starts as the client area, 563 by 513 at 144 dpi, and is widened by the borders and title
    // bar. Its left and top turn negative, hence the differences below.
    RECT frame {0, 0, scaled(formClientWidth, dpi), scaled(formClientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, formStyle, FALSE, formExtendedStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::Button1Click() // NOLINT(readability-make-member-function-const)
{
    // Outs are read before known cards, though they stand below them.
    const double moneyToCall = TextToNumber(windowText(MoneyToCallEdit));
    const double winnings = TextToNumber(windowText(WinningsEdit));
    const double outs = TextToNumber(windowText(OutsEdit));
    const double knownCards = TextToNumber(windowText(KnownCardsEdit));

    const DrawEv ev = computeDrawEv(moneyToCall, winnings, outs, knownCards);
    // Both fields are written only after reading and computing have succeeded; an exception before
    // this leaves the earlier results on display.
    setWindowText(CallEvEdit, FloatToStr(ev.callEv));
    setWindowText(FoldEvEdit, FloatToStr(ev.foldEv));
}

LRESULT CALLBACK TForm1::windowProcedure(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // The constructor's "this" arrives in lpCreateParams. It is stored now because more messages
    // come before CreateWindowExW returns, and their handlers use window_.
    if (message == WM_NCCREATE) {
        auto *form
            = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent ahead of WM_NCCREATE, such as WM_GETMINMAXINFO, find no form yet.
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // An exception must not pass through the system code that called this function, and noexcept
    // would end the program, so the handler runs inside the guard.
    return guardWindowProcedure([&] { return form->handleMessage(message, wParam, lParam); });
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A copy, because WM_NCDESTROY clears window_ and DefWindowProcW below still needs the handle.
    HWND window = window_;
    switch (message) {
    case WM_COMMAND:
        // BN_CLICKED is zero, a high word that other commands can carry too, so the sender's
        // handle is compared as well.
        if (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == Button1) {
            Button1Click();
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        return colourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED: {
        // scaleTo sets a size of its own, so it runs first and the suggested rectangle has the
        // last word.
        scaleTo(LOWORD(wParam));
        // The system's suggestion keeps the window where it was on the other monitor.
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
            suggested->right - suggested->left, suggested->bottom - suggested->top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        // Coming back to the window puts the focus back where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // May be null or the frame itself; the checks on activation pass over both.
            focusBeforeDeactivation_ = GetFocus();
        } else if (focusBeforeDeactivation_ != nullptr
            && IsChild(window_, focusBeforeDeactivation_) != FALSE) {
            // DefWindowProcW would give the focus to the frame, so this case returns without
            // calling it.
            SetFocus(focusBeforeDeactivation_);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Closed by the user: the message loop ends.
        if (!closedByProgram_) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_NCDESTROY:
        // This is the handle's last message. Clearing the member keeps the destructor from using a
        // dead handle.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::colourStatic(HDC dc, HWND shown) const
{
    // Read-only edits ask as static text does; they keep a field's white.
    const bool resultField = shown == CallEvEdit || shown == FoldEvEdit;
    const int background = resultField ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, shown == Label6 ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    // The colour behind the letters has to match the returned brush, or the text would stand in a
    // differently coloured box. The system owns the brush, so nobody deletes it.
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}
