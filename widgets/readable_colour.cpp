/*
 * Hands the palette's Window colour, converted to Rgb, to the core's colour rules as the
 * background to judge.
 */
#include "widgets/readable_colour.h"

#include <QPalette>

namespace quelmar {

bool IsDarkPalette(const QPalette& palette) { return IsDarkWindow(ToRgb(palette.color(QPalette::Window))); }

QColor ColourOn(Rgb colour, const QPalette& palette)
{
    return ToQColor(ReadableOn(colour, ToRgb(palette.color(QPalette::Window))));
}

}  // namespace quelmar
