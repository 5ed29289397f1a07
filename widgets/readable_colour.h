#pragma once

#include <QColor>

class QPalette;

namespace quelmar {

// Text on a background needs at least this contrast ratio (WCAG 2, AA for text).
inline constexpr double kMinimumContrast = 4.5;
// The parts of a control, such as a radio button's circle, need this much
// against what surrounds them (WCAG 2.1, non-text contrast).
inline constexpr double kMinimumControlContrast = 3.0;
// Text colours are aimed this much above kMinimumContrast. Antialiasing
// covers few pixels of a thin glyph entirely, so painted text stays below its
// colour: "mH" in the 11 px Tahoma on #323232 reaches 96 % of the colour's
// contrast.
inline constexpr double kGlyphMargin = 1.1;

// The WCAG 2 contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// A dark palette's windows are darker than mid-grey.
bool IsDarkPalette(const QPalette& palette);

// The colour of the same hue and saturation as `colour`, lightened until it
// reaches `contrast` against the dark `background`.
//   LightenedOn(navy, #323232, 4.95) -> #9999ff (navy itself is 1.25:1)
QColor LightenedOn(const QColor& colour, const QColor& background, double contrast);

// A fixed text colour as it should stand on a palette's windows: unchanged
// under a light palette; under a dark one lightened to kMinimumContrast with
// kGlyphMargin.
QColor ColourOn(const QColor& colour, const QPalette& palette);

}  // namespace quelmar
