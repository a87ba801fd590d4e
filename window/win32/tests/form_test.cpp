// The window built in this process: what only its own process can read (its fonts and
// colours) and how it answers a change of DPI.
#include "Unit1.h"
#include "designed_window.h"
#include "message_loop.h"
#include "window_procedure_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The client rectangle starts at (0, 0), so its right and bottom are the size.
SIZE clientSize(HWND window)
{
    RECT client {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

class FormTest : public testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(GetModuleHandleW(nullptr)); }

    // As the system tells a window that moved to a monitor of another DPI: the suggested
    // frame holds the client area scaled.
    RECT moveToDpi(int dpi) const
    {
        // Starts as the bare client area. The next call grows it outwards by the frame's thickness
        // at that DPI, which moves its left and top below 0.
        RECT suggested {0, 0, scaled(designedClientWidth, dpi), scaled(designedClientHeight, dpi)};
        AdjustWindowRectExForDpi(&suggested, WS_OVERLAPPEDWINDOW, FALSE, 0, static_cast<UINT>(dpi));
        // Shifts the frame to (40, 30), so that a window which takes the size but not the place is
        // noticed.
        OffsetRect(&suggested, 40 - suggested.left, 30 - suggested.top);
        // Both halves of the WPARAM carry the DPI, horizontal and vertical. The message is sent,
        // so the window has answered it when the call returns.
        SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
            reinterpret_cast<LPARAM>(&suggested));
        return suggested;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(FormTest, ControlsStandAsDesignedInTheirFontsAtEveryDpi)
{
    // The same form goes through the steps one after another, which shows up rounding that adds
    // up. A field 21 high becomes 32 at 144 dpi (31.5 rounded). Scaled from the design it is 42 at
    // 192 dpi, but scaled on from 32 it would be 43.
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        if (dpi != 96) {
            static_cast<void>(moveToDpi(dpi));
        }
        const std::vector<HWND> children = childrenInOrder(form->handle());
        ASSERT_EQ(children.size(), designedControls.size());
        for (std::size_t index = 0; index < children.size(); ++index) {
            const DesignedControl &designed = designedControls.at(index);
            HWND control = children[index];
            SCOPED_TRACE(testing::Message()
                << "control " << index << ": " << std::wstring(designed.text).size() << " chars");
            EXPECT_EQ(_wcsicmp(classOf(control).c_str(), designed.className), 0);
            EXPECT_EQ(textOf(control), designed.text);
            EXPECT_EQ(boundsInParent(control), expectedBounds(designed, dpi));

            LOGFONTW font {};
            // GetObjectW returns 0 for a handle that is not a GDI object, so the font is compared
            // only after it was read.
            ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                          sizeof(font), &font),
                0);
            EXPECT_STREQ(font.lfFaceName, designed.face);
            // A negative height asks for the characters' height without the internal leading. 11
            // pixels at 144 dpi are 16.5, so -17 is expected.
            EXPECT_EQ(font.lfHeight, -scaled(designed.pixels, dpi));
            EXPECT_EQ(font.lfWeight, designed.bold ? FW_BOLD : FW_NORMAL);

            const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
            EXPECT_EQ((style & ES_READONLY) != 0 && !isLabel(designed), designed.readOnly);
            // Tab must stop at the button and at the fields, the read-only results included, but
            // not at the captions.
            EXPECT_EQ((style & WS_TABSTOP) != 0, !isLabel(designed));
        }
    }
}

