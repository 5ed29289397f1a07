#pragma once

#include <QFont>

#include "form/window_layout.h"

class QString;

namespace quelmar {

// The Qt font of a font description. Missing glyphs (Chinese or Japanese in
// Tahoma) are drawn by the faces fontconfig names for them.
QFont FontOf(const FontDescription& description);

// The font of a control whose caption is fixed once the language is chosen:
// where the face has every character of it, no other face is looked up.
// Looking up the stand-ins costs some 4 M instructions at start-up.
QFont CaptionFont(const FontDescription& description, const QString& caption);

// Widths as the window's controls draw their texts: Qt lays the window out at
// the design resolution, so its pixels are design pixels.
class ControlFontMeasure : public TextMeasure {
public:
    double Width(std::u16string_view text, const FontDescription& font) const override;
};

}  // namespace quelmar
