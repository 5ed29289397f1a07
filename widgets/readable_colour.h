#pragma once

#include <QColor>

#include "form/colour_roles.h"

class QPalette;

namespace quelmar {

// The core's colour roles in Qt's terms.

inline QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }
inline Rgb ToRgb(const QColor& colour)
{
    return {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}

inline double ContrastRatio(const QColor& a, const QColor& b) { return ContrastRatio(ToRgb(a), ToRgb(b)); }

// A dark palette's windows are darker than mid-grey (IsDarkWindow).
bool IsDarkPalette(const QPalette& palette);

// A fixed text colour as it should stand on a palette's windows (ReadableOn).
QColor ColourOn(Rgb colour, const QPalette& palette);

}  // namespace quelmar
