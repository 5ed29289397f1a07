#pragma once

// The window in the current language: each control's place, size and
// caption, decided here for every window, which only applies them. German in
// the faces it was designed in gives the description itself, to the pixel. In
// any language a label shows its words and leader dots that fill the labels'
// column; where a label's words need more room than its column has, the
// column widens, every control right of it moves right by as much, and the
// window widens with them. The warning is as wide as its text and centred
// where it stood (in German it keeps its left edge while the window holds
// it), and the button grows to its caption, the window with them when they
// need it. A radio button grows to its circle and caption, moving the buttons
// right of it and widening its panel; a result field grows to the widest
// result it can show, moving its unit label, which keeps room for the widest
// unit.

#include <array>
#include <string>
#include <string_view>

#include "form/window_description.h"

namespace quelmar {

// How wide a text is drawn in a font, in pixels at the design resolution
// (a window that scales its layout divides by its scale). Each window
// measures with its own font engine.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Width(std::u16string_view text, const FontDescription& font) const = 0;
    // Whether the window draws in the faces the description names (Tahoma, Times
    // New Roman), not in stand-ins: German then keeps its designed places.
    virtual bool DrawsDesignedFaces() const { return false; }
};

struct ControlPlacement {
    Rect bounds;
    std::u16string caption;  // labels, the button; fields and radio buttons: as InitialCaption
};

struct WindowLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int labelColumnGrowth = 0;  // how far the controls right of the labels moved
    std::array<ControlPlacement, kControlCount> controls{};

    const ControlPlacement& operator[](Control control) const { return controls[int(control)]; }
};

// Room a label of another language keeps before its field.
inline constexpr int kLabelFieldGap = 3;
// Room a push button keeps between its caption and its edges, on each side.
inline constexpr int kButtonCaptionMargin = 6;
// Room the warning keeps to the window's edges when it must be moved, and
// what a widened panel or unit label keeps to the window's right edge.
inline constexpr int kWindowMargin = 8;
// A radio button's circle and the gap before its caption: every window draws
// the classic 13-pixel circle, 3 pixels before the caption, at the design
// resolution.
inline constexpr int kRadioCircleSize = 13;
inline constexpr int kRadioCaptionGap = 3;
// Room an edit field keeps between its text and its edges, on each side.
inline constexpr int kFieldTextMargin = 2;

// The widest text a result field shows for a result of the unit ladders
// (1 up to below 10^15): the widest digit in every place of the shown digits,
// with the decimal mark in force.
//   WidestResult(u'8') -> u"888,888888888888"
std::u16string WidestResult(char16_t digit);

WindowLayout LayOutWindow(const TextMeasure& measure);

}  // namespace quelmar
