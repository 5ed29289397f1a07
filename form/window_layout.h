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
// need it.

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
// Room the warning keeps to the window's edges when it must be moved.
inline constexpr int kWindowMargin = 8;

WindowLayout LayOutWindow(const TextMeasure& measure);

}  // namespace quelmar
