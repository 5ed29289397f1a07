#include "form/colour_roles.h"

#include <algorithm>
#include <cmath>

namespace quelmar {

namespace {

// Hue in whole degrees, saturation and lightness from 0 to 255, as colour
// pickers count them; hue is -1 for a grey. The conversions compute as Qt's
// QColor does (single precision, through 16-bit channels), so that the Linux
// window's colours stay those it has always painted.
struct Hsl {
    int hue = -1;
    int saturation = 0;
    int lightness = 0;
};

// A colour in the 16 bits per channel that the conversions work in.
struct Rgb16 {
    int red = 0;
    int green = 0;
    int blue = 0;
};

constexpr float kChannelMax = 65535.0f;

Rgb16 Widened(Rgb colour) { return {colour.red * 257, colour.green * 257, colour.blue * 257}; }

int Round(float value) { return int(value + 0.5f); }

// A 16-bit channel to 8 bits, rounded (257 is odd: no halves).
std::uint8_t To8Bits(int channel) { return std::uint8_t((channel + 128) / 257); }

Rgb Narrowed(Rgb16 colour) { return {To8Bits(colour.red), To8Bits(colour.green), To8Bits(colour.blue)}; }

double Linear(int channel)
{
    const double c = channel / kChannelMax;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Rgb16 colour)
{
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb16 a, Rgb16 b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Hsl ToHsl(Rgb colour)
{
    const float r = colour.red * 257 / kChannelMax;
    const float g = colour.green * 257 / kChannelMax;
    const float b = colour.blue * 257 / kChannelMax;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float delta = max - min;
    const float sum = max + min;
    const float lightness = 0.5f * sum;
    Hsl hsl;
    hsl.lightness = To8Bits(Round(lightness * kChannelMax));
    if (delta == 0)
        return hsl;
    const float saturation = lightness < 0.5f ? delta / sum : delta / (2.0f - sum);
    hsl.saturation = To8Bits(Round(saturation * kChannelMax));
    float hue = 0;
    if (r == max)
        hue = (g - b) / delta;
    else if (g == max)
        hue = 2.0f + (b - r) / delta;
    else
        hue = 4.0f + (r - g) / delta;
    hue *= 60.0f;
    if (hue < 0.0f)
        hue += 360.0f;
    hsl.hue = Round(hue * 100) / 100 % 360;
    return hsl;
}

Rgb16 FromHsl(Hsl hsl)
{
    const int lightness16 = hsl.lightness * 257;
    if (hsl.hue < 0 || hsl.saturation == 0)
        return {lightness16, lightness16, lightness16};
    const float h = hsl.hue * 100 / 36000.0f;
    const float s = hsl.saturation * 257 / kChannelMax;
    const float l = lightness16 / kChannelMax;
    const float upper = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float lower = 2.0f * l - upper;
    const auto channel = [&](float t) {
        if (t < 0.0f)
            t += 1.0f;
        else if (t > 1.0f)
            t -= 1.0f;
        float value = lower;
        if (t * 6.0f < 1.0f)
            value = lower + (upper - lower) * (t * 6.0f);
        else if (t * 2.0f < 1.0f)
            value = upper;
        else if (t * 3.0f < 2.0f)
            value = lower + (upper - lower) * (2.0f / 3.0f - t) * 6.0f;
        return Round(value * kChannelMax);
    };
    return {channel(h + 1.0f / 3.0f), channel(h), channel(h - 1.0f / 3.0f)};
}

// Moves the lightness by `step` (1/255 up or down) until the colour reaches
// `contrast`: each step away from the background's lightness raises it. The
// contrast is judged on the 16-bit colour, before it is narrowed.
Rgb MovedInLightness(Rgb colour, Rgb background, double contrast, int step)
{
    Hsl hsl = ToHsl(colour);
    for (; hsl.lightness >= 0 && hsl.lightness <= 255; hsl.lightness += step) {
        const Rgb16 moved = FromHsl(hsl);
        if (ContrastRatio(moved, Widened(background)) >= contrast)
            return Narrowed(moved);
    }
    hsl.lightness = step > 0 ? 255 : 0;
    return Narrowed(FromHsl(hsl));
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) { return ContrastRatio(Widened(a), Widened(b)); }

bool IsDarkWindow(Rgb window)
{
    const int max = std::max({window.red, window.green, window.blue});
    const int min = std::min({window.red, window.green, window.blue});
    return max + min < 255;
}

Rgb LightenedOn(Rgb colour, Rgb background, double contrast)
{
    return MovedInLightness(colour, background, contrast, 1);
}

Rgb ContrastingOn(Rgb colour, Rgb background, double contrast)
{
    return MovedInLightness(colour, background, contrast, IsDarkWindow(background) ? 1 : -1);
}

std::optional<Rgb> FixedColour(TextColour role)
{
    switch (role) {
    case TextColour::Result: return kResultColour;
    case TextColour::Warning: return kWarningColour;
    case TextColour::System: break;
    }
    return std::nullopt;
}

Rgb ReadableOn(Rgb colour, Rgb window)
{
    if (!IsDarkWindow(window))
        return colour;
    return LightenedOn(colour, window, kMinimumContrast * kGlyphMargin);
}

}  // namespace quelmar
