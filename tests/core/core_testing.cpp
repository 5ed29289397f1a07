#include "tests/core/core_testing.h"

#include <cstdio>
#include <utility>

#include "calc/calc_state.h"
#include "platform/bit_cast.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"

namespace quelmar::testing {

namespace {

std::string Hex(std::uint64_t value, int digits)
{
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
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

std::string Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return Hex(signExponent, 4) + " " + Hex(significand, 16);
}

std::string DoubleBits(double d) { return "double " + Hex(BitCast<std::uint64_t>(d), 16); }

std::u16string Repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

bool operator==(Binary64 a, Binary64 b) { return BitCast<std::uint64_t>(a.value) == BitCast<std::uint64_t>(b.value); }

CleanSlate::CleanSlate()
{
    CalcState = CalcStateRecord{};
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
}

CleanSlate::~CleanSlate()
{
    ResetFloatingPointUnit();
    LoadDecimalMark(u",");
}

CountingPump::CountingPump()
    : previous_(SetEventPump([this] {
          ++count;
          if (onDispatch)
              onDispatch();
      }))
{
}

CountingPump::~CountingPump() { SetEventPump(std::move(previous_)); }

}  // namespace quelmar::testing

// A failure that ends a test shows its message, not "unknown exception".
REGISTER_EXCEPTION_TRANSLATOR(const quelmar::Exception& failure)
{
    return quelmar::testing::Utf8(failure.message()).c_str();
}

namespace doctest {

String StringMaker<quelmar::testing::Binary64>::convert(const quelmar::testing::Binary64& d)
{
    char value[32];
    std::snprintf(value, sizeof value, " (%.17g)", d.value);
    return (quelmar::testing::DoubleBits(d.value) + value).c_str();
}

String StringMaker<std::u16string>::convert(const std::u16string& text)
{
    return ("u\"" + quelmar::testing::Utf8(text) + "\"").c_str();
}

String StringMaker<char16_t>::convert(char16_t unit)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(unit));
    return buffer;
}

}  // namespace doctest
