#include "widgets/readable_colour.h"

#include <algorithm>
#include <cmath>

#include <QPalette>

namespace quelmar {

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QColor LightenedOn(const QColor& colour, const QColor& background, double contrast)
{
    const QColor hsl = colour.toHsl();
    // Lightness only grows, and with it the contrast to a dark background.
    for (int lightness = hsl.lightness(); lightness <= 255; ++lightness) {
        const QColor lighter = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (ContrastRatio(lighter, background) >= contrast)
            return lighter;
    }
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255);
}

QColor ColourOn(const QColor& colour, const QPalette& palette)
{
    if (!IsDarkPalette(palette))
        return colour;
    return LightenedOn(colour, palette.color(QPalette::Window), kMinimumContrast * kGlyphMargin);
}

}  // namespace quelmar
