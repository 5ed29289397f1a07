#pragma once

// Texts for the failure reports of the fuzz targets: what a check saw, as a
// line on stderr. Shared by the targets that link the core once and by the
// differential one, which links it twice and so names no type of it.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmar::fuzz {

// UTF-8 for the terminal; a lone surrogate, which fuzzed texts hold, becomes U+FFFD.
inline std::string Utf8(std::u16string_view text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Lower-case hexadecimal, padded with "0" to `width` digits.
inline std::string Hex(std::uint64_t value, int width = 1)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[value % 16]);
        value /= 16;
    } while (value != 0);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width - int(digits.size())), '0');
    return digits;
}

// "SSSS MMMMMMMMMMMMMMMM": an 80-bit pattern.
inline std::string Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return Hex(signExponent, 4) + ' ' + Hex(significand, 16);
}

}  // namespace quelmar::fuzz
