#pragma once

#include <functional>

#include <windows.h>

#include "form/window_layout.h"
#include "win32/scaling.h"

namespace quelmar {

// How wide GDI draws a text in the window's own fonts, as the controls draw
// it: with the fallback faces that Windows links to the font for the scripts
// it lacks (Chinese and Japanese under Tahoma). The layout is made at the
// design resolution and then scaled, so a width measured at another pixel
// density is given divided by the scale.
class GdiTextMeasure : public TextMeasure {
public:
    // The font object that the window's controls use for their translated texts in a font of
    // the description: every text the layout measures is one.
    using FontOf = std::function<HFONT(const FontDescription&)>;

    GdiTextMeasure(const Scaling& scale, FontOf fontOf);
    ~GdiTextMeasure() override;
    GdiTextMeasure(const GdiTextMeasure&) = delete;
    GdiTextMeasure& operator=(const GdiTextMeasure&) = delete;

    double Width(std::u16string_view text, const FontDescription& font) const override;
    // Whether GDI gives the window's font its own face (Tahoma), not a substitute.
    bool DrawsDesignedFaces() const override;

private:
    const Scaling& scale_;
    FontOf fontOf_;
    HDC dc_;
};

// The width of a text in the font a control draws with, in the control's own pixels.
int TextWidth(HDC dc, HFONT font, std::u16string_view text);

}  // namespace quelmar
