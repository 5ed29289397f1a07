#include "platform/extended.h"

#include "platform/failures.h"

namespace quelmar {

namespace {

constexpr int kBias = 16383;
constexpr int kFractionBits = 63;
constexpr std::uint16_t kExponentMask = 0x7FFF;

}  // namespace

void checked::RaiseInvalidOp()
{
    ResetFloatingPointUnit();
    throw EInvalidOp();
}

void checked::RaiseZeroDivide()
{
    ResetFloatingPointUnit();
    throw EZeroDivide();
}

void checked::RaiseOverflow()
{
    ResetFloatingPointUnit();
    throw EOverflow();
}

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

}  // namespace quelmar
