#pragma once

#include <windows.h>

#include "form/window_description.h"

namespace quelmar {

// The window is laid out for a window font 13 pixels high. Where that font
// measures otherwise (another pixel density, another face), positions, sizes
// and fonts are scaled by the measured height over 13. The program declares
// no DPI awareness: on a scaled Windows desktop the system stretches it, and
// the font measures 13 again.
class Scaling {
public:
    // Measures the window font at the screen's pixel density.
    static Scaling Measure();

    int operator()(int designPixels) const { return MulDiv(designPixels, textHeight_, kDesignTextHeight); }
    RECT rect(const Rect& design) const;

    // A font of the description at this scale. The caller owns it.
    HFONT createFont(const FontDescription& font) const;

private:
    explicit Scaling(int textHeight) : textHeight_(textHeight) {}

    int textHeight_;
};

}  // namespace quelmar
