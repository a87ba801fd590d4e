#pragma once

#include <array>

// The window's layout description: every control with its place and size at 96 dpi, its
// caption and its font, in the order the window creates them. The order of the focusable
// controls is the tab order, and each caption comes just before the field it names, which is
// how a screen reader on Windows finds an edit's name.

enum class ControlKind { label, button, edit, readOnlyEdit };

enum class ControlFont {
    window, // "Tahoma", 11 px
    label, // "Arial" bold, 13 px
    hint, // "Arial" bold, 16 px, red
};

struct ControlLayout {
    const wchar_t *name;
    ControlKind kind;
    int left;
    int top;
    // A label's designed size; labels size themselves to their text in the font found.
    int width;
    int height;
    const wchar_t *caption;
    ControlFont font;
};

inline constexpr int designDpi = 96;
inline constexpr int formClientWidth = 375;
inline constexpr int formClientHeight = 342;
inline constexpr const wchar_t *formCaption = L"Vell EV calculator";

// ControlIndex names each control's row; the window keeps its controls in the same order.
enum ControlIndex : int {
    Label6Index,
    Button1Index,
    Label1Index,
    MoneyToCallEditIndex,
    Label2Index,
    WinningsEditIndex,
    Label7Index,
    KnownCardsEditIndex,
    Label3Index,
    OutsEditIndex,
    Label4Index,
    CallEvEditIndex,
    Label5Index,
    FoldEvEditIndex,
    controlCount
};

inline constexpr std::array<ControlLayout, controlCount> formLayout {{
    {L"Label6", ControlKind::label, 8, 8, 343, 19, L"Input a . instead of a comma example:  124.56",
        ControlFont::hint},
    {L"Button1", ControlKind::button, 195, 296, 75, 25, L"Calculated", ControlFont::window},
    {L"Label1", ControlKind::label, 8, 65, 89, 16, L"Money to call:", ControlFont::label},
    {L"MoneyToCallEdit", ControlKind::edit, 195, 64, 137, 21, L"", ControlFont::window},
    {L"Label2", ControlKind::label, 8, 96, 181, 16, L"Money to win after your call:",
        ControlFont::label},
    {L"WinningsEdit", ControlKind::edit, 195, 91, 137, 21, L"", ControlFont::window},
    {L"Label7", ControlKind::label, 8, 128, 153, 16, L"Amount of known cards:", ControlFont::label},
    {L"KnownCardsEdit", ControlKind::edit, 195, 127, 137, 21, L"", ControlFont::window},
    {L"Label3", ControlKind::label, 8, 163, 62, 16, L"Your outs:", ControlFont::label},
    {L"OutsEdit", ControlKind::edit, 195, 162, 137, 21, L"", ControlFont::window},
    {L"Label4", ControlKind::label, 8, 208, 49, 16, L"Call EV:", ControlFont::label},
    {L"CallEvEdit", ControlKind::readOnlyEdit, 195, 207, 137, 21, L"", ControlFont::window},
    {L"Label5", ControlKind::label, 8, 239, 52, 16, L"Fold EV:", ControlFont::label},
    {L"FoldEvEdit", ControlKind::readOnlyEdit, 195, 239, 137, 21, L"", ControlFont::window},
}};
