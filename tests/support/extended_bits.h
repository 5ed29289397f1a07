#pragma once

// Extended values printed and compared by their 80-bit patterns.

#include <string>

#include "platform/extended.h"
#include "tests/support/printers.h"

namespace quelmar::testing {

inline std::string Bits(Extended x) { return Bits(x.signExponent(), x.significand()); }

// The same pattern: +0 and -0 differ, a NaN equals the same NaN.
inline bool SameBits(Extended a, Extended b)
{
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

}  // namespace quelmar::testing
