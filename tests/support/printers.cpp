/*
 * Builds message texts from UTF-16 strings and bit patterns. Hex does the digit formatting for the
 * other printers, and Utf8 uses it for the units it has to escape.
 */
#include "tests/support/printers.h"

#include <cstdio>

#include "platform/bit_cast.h"

namespace quelmar::testing {

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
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

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string Utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // The length test comes first, so a high surrogate at the very end is never paired and
        // falls through to the escape.
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra ++i then skips
            // the low half.
            AppendUtf8(out, 0x10000 + (char32_t(u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u < 0x20 || IsHighSurrogate(u) || IsLowSurrogate(u)) {
            out += "\\u" + Hex(u, 4);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string Hex(std::uint64_t value, int digits)
{
    // 64 bits need at most 16 digits and the terminator; a `digits` above 19 would be cut short.
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::string Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return Hex(signExponent, 4) + " " + Hex(significand, 16);
}

std::string DoubleBits(double d) { return "double " + Hex(BitCast<std::uint64_t>(d), 16); }

}  // namespace quelmar::testing
