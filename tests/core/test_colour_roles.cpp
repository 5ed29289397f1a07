// The colours of the text roles, and the readable colours of the same hue
// that a dark window gives the fixed ones.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "form/colour_roles.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;

namespace {

// Checks the contrast measure first, then the dark or light decision, then the functions that pick
// a colour by means of both. The later cases judge their results with ContrastRatio and
// IsDarkWindow, so the figures pinned in the first two cases carry the rest. Hue is worked out
// here by its own formula, and Hex serves failure messages and exact comparisons. Navy and red are
// the fixed colours expected for the Result and Warning roles.
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The buffer holds exactly seven characters and the terminating zero. Padding to two digits per
// channel keeps that length: navy gives "#000080".
std::string Hex(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

// The HSL hue in degrees by the plain formula; -1 for a grey.
double Hue(Rgb c)
{
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    // Must precede the division, since max - min is zero for a grey. Exact comparison works
    // because both are picked from the same three values.
    if (max == min)
        return -1;
    // Navy has its maximum in blue, so it gets 4 + 0 = 4 sextants, or 240 degrees; red gets 0.
    double hue = max == r ? (g - b) / (max - min) : max == g ? 2 + (b - r) / (max - min) : 4 + (r - g) / (max - min);
    hue *= 60;
    // A red leaning to blue comes out negative: (255, 0, 128) gives about -30 and wraps to 330.
    return hue < 0 ? hue + 360 : hue;
}

}  // namespace

TEST_SUITE("core_colour_roles")
{
    TEST_CASE("contrast ratios")
    {
        // Both orders are checked because the ratio must not depend on which colour is the
        // lighter: (1 + 0.05) / (0 + 0.05) = 21.
        CHECK(ContrastRatio(kBlack, kWhite) == doctest::Approx(21));
        CHECK(ContrastRatio(kWhite, kBlack) == doctest::Approx(21));
        CHECK(ContrastRatio(kNavy, kNavy) == doctest::Approx(1));
        // WCAG's own figures: #767676 is the lightest grey with 4.5:1 on white.
        CHECK(ContrastRatio({0x76, 0x76, 0x76}, kWhite) >= 4.5);
        CHECK(ContrastRatio({0x77, 0x77, 0x77}, kWhite) < 4.5);
        // Navy has a luminance of about 0.016 and #323232 about 0.032, so the ratio is 0.082 /
        // 0.066, hardly distinguishable.
        CHECK(ContrastRatio(kNavy, {0x32, 0x32, 0x32}) == doctest::Approx(1.25).epsilon(0.01));
    }

    TEST_CASE("dark and light windows")
    {
        struct Row {
            Rgb window;
            bool dark;
        };
        // The rows agree with HSL lightness, not perceived brightness: the largest and smallest
        // channels of #7f7f7f and #0000fe add up to 254 and are dark, those of #7f7f80 and pure
        // red to 255 and are light.
        const Row rows[] = {
            {kBlack, true},
            {{0x32, 0x32, 0x32}, true},
            {{0x2a, 0x2e, 0x32}, true},
            {{0x7f, 0x7f, 0x7f}, true},
            {{0x7f, 0x7f, 0x80}, false},
            {{0x80, 0x80, 0x80}, false},
            {{0xef, 0xef, 0xef}, false},
            {kWhite, false},
            {{0x20, 0x20, 0x50}, true},
            {{0xff, 0x00, 0x00}, false},
            {{0x00, 0x00, 0xfe}, true},
        };
        for (const Row& row : rows) {
            INFO(Hex(row.window));
            CHECK(IsDarkWindow(row.window) == row.dark);
        }
    }

    TEST_CASE("the roles' fixed colours")
    {
        CHECK_FALSE(FixedColour(TextColour::System).has_value());
        // An empty optional is unequal to every colour, so these comparisons also prove that a
        // value is present.
        CHECK(FixedColour(TextColour::Result) == kNavy);
        CHECK(FixedColour(TextColour::Warning) == kRed);
    }

    TEST_CASE("a fixed colour stands unchanged on a light window")
    {
        // Low contrast does not matter here: red on #808080 has a ratio of only about 1.01 and is
        // still expected back unchanged.
        for (const Rgb window : {Rgb{0xef, 0xef, 0xef}, kWhite, Rgb{0xd4, 0xd0, 0xc8}, Rgb{0x80, 0x80, 0x80}}) {
            INFO(Hex(window));
            CHECK(ReadableOn(kNavy, window) == kNavy);
            CHECK(ReadableOn(kRed, window) == kRed);
        }
    }

    // Qt's derived dark palette, Adwaita-dark, Breeze Dark, and extremes.
    TEST_CASE("on a dark window a fixed colour turns readable and keeps its hue")
    {
        for (const Rgb window : {Rgb{0x32, 0x32, 0x32}, Rgb{0x35, 0x35, 0x35}, Rgb{0x2a, 0x2e, 0x32},
                                 Rgb{0x1e, 0x1e, 0x1e}, kBlack, Rgb{0x20, 0x20, 0x50}, Rgb{0x5a, 0x20, 0x20}}) {
            for (const Rgb colour : {kNavy, kRed}) {
                const Rgb shown = ReadableOn(colour, window);
                INFO(Hex(colour), " on ", Hex(window), " -> ", Hex(shown));
                CHECK(ContrastRatio(shown, window) >= kMinimumContrast * kGlyphMargin);
                // Approx allows about 0.01 around red's hue of 0, so a result wrapped to just
                // under 360 would fail.
                CHECK(Hue(shown) == doctest::Approx(Hue(colour)).epsilon(0.01));
            }
        }
        // The example its header gives.
        CHECK(Hex(ReadableOn(kNavy, {0x32, 0x32, 0x32})) == "#9797ff");
        // #9797ff reaches about 5.0 on this window, while #9696ff stops just short of 4.95.
        CHECK(Hex(LightenedOn(kNavy, {0x32, 0x32, 0x32}, 4.95)) == "#9797ff");
    }

    TEST_CASE("lightening keeps the hue, and a grey stays grey")
    {
        struct Row {
            Rgb colour;
            Rgb background;
            double contrast;
        };
        // The last two rows use a colour as its own background, so they start from a ratio of 1.
        // For the grey, Hue gives -1 on both sides, and a tint would give 0 or more.
        const Row rows[] = {
            {kNavy, {0x32, 0x32, 0x32}, 4.95},
            {kRed, {0x1e, 0x1e, 0x1e}, 4.95},
            {{0x32, 0x32, 0x32}, {0x32, 0x32, 0x32}, 3.6},
            {{0x20, 0x20, 0x50}, {0x20, 0x20, 0x50}, 3.6},
        };
        for (const Row& row : rows) {
            const Rgb lighter = LightenedOn(row.colour, row.background, row.contrast);
            INFO(Hex(row.colour), " on ", Hex(row.background), " -> ", Hex(lighter));
            CHECK(ContrastRatio(lighter, row.background) >= row.contrast);
            CHECK(Hue(lighter) == doctest::Approx(Hue(row.colour)).epsilon(0.01));
        }
        // Where no lightness reaches the contrast, the lightest colour of the hue.
        CHECK(Hex(LightenedOn(kNavy, kBlack, 25)) == "#ffffff");
    }

    // The page keeps both of its schemes readable: the red warning is darkened
    // on the light window, where the desktop windows show it as it is.
    TEST_CASE("a colour moved to a contrast in either direction")
    {
        struct Row {
            Rgb colour;
            Rgb background;
        };
        // Red on #f0f0f0 has a ratio of about 3.5 and must darken; navy there has about 14 and
        // must stay.
        const Row rows[] = {
            {kRed, {0xf0, 0xf0, 0xf0}}, {kNavy, {0xf0, 0xf0, 0xf0}}, {kRed, kWhite},
            {kRed, {0x32, 0x32, 0x32}}, {kNavy, {0x32, 0x32, 0x32}}, {kNavy, kBlack},
        };
        const double contrast = kMinimumContrast * kGlyphMargin;
        for (const Row& row : rows) {
            const Rgb shown = ContrastingOn(row.colour, row.background, contrast);
            INFO(Hex(row.colour), " on ", Hex(row.background), " -> ", Hex(shown));
            CHECK(ContrastRatio(shown, row.background) >= contrast);
            CHECK(Hue(shown) == doctest::Approx(Hue(row.colour)).epsilon(0.01));
            // Lighter on dark, darker on light; a colour that already stands out stays.
            if (ContrastRatio(row.colour, row.background) >= contrast)
                CHECK(shown == row.colour);
            else if (IsDarkWindow(row.background))
                CHECK(ContrastRatio(shown, kBlack) > ContrastRatio(row.colour, kBlack));
            else
                CHECK(ContrastRatio(shown, kWhite) > ContrastRatio(row.colour, kWhite));
        }
        // On a dark background both functions must agree to the exact colour, not merely both
        // reach the contrast.
        CHECK(ContrastingOn(kNavy, {0x32, 0x32, 0x32}, contrast) == LightenedOn(kNavy, {0x32, 0x32, 0x32}, contrast));
        CHECK(Hex(ContrastingOn(kRed, {0xf0, 0xf0, 0xf0}, contrast)) == "#d00000");
    }
}
