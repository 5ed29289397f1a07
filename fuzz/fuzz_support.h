#pragma once

// Shared by the fuzz targets: a failed check aborts, which libFuzzer reports
// as a crash and keeps the input as a reproducer.

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/diagnostics.h"
#include "platform/decimal_mark.h"
#include "platform/extended.h"
#include "tests/support/extended_bits.h"

namespace quelmar::fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "CHECK FAILED: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void Require(bool condition, const char* what, const std::string& detail = {})
{
    if (!condition)
        Fail(what, detail);
}

inline void Require(bool condition, const char* what, std::u16string_view detail)
{
    if (!condition)
        Fail(what, Utf8(detail));
}

#if defined(QUELMAR_EXTENDED_X87)
// The five IEEE flags. MinGW-w64 counts the x87 denormal-operand flag in FE_ALL_EXCEPT, glibc
// does not; the checks' own comparisons of a denormal result raise it after the reading ends.
inline bool ExceptionFlagsClear()
{
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT) == 0;
}
#endif

using testing::Bits;
using testing::SameBits;

// The decimal mark as a window hands it in, from a one-unit separator.
inline void UseDecimalMark(char16_t mark) { LoadDecimalMark(std::u16string_view(&mark, 1)); }

}  // namespace quelmar::fuzz
