#pragma once

#include <QColor>

class QPalette;

namespace quelmar {

// Text on a background needs at least this contrast ratio (WCAG 2, AA for text).
inline constexpr double kMinimumContrast = 4.5;

// The WCAG 2 contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// A dark palette's windows are darker than mid-grey.
bool IsDarkPalette(const QPalette& palette);

// A fixed text colour as it should stand on a palette's windows: unchanged
// under a light palette; under a dark one the colour of the same hue and
// saturation, lightened until it reaches kMinimumContrast.
//   ColourOn(navy, light palette) -> navy
//   ColourOn(navy, #323232 windows) -> #8d8dff (4.5:1; navy itself is 1.25:1)
QColor ColourOn(const QColor& colour, const QPalette& palette);

}  // namespace quelmar
