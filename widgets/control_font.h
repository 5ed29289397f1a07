#pragma once

#include <QFont>

#include "form/window_layout.h"

class QString;

namespace quelmar {

// Han characters are drawn in Chinese or in Japanese forms. fontconfig's
// fallback for them follows the locale's language, not the window's (Noto Sans
// CJK JP under en_US or de_DE, SC under zh_CN): in Chinese and Japanese the
// font names its language's face right after its own. Other languages keep
// the font as it is.
QFont WithHanFace(QFont font);

// The Qt font of a font description. Missing glyphs (Chinese or Japanese in
// Tahoma) are drawn by the faces fontconfig names for them.
QFont FontOf(const FontDescription& description);

// The font a control draws `caption` in. The warning's caption is fixed once
// the language is chosen: where its face has every character, no other face
// is looked up, which costs some 4 M instructions at start-up. The other
// fonts also draw what the user types and what a calculation shows.
QFont ControlFont(const FontDescription& description, const QString& caption);

// Widths as the window's controls draw their texts: Qt lays the window out at
// the design resolution, so its pixels are design pixels.
class ControlFontMeasure : public TextMeasure {
public:
    double Width(std::u16string_view text, const FontDescription& font) const override;
    // Whether the window font resolves to its own face (Tahoma), not a stand-in.
    bool DrawsDesignedFaces() const override;
};

}  // namespace quelmar
