#pragma once

#include <cmath>
#include <cstdint>

// All arithmetic of the program runs in the x87 80-bit extended format: a
// 64-bit significand with an explicit integer bit, a 15-bit exponent with
// subnormals, rounding to nearest with ties to even. One of two backends
// computes it, chosen by the CMake option QUELMAR_EXTENDED:
//   x87       the unit itself, where long double is its 80-bit format;
//   portable  GNU MPFR set to that format, on every other processor.
// Both give the same bits for every operation, NaNs and the 80-bit encodings
// that the unit does not support included (the differential fuzz target
// holds them side by side). Outside the backends, long double appears only
// in the deleted constructor below, which keeps it out of the arithmetic.
#if defined(QUELMAR_EXTENDED_X87)
#include "platform/extended_x87.h"
#elif defined(QUELMAR_EXTENDED_PORTABLE)
#include "platform/extended_portable.h"
#else
#error "no backend for Extended: define QUELMAR_EXTENDED_X87 or QUELMAR_EXTENDED_PORTABLE"
#endif

namespace quelmar {

#if defined(QUELMAR_EXTENDED_X87)
namespace backend = x87;
#else
namespace backend = portable;
#endif

// An extended value. The operators are plain IEEE arithmetic with every fault
// masked; the checked operations below raise the program's failures instead.
class Extended {
public:
    // CONSTRUCTION

    constexpr Extended() = default;
    // Exact: every binary64 value is an extended value.
    constexpr Extended(double value) : value_(backend::FromDouble(value)) {}  // NOLINT: widening is exact
    constexpr explicit Extended(std::int64_t value) : value_(backend::FromInteger(value)) {}
    constexpr explicit Extended(int value) : Extended(std::int64_t{value}) {}
    // A long double is binary128 or binary64 on other processors: it must not
    // slip in through the conversion to double.
    Extended(long double) = delete;

    // The 80-bit pattern: sign and biased exponent, and the 64-bit significand.
    // Constants come from patterns, so that no compiler's rounding of a
    // literal enters.
    static constexpr Extended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        return Extended(backend::FromBits(signExponent, significand), kFromValue);
    }
    std::uint16_t signExponent() const { return backend::SignExponent(value_); }
    std::uint64_t significand() const { return backend::Significand(value_); }

    // ARITHMETIC

    friend Extended operator+(Extended a, Extended b) { return {backend::Add(a.value_, b.value_), kFromValue}; }
    friend Extended operator-(Extended a, Extended b) { return {backend::Sub(a.value_, b.value_), kFromValue}; }
    friend Extended operator*(Extended a, Extended b) { return {backend::Mul(a.value_, b.value_), kFromValue}; }
    friend Extended operator/(Extended a, Extended b) { return {backend::Div(a.value_, b.value_), kFromValue}; }
    friend Extended operator-(Extended a) { return {backend::Negate(a.value_), kFromValue}; }
    Extended abs() const { return {backend::Abs(value_), kFromValue}; }

    // COMPARISON: false whenever a NaN or an unsupported encoding takes part.

    friend bool operator==(Extended a, Extended b) { return backend::Equal(a.value_, b.value_); }
    friend bool operator<(Extended a, Extended b) { return backend::Less(a.value_, b.value_); }
    friend bool operator<=(Extended a, Extended b) { return backend::LessEqual(a.value_, b.value_); }
    friend bool operator>(Extended a, Extended b) { return backend::Less(b.value_, a.value_); }
    friend bool operator>=(Extended a, Extended b) { return backend::LessEqual(b.value_, a.value_); }

    // CLASSIFICATION, as the unit sees a value: the encodings it does not
    // support (pseudo-NaN, pseudo-infinity, unnormal) compare unordered and
    // count as NaN; a pseudo-denormal is the denormal value it spells.

    bool isNaN() const { return backend::IsNaN(value_); }
    bool isInf() const { return backend::IsInf(value_); }
    bool isFinite() const { return backend::IsFinite(value_); }
    bool isNegative() const { return backend::IsNegative(value_); }

    // CONVERSION

    // The binary exponent e2 with 2^e2 <= |v| < 2^(e2+1); v finite and non-zero.
    int binaryExponent() const { return backend::BinaryExponent(value_); }

    // The integer part of a finite value with |v| < 2^63, rounded towards zero.
    std::int64_t truncatedToInteger() const;

    // The binary64 value rounded to nearest, with no overflow check.
    double toDoubleUnchecked() const { return backend::ToDouble(value_); }

private:
    friend class QuietFloatingPointScope;

    enum FromValue { kFromValue };
    constexpr Extended(backend::Value value, FromValue) : value_(value) {}

    backend::Value value_{};
};

// Checked operations: each raises where an x87 unit with invalid operation,
// division by zero and overflow unmasked would trap. The fault is judged from
// the operands and the result, not from status flags (which the compiler may
// move across the operation on x87). Before the failure is raised the
// arithmetic is reset, so nothing of the fault carries over into later
// calculations.
//
// Inline, with the failures out of line: a call passes and returns each
// extended value through memory, and on x87 those 80-bit loads and stores
// took a third of a Calculate. The operations and their order stay the same.

namespace checked {

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

// Judges a result of two operands: NaN out of non-NaN operands is an invalid
// operation, an infinity out of finite operands an overflow.
inline Extended Judged(Extended a, Extended b, Extended result)
{
    if (result.isNaN() && !a.isNaN() && !b.isNaN())
        RaiseInvalidOp();
    if (result.isInf() && a.isFinite() && b.isFinite())
        RaiseOverflow();
    return result;
}

}  // namespace checked

inline Extended Add(Extended a, Extended b) { return checked::Judged(a, b, a + b); }
inline Extended Sub(Extended a, Extended b) { return checked::Judged(a, b, a - b); }
inline Extended Mul(Extended a, Extended b) { return checked::Judged(a, b, a * b); }

inline Extended Div(Extended a, Extended b)
{
    if (b == 0.0 && a.isFinite()) {
        if (a == 0.0)
            checked::RaiseInvalidOp();
        checked::RaiseZeroDivide();
    }
    return checked::Judged(a, b, a / b);
}

// The store into a binary64 variable: rounds to nearest and raises EOverflow
// when the rounded value exceeds the largest finite binary64 number.
inline double StoreToDouble(Extended value)
{
    const double stored = value.toDoubleUnchecked();
    if (std::isinf(stored) && value.isFinite())
        checked::RaiseOverflow();
    return stored;
}

// THE MODE

// The x87 backend computes under the unit's control word: 64-bit
// significand, round to nearest, every exception masked (faults are judged in
// software). The portable backend has no mode to lose: precision and rounding
// go with every MPFR call, and every operation sets the exponent range.

// Start-up and every fault: x87 empties the unit, clears its flags and loads
// the program's control word.
inline void ResetFloatingPointUnit() { backend::ResetUnit(); }

// For the duration of a number-text reading: computes in the program's mode
// whatever the caller's; afterwards the caller's mode is back and no
// exception flag is left set (x87).
class QuietFloatingPointScope {
public:
    QuietFloatingPointScope() = default;
    QuietFloatingPointScope(const QuietFloatingPointScope&) = delete;
    QuietFloatingPointScope& operator=(const QuietFloatingPointScope&) = delete;

    // The value, its computation complete: the compiler may otherwise move it
    // past the end of the scope, into the caller's mode.
    Extended settled(Extended value) const
    {
        return {backend::QuietScope::Settled(value.value_), Extended::kFromValue};
    }

private:
    backend::QuietScope scope_;
};

}  // namespace quelmar
