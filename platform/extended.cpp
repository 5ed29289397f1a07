#include "platform/extended.h"

#include <cmath>

#include "platform/failures.h"

namespace quelmar {

namespace {

constexpr int kBias = 16383;
constexpr int kFractionBits = 63;
constexpr std::uint16_t kExponentMask = 0x7FFF;

[[noreturn]] void RaiseInvalidOp()
{
    ResetFloatingPointUnit();
    throw EInvalidOp();
}

[[noreturn]] void RaiseZeroDivide()
{
    ResetFloatingPointUnit();
    throw EZeroDivide();
}

[[noreturn]] void RaiseOverflow()
{
    ResetFloatingPointUnit();
    throw EOverflow();
}

// Judges a result of two operands: NaN out of non-NaN operands is an invalid
// operation, an infinity out of finite operands an overflow.
Extended Checked(Extended a, Extended b, Extended result)
{
    if (result.isNaN() && !a.isNaN() && !b.isNaN())
        RaiseInvalidOp();
    if (result.isInf() && a.isFinite() && b.isFinite())
        RaiseOverflow();
    return result;
}

}  // namespace

// From the pattern: below 2^63 the integer bits are the significand's top
// ones, and a value below 1 (denormals included) has none.
std::int64_t Extended::truncatedToInteger() const
{
    const int exponent = (signExponent() & kExponentMask) - kBias;
    if (exponent < 0)
        return 0;
    const auto magnitude = static_cast<std::int64_t>(significand() >> (kFractionBits - exponent));
    return isNegative() ? -magnitude : magnitude;
}

Extended Add(Extended a, Extended b) { return Checked(a, b, a + b); }

Extended Sub(Extended a, Extended b) { return Checked(a, b, a - b); }

Extended Mul(Extended a, Extended b) { return Checked(a, b, a * b); }

Extended Div(Extended a, Extended b)
{
    if (b == 0.0 && a.isFinite()) {
        if (a == 0.0)
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return Checked(a, b, a / b);
}

double StoreToDouble(Extended value)
{
    const double stored = value.toDoubleUnchecked();
    if (std::isinf(stored) && value.isFinite())
        RaiseOverflow();
    return stored;
}

}  // namespace quelmar
