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
    // Pixels of the screen back at the design resolution, unrounded.
    double toDesign(int pixels) const { return double(pixels) * kDesignTextHeight / textHeight_; }

    // A font of the description at this scale. For a translated text, `translated`: in a face
    // that has the current language's characters; digits and units keep the designed face.
    // The caller owns it.
    HFONT createFont(const FontDescription& font, bool translated) const;

private:
    explicit Scaling(int textHeight) : textHeight_(textHeight) {}

    int textHeight_;
};

}  // namespace quelmar
