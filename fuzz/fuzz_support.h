#pragma once

// Shared by the fuzz targets: a failed check aborts, which libFuzzer reports
// as a crash and keeps the input as a reproducer.

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "platform/extended.h"

namespace quelmar::fuzz {

[[noreturn]] inline void Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "CHECK FAILED: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void Require(bool condition, const char* what, const QString& detail = {})
{
    if (!condition)
        Fail(what, detail);
}

#if defined(QUELMAR_EXTENDED_X87)
inline bool ExceptionFlagsClear() { return std::fetestexcept(FE_ALL_EXCEPT) == 0; }
#endif

// "SSSS MMMMMMMMMMMMMMMM", for failure messages.
inline QString Bits(Extended x)
{
    return QStringLiteral("%1 %2")
        .arg(x.signExponent(), 4, 16, QLatin1Char('0'))
        .arg(x.significand(), 16, 16, QLatin1Char('0'));
}

inline bool SameBits(Extended a, Extended b)
{
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

}  // namespace quelmar::fuzz
