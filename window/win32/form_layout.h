#pragma once

#include <array>
#include <cstdint>

// The window's layout description: every control with its place and size at 96 dpi, its
// caption and its font, in the order the window creates them. The order of the focusable
// controls is the tab order, and each caption comes just before the field it names, which is
// how a screen reader on Windows finds an edit's name.

enum class ControlKind : std::uint8_t { label, button, edit, readOnlyEdit };

enum class ControlFont : std::uint8_t {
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
enum ControlIndex : std::uint8_t {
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
    {.name = L"Label6",
        .kind = ControlKind::label,
        .left = 8,
        .top = 8,
        .width = 343,
        .height = 19,
        .caption = L"Input a . instead of a comma example:  124.56",
        .font = ControlFont::hint},
    {.name = L"Button1",
        .kind = ControlKind::button,
        .left = 195,
        .top = 296,
        .width = 75,
        .height = 25,
        .caption = L"Calculated",
        .font = ControlFont::window},
    {.name = L"Label1",
        .kind = ControlKind::label,
        .left = 8,
        .top = 65,
        .width = 89,
        .height = 16,
        .caption = L"Money to call:",
        .font = ControlFont::label},
    {.name = L"MoneyToCallEdit",
        .kind = ControlKind::edit,
        .left = 195,
        .top = 64,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
    {.name = L"Label2",
        .kind = ControlKind::label,
        .left = 8,
        .top = 96,
        .width = 181,
        .height = 16,
        .caption = L"Money to win after your call:",
        .font = ControlFont::label},
    {.name = L"WinningsEdit",
        .kind = ControlKind::edit,
        .left = 195,
        .top = 91,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
    {.name = L"Label7",
        .kind = ControlKind::label,
        .left = 8,
        .top = 128,
        .width = 153,
        .height = 16,
        .caption = L"Amount of known cards:",
        .font = ControlFont::label},
    {.name = L"KnownCardsEdit",
        .kind = ControlKind::edit,
        .left = 195,
        .top = 127,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
    {.name = L"Label3",
        .kind = ControlKind::label,
        .left = 8,
        .top = 163,
        .width = 62,
        .height = 16,
        .caption = L"Your outs:",
        .font = ControlFont::label},
    {.name = L"OutsEdit",
        .kind = ControlKind::edit,
        .left = 195,
        .top = 162,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
    {.name = L"Label4",
        .kind = ControlKind::label,
        .left = 8,
        .top = 208,
        .width = 49,
        .height = 16,
        .caption = L"Call EV:",
        .font = ControlFont::label},
    {.name = L"CallEvEdit",
        .kind = ControlKind::readOnlyEdit,
        .left = 195,
        .top = 207,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
    {.name = L"Label5",
        .kind = ControlKind::label,
        .left = 8,
        .top = 239,
        .width = 52,
        .height = 16,
        .caption = L"Fold EV:",
        .font = ControlFont::label},
    {.name = L"FoldEvEdit",
        .kind = ControlKind::readOnlyEdit,
        .left = 195,
        .top = 239,
        .width = 137,
        .height = 21,
        .caption = L"",
        .font = ControlFont::window},
}};
