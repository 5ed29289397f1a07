// 2π as the coil evaluation uses it must be the extended value nearest to 2π.
// Checked against π computed here with integers alone (Machin's formula), so
// that a wrong digit in the constant's pattern cannot hide behind itself.
#include <array>
#include <cstdint>

#include "calc/coil_evaluation.h"
#include "tests/core/core_testing.h"

using namespace quelmar;
using namespace quelmar::testing;

namespace {

// A non-negative fixed-point number: kFractionBits bits after the point, in
// little-endian 32-bit limbs.
constexpr int kFractionBits = 256;
constexpr int kLimbs = kFractionBits / 32 + 2;
using Fixed = std::array<std::uint32_t, kLimbs>;

Fixed One()
{
    Fixed x{};
    x[kFractionBits / 32] = 1;
    return x;
}

bool IsZero(const Fixed& x)
{
    for (std::uint32_t limb : x) {
        if (limb != 0)
            return false;
    }
    return true;
}

// Truncates: each division is at most one unit of the last place low.
Fixed DividedBy(Fixed x, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const std::uint64_t current = remainder << 32 | x[i];
        x[i] = std::uint32_t(current / divisor);
        remainder = current % divisor;
    }
    return x;
}

Fixed Times(Fixed x, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : x) {
        const std::uint64_t product = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(product);
        carry = product >> 32;
    }
    return x;
}

Fixed Plus(Fixed a, const Fixed& b)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const std::uint64_t sum = std::uint64_t(a[i]) + b[i] + carry;
        a[i] = std::uint32_t(sum);
        carry = sum >> 32;
    }
    return a;
}

// a − b for a ≥ b.
Fixed Minus(Fixed a, const Fixed& b)
{
    std::int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const std::int64_t difference = std::int64_t(a[i]) - b[i] - borrow;
        a[i] = std::uint32_t(difference);
        borrow = difference < 0 ? 1 : 0;
    }
    return a;
}

// arctan(1/x) = 1/x − 1/(3x³) + 1/(5x⁵) − …, the terms summed until they vanish.
Fixed ArctanOfInverse(std::uint32_t x)
{
    Fixed power = DividedBy(One(), x);  // 1/x^(2k+1)
    Fixed positive{};
    Fixed negative{};
    for (std::uint32_t k = 0; !IsZero(power); ++k) {
        const Fixed term = DividedBy(power, 2 * k + 1);
        if (k % 2 == 0)
            positive = Plus(positive, term);
        else
            negative = Plus(negative, term);
        power = DividedBy(power, x * x);
    }
    return Minus(positive, negative);
}

int Bit(const Fixed& x, int i) { return int(x[i / 32] >> (i % 32) & 1u); }

}  // namespace

TEST_SUITE("core_coil_evaluation")
{
    TEST_CASE("2 pi is the extended value nearest to 2 pi")
    {
        // 2π = 8·(4·arctan(1/5) − arctan(1/239)), some hundred units of the
        // last place low at most.
        const Fixed twoPi = Times(Minus(Times(ArctanOfInverse(5), 4), ArctanOfInverse(239)), 8);

        // 4 ≤ 2π < 8: the leading bit stands 2 places before the point.
        const int top = kFractionBits + 2;
        REQUIRE(Bit(twoPi, top) == 1);
        for (int i = top + 1; i < kLimbs * 32; ++i)
            REQUIRE(Bit(twoPi, i) == 0);

        std::uint64_t significand = 0;
        for (int i = top; i > top - 64; --i)
            significand = significand << 1 | std::uint64_t(Bit(twoPi, i));
        // The 32 bits after the last kept one: far from half a unit either
        // way, so that the computation's error cannot change the rounding.
        std::uint32_t rest = 0;
        for (int i = top - 64; i > top - 96; --i)
            rest = rest << 1 | std::uint32_t(Bit(twoPi, i));
        REQUIRE(rest != 0x7FFFFFFFu);
        REQUIRE(rest != 0x80000000u);
        if (rest > 0x80000000u)
            ++significand;  // 2π is not near 8, so this cannot carry out

        CHECK(Bits(kTwoPi) == Bits(std::uint16_t(0x3FFF + 2), significand));
    }
}
