#pragma once

// The portable backend of Extended (platform/extended.h), for processors
// whose long double is not the x87 format (aarch64: binary128; MSVC:
// binary64). A value is its 80-bit pattern; every operation hands it to GNU
// MPFR set to the x87 format (platform/extended_portable.cpp) and packs the
// result again. The unit's rules that MPFR does not know (which NaN comes
// out, the encodings the unit does not support) are spelled out here.

#include <bit>
#include <cstdint>

#include "platform/bit_cast.h"

namespace quelmar::portable {

struct Value {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
};

// BITS

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t(1) << 62;
constexpr int kBias = 16383;
constexpr int kFractionBits = 63;

constexpr Value FromBits(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }
constexpr std::uint16_t SignExponent(Value v) { return v.signExponent; }
constexpr std::uint64_t Significand(Value v) { return v.significand; }

// What the unit makes of a pattern.
enum class Kind {
    Zero,
    Denormal,  // pseudo-denormals included: read by their value
    Normal,
    Infinity,
    NaN,
    Unsupported,  // pseudo-NaN, pseudo-infinity, unnormal: an invalid operand
};

constexpr Kind Classify(Value v)
{
    const unsigned exponent = v.signExponent & kExponentMask;
    const bool integerBit = (v.significand & kIntegerBit) != 0;
    if (exponent == 0)
        return v.significand == 0 ? Kind::Zero : Kind::Denormal;
    if (!integerBit)
        return Kind::Unsupported;
    if (exponent == kExponentMask)
        return v.significand == kIntegerBit ? Kind::Infinity : Kind::NaN;
    return Kind::Normal;
}

// Exact widening, as FLD of a binary64 value: a signalling NaN comes out quiet.
constexpr Value FromDouble(double d)
{
    constexpr int kDoubleFractionBits = 52;
    constexpr int kDoubleBias = 1023;
    constexpr unsigned kDoubleExponentMask = 0x7FF;
    constexpr int kShift = kFractionBits - kDoubleFractionBits;
    const auto bits = BitCast<std::uint64_t>(d);
    const std::uint16_t sign = (bits >> 63) != 0 ? kSignBit : 0;
    const unsigned exponent = unsigned(bits >> kDoubleFractionBits) & kDoubleExponentMask;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << kDoubleFractionBits) - 1);
    if (exponent == kDoubleExponentMask) {
        if (fraction == 0)
            return {kIntegerBit, std::uint16_t(sign | kExponentMask)};
        return {kIntegerBit | kQuietBit | fraction << kShift, std::uint16_t(sign | kExponentMask)};
    }
    if (exponent == 0) {
        if (fraction == 0)
            return {0, sign};
        // A binary64 denormal is a normal extended value.
        const int shift = std::countl_zero(fraction);
        return {fraction << shift,
                std::uint16_t(sign | (1 - kDoubleBias - kDoubleFractionBits + kBias + kFractionBits - shift))};
    }
    return {kIntegerBit | fraction << kShift, std::uint16_t(sign | (exponent - kDoubleBias + kBias))};
}

constexpr Value FromInteger(std::int64_t i)
{
    if (i == 0)
        return {};
    const std::uint16_t sign = i < 0 ? kSignBit : 0;
    const std::uint64_t magnitude = i < 0 ? 0 - std::uint64_t(i) : std::uint64_t(i);
    const int shift = std::countl_zero(magnitude);
    return {magnitude << shift, std::uint16_t(sign | (kBias + kFractionBits - shift))};
}

// ARITHMETIC AND CONVERSION, through MPFR

Value Add(Value a, Value b);
Value Sub(Value a, Value b);
Value Mul(Value a, Value b);
Value Div(Value a, Value b);
double ToDouble(Value a);
int BinaryExponent(Value a);

bool Equal(Value a, Value b);
bool Less(Value a, Value b);
bool LessEqual(Value a, Value b);

// SIGN AND CLASSIFICATION: FCHS and FABS touch the sign bit alone.

constexpr Value Negate(Value a) { return {a.significand, std::uint16_t(a.signExponent ^ kSignBit)}; }
constexpr Value Abs(Value a) { return {a.significand, std::uint16_t(a.signExponent & ~kSignBit)}; }

constexpr bool IsNaN(Value a) { return Classify(a) == Kind::NaN || Classify(a) == Kind::Unsupported; }
constexpr bool IsInf(Value a) { return Classify(a) == Kind::Infinity; }
constexpr bool IsFinite(Value a)
{
    const Kind kind = Classify(a);
    return kind == Kind::Zero || kind == Kind::Denormal || kind == Kind::Normal;
}
constexpr bool IsNegative(Value a) { return (a.signExponent & kSignBit) != 0; }

// THE MODE: none to keep. Precision and rounding go with every call and each
// operation sets MPFR's exponent range itself, whatever another user of the
// library left there.

inline void ResetUnit() {}

struct QuietScope {
    QuietScope() {}  // user-provided: a scope object is no unused variable
    static Value Settled(Value value) { return value; }
};

}  // namespace quelmar::portable
