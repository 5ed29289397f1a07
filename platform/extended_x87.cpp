#include "platform/extended_x87.h"

#include <cfenv>

namespace quelmar::x87 {

namespace {

// The SSE unit's flags count as exception flags too. Reading sets none of
// them itself, so the costly reload of the register is rarely needed.
void ClearSseExceptionFlags()
{
    constexpr std::uint32_t kSseFlags = 0x3F;
    std::uint32_t status;
    asm volatile("stmxcsr %0" : "=m"(status));
    if (status & kSseFlags) {
        status &= ~kSseFlags;
        asm volatile("ldmxcsr %0" : : "m"(status));
    }
}

}  // namespace

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

std::uint16_t CurrentControlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void ResetUnit()
{
    asm volatile("fninit");
    LoadControlWord(kControlWord);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Reading a text is frequent and short: the scope touches the unit only as
// far as needed. Every fault is masked under both words, so flags raised
// before the scope cannot trap inside it; they are cleared on the way out.
QuietScope::QuietScope() : savedControlWord_(CurrentControlWord())
{
    if (savedControlWord_ != kControlWord)
        LoadControlWord(kControlWord);
}

QuietScope::~QuietScope()
{
    asm volatile("fnclex");
    ClearSseExceptionFlags();
    if (savedControlWord_ != kControlWord)
        LoadControlWord(savedControlWord_);
}

}  // namespace quelmar::x87
