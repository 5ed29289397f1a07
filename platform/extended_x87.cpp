/*
 * Returns the floating-point units to a known state.
 */
#include "platform/extended_x87.h"

#include <cfenv>

namespace quelmar::x87 {

void ResetUnit()
{
    // The no-wait form: a pending unmasked exception cannot trap here.
    asm volatile("fninit");
    LoadControlWord(kControlWord);
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace quelmar::x87
