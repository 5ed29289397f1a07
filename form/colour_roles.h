#pragma once

// The colours a window paints its text in, by role, and how a dark theme
// turns the fixed ones into readable colours of the same hue. Every window
// (Qt's, Win32's, the page) takes them from here.

#include <optional>

#include "form/window_description.h"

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
double ContrastRatio(Rgb a, Rgb b);

// A dark window is darker than mid-grey: its HSL lightness, 0 to 255 and
// rounded half up, is below 128.   #7f7f7f -> dark, #7f8080 -> light
bool IsDarkWindow(Rgb window);

// The colour of the same hue and saturation as `colour`, lightened in steps of
// 1/255 of HSL lightness until it reaches `contrast` against the dark `background`.
//   LightenedOn(navy, #323232, 4.95) -> #9797ff (navy itself is 1.25:1)
Rgb LightenedOn(Rgb colour, Rgb background, double contrast);

// The same, in either direction: lighter on a dark background, darker on a
// light one, until `contrast` is reached; unchanged where it already is. For a
// window that keeps every text readable in a light and a dark scheme (the page).
//   ContrastingOn(red, #f0f0f0, 4.95) -> #d00000 (red itself is 3.5:1)
Rgb ContrastingOn(Rgb colour, Rgb background, double contrast);

// The fixed colour of a role: navy results, the red warning; none for the
// window's text, which takes the platform's colour.
std::optional<Rgb> FixedColour(TextColour role);

// A fixed colour as it should stand on a window of colour `window`: unchanged
// on a light window; on a dark one lightened to kMinimumContrast with kGlyphMargin.
//   ReadableOn(navy, #efefef) -> navy,   ReadableOn(navy, #323232) -> #9797ff
Rgb ReadableOn(Rgb colour, Rgb window);

}  // namespace quelmar
