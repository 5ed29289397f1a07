#include "platform/extended.h"

#include <cfenv>
#include <cstring>

#include "platform/failures.h"

namespace quelmar {

namespace {

void LoadControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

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

std::uint16_t Extended::signExponent() const
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value_, sizeof bytes);
    std::uint16_t word;
    std::memcpy(&word, bytes + 8, sizeof word);
    return word;
}

std::uint64_t Extended::significand() const
{
    std::uint64_t bits;
    std::memcpy(&bits, &value_, sizeof bits);
    return bits;
}

Extended Extended::fromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + 8, &signExponent, sizeof signExponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Extended Add(Extended a, Extended b) { return Checked(a, b, a + b); }

Extended Sub(Extended a, Extended b) { return Checked(a, b, a - b); }

Extended Mul(Extended a, Extended b) { return Checked(a, b, a * b); }

Extended Div(Extended a, Extended b)
{
    if (b == 0.0L && a.isFinite()) {
        if (a == 0.0L)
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

void ResetFloatingPointUnit()
{
    asm volatile("fninit");
    LoadControlWord(kControlWord);
    std::feclearexcept(FE_ALL_EXCEPT);
}

std::uint16_t CurrentControlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Reading a text is frequent and short: the scope touches the unit only as
// far as needed. Every fault is masked under both words, so flags raised
// before the scope cannot trap inside it; they are cleared on the way out.
QuietFloatingPointScope::QuietFloatingPointScope() : savedControlWord_(CurrentControlWord())
{
    if (savedControlWord_ != kControlWord)
        LoadControlWord(kControlWord);
}

QuietFloatingPointScope::~QuietFloatingPointScope()
{
    asm volatile("fnclex");
    ClearSseExceptionFlags();
    if (savedControlWord_ != kControlWord)
        LoadControlWord(savedControlWord_);
}

}  // namespace quelmar
