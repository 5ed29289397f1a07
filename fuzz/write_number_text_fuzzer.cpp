// WriteNumberText on any 80-bit pattern. 10-byte inputs are the pattern
// (significand, then sign and exponent, little-endian); 4-byte inputs pick a
// value a few units from a power of ten, where the decimal exponent changes
// and the carry out of the first digit happens, which raw patterns seldom hit.
//
// Every pattern gives a text and leaves the control word alone. A finite
// normal value gives a text of the documented shape that reads back (with the
// same mark) to within the bound below, is written again unchanged, takes the
// exponent form exactly outside [0.0001, 10^15), and differs between the two
// marks only in the mark.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/near_power_of_ten.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "platform/failures.h"

using namespace quelmar;
using namespace quelmar::fuzz;

namespace {

// How far the read-back value r may lie from v, relative to |v|.
//
// Writing. Let E be the final decimal exponent and S = |v|·10^(18−E), with
// 10^17 <= S < 10^18. The scaling applies up to three factors, each the power
// rounded, and rounds each product: relative error at most (1+u)^6 − 1 < 6.01u
// with u = 2^-64, which is < 0.33 on S. Rounding that to extended (ulp <= 2^-4
// below 10^18) and to an integer adds < 0.54: 0.87 in all. When E is raised,
// the ten-fold S carries < 3.3 and its roundings (ulp <= 1) < 1; after the
// division by 10 that is < 0.43, and the division's roundings add < 0.54 again.
// So the 18-digit integer W is within 1 of S. Rounding on d16 alone moves W
// by at most 500.
// The text's value T therefore satisfies |T − v| <= 501·10^(E−18)
//   <= 501 / (10^17 − 1) · |v| < 5.0101e-15·|v|.
// Reading T back: the at most 15 digits accumulate exactly, and the scaling
// has the same relative error < 6.01u < 3.3e-19 (a result below 2^-16382 has
// absolute error at most 2^-16446, again about u relative to |T|).
// Hence |r − v| < (5.0101e-15 + 3.3e-19)·|v|; the check below uses 5.011e-15.
// r and v lie within a factor 2, so r − v is exact, and the rounding of
// kRoundTripBound·|v| (relative u) is far inside the margin.
//
// The top of the range cannot round up past it: the largest finite value is
// 1.18973149535723|176…E4932, whose 16th digit 1 rounds down, and a text that
// rounds up there would need a value of 1.189731495357235E4932 or more. So
// every finite normal value's text must read back; a failure is a fault.
constexpr double kRoundTripBound = 5.011e-15;

// Where the fixed form ends, as the values that their texts read back to:
// the extended value nearest to 10^-4, and 10^15.
constexpr Extended kLowestFixed = Extended::fromBits(0x3FF1, 0xD1B71758E219652C);
constexpr Extended kFirstExponentForm = 1e15;
constexpr Extended kSmallestNormal = Extended::fromBits(0x0001, 0x8000000000000000);

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;

enum class Encoding {
    Zero,
    Denormal,
    Normal,
    Infinity,
    NaN,
    // Pseudo-denormals, unnormals, pseudo-infinities and pseudo-NaNs: the unit
    // never produces them, yet a text must still come out.
    Unsupported,
};

Encoding Classify(Extended v)
{
    const unsigned exponent = v.signExponent() & kExponentMask;
    const std::uint64_t significand = v.significand();
    const bool integerBit = (significand & kIntegerBit) != 0;
    if (exponent == 0) {
        if (integerBit)
            return Encoding::Unsupported;
        return significand == 0 ? Encoding::Zero : Encoding::Denormal;
    }
    if (!integerBit)
        return Encoding::Unsupported;
    if (exponent == kExponentMask)
        return (significand & ~kIntegerBit) == 0 ? Encoding::Infinity : Encoding::NaN;
    return Encoding::Normal;
}

std::u16string Write(Extended v, char16_t mark)
{
    UseDecimalMark(mark);
#if defined(QUELMAR_EXTENDED_X87)
    const std::uint16_t before = x87::CurrentControlWord();
#endif
    const std::u16string text = WriteNumberText(v);
#if defined(QUELMAR_EXTENDED_X87)
    Require(x87::CurrentControlWord() == before, "control word changed", Bits(v));
#endif
    Require(!text.empty(), "empty text", Bits(v));
    return text;
}

bool AllDigits(std::u16string_view s)
{
    for (char16_t c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Sign only for negative values; digits with at most one mark, which has
// digits behind it and no trailing "0"; exponent form: one digit 1 to 9 before
// the mark, "E", an optional "-" and an exponent without leading zeros; fixed
// form: no leading zero except the one before the mark; at most 15 significant
// digits.
void CheckShape(std::u16string_view text, bool negative, const std::string& context)
{
    constexpr auto kNone = std::u16string_view::npos;
    std::u16string_view rest = text;
    Require(rest.starts_with(u'-') == negative, "sign", context);
    if (negative)
        rest.remove_prefix(1);
    const std::size_t e = rest.find(u'E');
    const std::u16string_view mantissa = rest.substr(0, e);
    const std::size_t mark = mantissa.find(u',');
    const std::u16string_view whole = mantissa.substr(0, mark);
    const std::u16string_view fraction = mark == kNone ? std::u16string_view() : mantissa.substr(mark + 1);
    Require(!whole.empty() && AllDigits(whole) && AllDigits(fraction), "not digits", context);
    if (mark != kNone)
        Require(!fraction.empty() && fraction.back() != u'0', "bare mark or trailing zero", context);
    if (e != kNone) {
        Require(whole.size() == 1 && whole[0] != u'0', "exponent form needs one digit 1 to 9", context);
        std::u16string_view exponent = rest.substr(e + 1);
        if (exponent.starts_with(u'-'))
            exponent.remove_prefix(1);
        Require(!exponent.empty() && AllDigits(exponent) && exponent[0] != u'0', "exponent digits", context);
    } else {
        Require(whole.size() == 1 || whole[0] != u'0', "leading zero", context);
        Require(whole != u"0" || mark != kNone, "zero text for a normal value", context);
    }
    std::u16string digits = std::u16string(whole) + std::u16string(fraction);
    digits.erase(0, digits.find_first_not_of(u'0'));
    digits.erase(digits.find_last_not_of(u'0') + 1);
    Require(!digits.empty() && digits.size() <= std::size_t{kShownDigits}, "significant digits", context);
}

void CheckNormal(Extended v, const std::u16string& text)
{
    const std::string context = Bits(v) + " -> " + Utf8(text);
    CheckShape(text, v.isNegative(), context);

    UseDecimalMark(u',');
    Extended read;
    try {
        read = ReadNumberText(text);
    } catch (const EConvertError&) {
        Fail("written text does not read back", context);
    }
    Require(read.isNegative() == v.isNegative(), "read back with another sign", context);
    Require((read - v).abs() <= Extended(kRoundTripBound) * v.abs(), "read back too far off",
            context + " -> " + Bits(read));

    const bool exponentForm = text.find(u'E') != std::u16string::npos;
    const Extended magnitude = read.abs();
    Require(exponentForm == (magnitude < kLowestFixed || magnitude >= kFirstExponentForm),
            "fixed or exponent form chosen wrongly", context);

    // Below 2^-16382 a value is written "0"; only normal values write again.
    if (magnitude >= kSmallestNormal)
        Require(Write(read, u',') == text, "written again differently", context);

    std::u16string withPoint = text;
    std::replace(withPoint.begin(), withPoint.end(), u',', u'.');
    Require(Write(v, u'.') == withPoint, "texts differ beyond the mark", context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetFloatingPointUnit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Extended v;
    if (size == 10) {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::memcpy(&significand, data, sizeof significand);
        std::memcpy(&signExponent, data + 8, sizeof signExponent);
        v = Extended::fromBits(signExponent, significand);
    } else if (size == 4) {
        v = NearPowerOfTen(data);
    } else {
        return 0;
    }

    const std::u16string text = Write(v, u',');
    const bool negative = (v.signExponent() & kSignBit) != 0;
    switch (Classify(v)) {
    case Encoding::Zero:
    case Encoding::Denormal: Require(text == u"0", "zero or denormal not written \"0\"", text); break;
    case Encoding::Infinity: Require(text == (negative ? u"-INF" : u"INF"), "infinity", text); break;
    case Encoding::NaN: Require(text == u"NAN", "NaN", text); break;
    case Encoding::Normal: CheckNormal(v, text); break;
    case Encoding::Unsupported: break;
    }
    return 0;
}