TEST_F(FormTest, ClientAreaIsAsDesignedAndTheIconIsTheProgramsOwn)
{
    EXPECT_EQ(clientSize(form->handle()).cx, designedClientWidth);
    EXPECT_EQ(clientSize(form->handle()).cy, designedClientHeight);

    // The title bar's and the taskbar's icon: MAINICON, linked into this test as well.
    const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(form->handle(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    ICONINFO info {};
    // GetIconInfo creates two bitmaps that the caller has to delete, as done below. The icon
    // itself stays with the window class.
    ASSERT_NE(GetIconInfo(icon, &info), FALSE);
    BITMAP colours {};
    GetObjectW(info.hbmColor, sizeof(colours), &colours);
    EXPECT_EQ(colours.bmWidth, 32);
    EXPECT_EQ(colours.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

// The client area's size alone would not show this: the whole frame, with its place, has to match
// the rectangle sent with the message.
TEST_F(FormTest, MovedToAnotherDpiTakesTheSuggestedFrame)
{
    const RECT suggested = moveToDpi(144);

    RECT frame {};
    GetWindowRect(form->handle(), &frame);
    EXPECT_EQ(frame, suggested);
}

TEST_F(FormTest, ResizingLeavesEveryControlInPlace)
{
    const std::vector<HWND> children = childrenInOrder(form->handle());
    std::vector<RECT> before;
    for (HWND child : children) {
        before.push_back(boundsInParent(child));
    }

    // One size larger and one smaller than the design, so that controls anchored to an edge or
    // squeezed to fit would be caught.
    for (const SIZE size : {SIZE {700, 600}, SIZE {150, 100}}) {
        SetWindowPos(form->handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        for (std::size_t index = 0; index < children.size(); ++index) {
            EXPECT_EQ(boundsInParent(children[index]), before[index]) << "control " << index;
        }
    }
}

// A read-only edit asks its parent for colours with WM_CTLCOLORSTATIC, as a label does, so the
// form has to tell the two apart. The test sends that message itself and reads the answer from the
// device context and the returned brush.
TEST_F(FormTest, HintIsRedOnTheWindowsFaceAndResultsKeepAFieldsWhite)
{
    struct Colours {
        HWND control;
        COLORREF text;
        int background;
    };
    const std::array<Colours, 4> expected {{
        {form->Label6, RGB(255, 0, 0), COLOR_BTNFACE},
        {form->Label1, GetSysColor(COLOR_WINDOWTEXT), COLOR_BTNFACE},
        {form->CallEvEdit, GetSysColor(COLOR_WINDOWTEXT), COLOR_WINDOW},
        {form->FoldEvEdit, GetSysColor(COLOR_WINDOWTEXT), COLOR_WINDOW},
    }};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Colours &colours : expected) {
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(form->handle(), WM_CTLCOLORSTATIC,
            reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(colours.control)));
        EXPECT_EQ(GetTextColor(dc), colours.text);
        EXPECT_EQ(GetBkColor(dc), GetSysColor(colours.background));
        // System colour brushes are shared by the system, so their handles can be compared, and
        // they are not deleted here.
        EXPECT_EQ(brush, GetSysColorBrush(colours.background));
    }
    DeleteDC(dc);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(form->handle(), GCLP_HBRBACKGROUND)),
        GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(FormTest, FieldsTakeTextsLongerThanAnEditsDefaultLimit)
{
    for (HWND field : {form->MoneyToCallEdit, form->WinningsEdit, form->KnownCardsEdit,
             form->OutsEdit, form->CallEvEdit, form->FoldEvEdit}) {
        EXPECT_GT(SendMessageW(field, EM_GETLIMITTEXT, 0, 0), 1'000'000);
    }
    // 40,000 characters that still mean 10. If only the front part were read, the amount would be
    // 0 and the result a different one.
    const std::wstring padded = std::wstring(39'998, L'0') + L"10";
    SendMessageW(form->MoneyToCallEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(padded.c_str()));
    SendMessageW(form->WinningsEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"100"));
    SendMessageW(form->KnownCardsEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"6"));
    SendMessageW(form->OutsEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"9"));

    // Called directly, without a click or a message loop; the form's fields already hold their
    // texts.
    form->Button1Click();

    EXPECT_EQ(textOf(form->FoldEvEdit), L"-8.04347826086957");
}

// After a failure the form is destroyed before the error box shows: a quit message left behind
// would end the box's own message loop at once.
TEST(FormLifetime, DestroyedByTheProgramLeavesNoQuitMessage)
{
    auto form = std::make_unique<TForm1>(GetModuleHandleW(nullptr));
    form.reset();

    MSG message {};
    // FALSE means that no quit message is waiting. PM_REMOVE takes out one that is, so it cannot
    // end a loop in a later test.
    EXPECT_EQ(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE), FALSE);
}

// A window procedure that fails on WM_USER, guarded as the form's is.
LRESULT CALLBACK failingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    return guardWindowProcedure([&]() -> LRESULT {
        if (message == WM_USER) {
            throw std::runtime_error("cannot calculate");
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

TEST(WindowProcedureGuard, FailureEndsTheMessageLoopAndIsRethrownAfterIt)
{
    WNDCLASSW failing {};
    failing.lpfnWndProc = failingProcedure;
    failing.hInstance = GetModuleHandleW(nullptr);
    failing.lpszClassName = L"FailingWindow";
    ASSERT_NE(RegisterClassW(&failing), 0);
    // A message-only window: it is not shown, yet it gets posted messages through the loop like
    // others.
    HWND window = CreateWindowW(L"FailingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // Two failures are queued, but one is to be rethrown. The check at the end shows that nothing
    // of the other remains.
    PostMessageW(window, WM_USER, 0, 0);
    PostMessageW(window, WM_USER, 0, 0);

    std::string shown;
    try {
        // The handler declines the messages, so they are dispatched. The test posts no quit
        // message itself, so the loop's end has to come from the guarded failure.
        runMessageLoop([](MSG &) { return false; });
        ADD_FAILURE() << "the loop ended without the failure";
    } catch (const std::runtime_error &failure) {
        // Copied, because the exception's own text is gone once the handler is left.
        shown = failure.what();
    }

    EXPECT_EQ(shown, "cannot calculate");
    // Kept once: nothing is left to rethrow.
    EXPECT_NO_THROW(rethrowWindowProcedureFailure());
    DestroyWindow(window);
}

} // namespace
