#pragma once

// The x87 backend of Extended (platform/extended.h): the unit itself, where
// long double is its 80-bit format (x86 with GCC or clang, MinGW-w64 too).
// Only this backend names long double, the control word and the unit's
// instructions.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the x87 backend needs long double in the x87 80-bit format; choose QUELMAR_EXTENDED=portable");

namespace quelmar::x87 {

using Value = long double;

// BITS

constexpr int kSignExponentOffset = 8;  // bytes: the significand comes first
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
constexpr int kBias = 16383;
constexpr int kFractionBits = 63;

// 2^k for k >= -16445 by squaring: every factor and partial product is a
// power of two at or above 2^k, so each is exact.
constexpr Value PowerOfTwo(int k)
{
    Value result = 1.0L;
    Value base = k < 0 ? 0.5L : 2.0L;
    for (unsigned n = k < 0 ? unsigned(-k) : unsigned(k); n != 0; n >>= 1) {
        if (n & 1)
            result *= base;
        if (n > 1)
            base *= base;
    }
    return result;
}

// A pattern spelled with the compiler's exact arithmetic (a power of two times
// the significand), for constants: zeros, denormals, normal values and the
// infinities. Anything else is no constant expression.
constexpr Value ConstantFromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    const int exponent = signExponent & kExponentMask;
    const bool negative = (signExponent & kSignBit) != 0;
    const bool integerBit = (significand & kIntegerBit) != 0;
    Value magnitude = 0.0L;
    if (exponent == kExponentMask) {
        if (significand != kIntegerBit)
            throw "no NaN constants";
        magnitude = std::numeric_limits<Value>::infinity();
    } else {
        if (integerBit != (exponent != 0))
            throw "no constants in the encodings the unit does not support";
        magnitude =
            static_cast<Value>(significand) * PowerOfTwo((exponent == 0 ? 1 : exponent) - kBias - kFractionBits);
    }
    return negative ? -magnitude : magnitude;
}

constexpr Value FromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    if (std::is_constant_evaluated())
        return ConstantFromBits(signExponent, significand);
    unsigned char bytes[sizeof(Value)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + kSignExponentOffset, &signExponent, sizeof signExponent);
    Value value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline std::uint16_t SignExponent(Value v)
{
    unsigned char bytes[sizeof(Value)];
    std::memcpy(bytes, &v, sizeof bytes);
    std::uint16_t word;
    std::memcpy(&word, bytes + kSignExponentOffset, sizeof word);
    return word;
}

inline std::uint64_t Significand(Value v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

constexpr Value FromDouble(double v) { return v; }
constexpr Value FromInteger(std::int64_t v) { return static_cast<Value>(v); }

// ARITHMETIC, COMPARISON, CLASSIFICATION: the unit's own instructions. The
// predicates are written as comparisons, which every compiler leaves to the
// unit, so that unsupported encodings count as NaN everywhere.

inline Value Add(Value a, Value b) { return a + b; }
inline Value Sub(Value a, Value b) { return a - b; }
inline Value Mul(Value a, Value b) { return a * b; }
inline Value Div(Value a, Value b) { return a / b; }
inline Value Negate(Value a) { return -a; }
inline Value Abs(Value a) { return __builtin_fabsl(a); }

inline bool Equal(Value a, Value b) { return a == b; }
inline bool Less(Value a, Value b) { return a < b; }
inline bool LessEqual(Value a, Value b) { return a <= b; }

inline bool IsNaN(Value a) { return a != a; }
inline bool IsInf(Value a) { return Abs(a) == std::numeric_limits<Value>::infinity(); }
inline bool IsFinite(Value a) { return Abs(a) <= std::numeric_limits<Value>::max(); }
inline bool IsNegative(Value a) { return (SignExponent(a) & kSignBit) != 0; }

// FXTRACT reads denormals and pseudo-denormals by their value; glibc's ilogbl
// gives a pseudo-denormal another exponent.
inline int BinaryExponent(Value a)
{
    int exponent;
    asm("fxtract\n\t"
        "fstp %%st(0)\n\t"
        "fistpl %0"
        : "=m"(exponent)
        : "t"(a)
        : "st");
    return exponent;
}

inline double ToDouble(Value a) { return static_cast<double>(a); }

// THE MODE

// The program's control word: 64-bit significand, round to nearest, every
// exception masked.
constexpr std::uint16_t kControlWord = 0x037F;

// Empties the unit, clears its flags (and the SSE unit's) and loads kControlWord.
void ResetUnit();

inline void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

inline std::uint16_t CurrentControlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// The SSE unit's flags count as exception flags too. Reading sets none of
// them itself, so the costly reload of the register is rarely needed.
inline void ClearSseExceptionFlags()
{
    constexpr std::uint32_t kSseFlags = 0x3F;
    std::uint32_t status;
    asm volatile("stmxcsr %0" : "=m"(status));
    if (status & kSseFlags) {
        status &= ~kSseFlags;
        asm volatile("ldmxcsr %0" : : "m"(status));
    }
}

// Loads kControlWord where the caller's differs; on the way out clears the
// flags, so that none traps at the caller's next x87 instruction, and gives
// the caller's word back.
//
// Reading a text is frequent and short: the scope touches the unit only as
// far as needed. Every fault is masked under both words, so flags raised
// before the scope cannot trap inside it; they are cleared on the way out.
// Inline, so that the value read stays on the unit's stack across the end of
// the scope instead of going to memory around a call.
class QuietScope {
public:
    QuietScope() : savedControlWord_(CurrentControlWord())
    {
        if (savedControlWord_ != kControlWord)
            LoadControlWord(kControlWord);
    }
    ~QuietScope()
    {
        asm volatile("fnclex");
        ClearSseExceptionFlags();
        if (savedControlWord_ != kControlWord)
            LoadControlWord(savedControlWord_);
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

    // Makes the value complete, on top of the unit's stack, ahead of the
    // scope's end: volatile asm statements keep their order. (Forcing it into
    // memory instead cost an 80-bit store and reload per reading.)
    static Value Settled(Value value)
    {
        asm volatile("" : "+t"(value));
        return value;
    }

private:
    std::uint16_t savedControlWord_;
};

}  // namespace quelmar::x87
