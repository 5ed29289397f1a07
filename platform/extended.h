#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace quelmar {

// All arithmetic of the program runs in the x87 80-bit extended format.
// Nothing outside this header names `long double` arithmetic directly, so that
// a software type with a 64-bit significand could replace it later.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
static_assert(LDBL_MAX_EXP == 16384, "long double must be the x87 80-bit extended format");

// An extended value. The operators are plain IEEE arithmetic with every fault
// masked; the checked operations below raise the program's failures instead.
class Extended {
public:
    constexpr Extended() = default;
    constexpr Extended(long double value) : value_(value) {}  // NOLINT: widening is exact

    constexpr long double value() const { return value_; }

    friend constexpr Extended operator+(Extended a, Extended b) { return a.value_ + b.value_; }
    friend constexpr Extended operator-(Extended a, Extended b) { return a.value_ - b.value_; }
    friend constexpr Extended operator*(Extended a, Extended b) { return a.value_ * b.value_; }
    friend constexpr Extended operator/(Extended a, Extended b) { return a.value_ / b.value_; }
    friend constexpr Extended operator-(Extended a) { return -a.value_; }

    friend constexpr bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend constexpr bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend constexpr bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend constexpr bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }

    bool isNaN() const { return std::isnan(value_); }
    bool isInf() const { return std::isinf(value_); }
    bool isFinite() const { return std::isfinite(value_); }
    bool isNegative() const { return std::signbit(value_); }
    Extended abs() const { return std::fabs(value_); }

    // The binary exponent e2 with 2^e2 <= |v| < 2^(e2+1); v finite and non-zero.
    int binaryExponent() const { return std::ilogb(value_); }

    // Rounded to the nearest integer, ties to even (the unit's rounding mode).
    Extended roundedToInteger() const { return std::nearbyint(value_); }

    // The binary64 value rounded to nearest, with no overflow check.
    double toDoubleUnchecked() const { return static_cast<double>(value_); }

    // The 80-bit pattern: sign and biased exponent, and the 64-bit significand.
    std::uint16_t signExponent() const;
    std::uint64_t significand() const;
    static Extended fromBits(std::uint16_t signExponent, std::uint64_t significand);

private:
    long double value_ = 0.0L;
};

// Checked operations: each raises where an x87 unit with invalid operation,
// division by zero and overflow unmasked would trap. The fault is judged from
// the operands and the result, not from the status flags, which the compiler
// may move across the operation. Before the failure is raised the unit is
// reset, so nothing of the fault carries over into later calculations.
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);

// The store into a binary64 variable: rounds to nearest and raises EOverflow
// when the rounded value exceeds the largest finite binary64 number.
double StoreToDouble(Extended value);

// The control word the whole run computes under: 64-bit significand,
// round to nearest, every exception masked (faults are judged in software).
constexpr std::uint16_t kControlWord = 0x037F;

// Empties the unit, clears its flags and loads kControlWord.
void ResetFloatingPointUnit();

// Reads the x87 control word (for tests and scopes).
std::uint16_t CurrentControlWord();

// For the duration of a number-text conversion: computes with every fault
// masked and the standard control word; afterwards the caller's control word
// is back and the exception flags are cleared.
class QuietFloatingPointScope {
public:
    QuietFloatingPointScope();
    ~QuietFloatingPointScope();
    QuietFloatingPointScope(const QuietFloatingPointScope&) = delete;
    QuietFloatingPointScope& operator=(const QuietFloatingPointScope&) = delete;

private:
    std::uint16_t savedControlWord_;
};

}  // namespace quelmar
