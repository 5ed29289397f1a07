#pragma once

// A 4-byte fuzz input as a value a few units in the last place from a power
// of ten, where the decimal exponent changes and the carry out of the first
// digit happens, which raw patterns seldom hit: bytes 0-1 pick the power,
// byte 2 the signed distance in units, bit 0 of byte 3 the sign.

#include <cstdint>
#include <cstring>

#include "calc/number_text.h"
#include "platform/extended.h"

namespace quelmar::fuzz {

// The powers 10^k whose neighbours are normal values.
constexpr int kLowestPower = -4931;
constexpr int kHighestPower = 4932;

inline Extended NearPowerOfTen(const std::uint8_t* data)
{
    constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
    std::uint16_t pick;
    std::memcpy(&pick, data, sizeof pick);
    const int k = kLowestPower + pick % (kHighestPower - kLowestPower + 1);
    const int units = static_cast<std::int8_t>(data[2]);
    const Extended power = ScaleByPowerOfTen(Extended(1), k);
    // Steps of one unit in the last place: the significand moves, and a carry
    // or borrow crosses into the exponent (every such value is normal).
    std::uint16_t exponent = power.signExponent();
    std::uint64_t significand = power.significand();
    for (int i = 0; i < (units < 0 ? -units : units); ++i) {
        if (units > 0 && ++significand == 0) {
            significand = kIntegerBit;
            ++exponent;
        } else if (units < 0 && significand-- == kIntegerBit) {
            significand = ~std::uint64_t(0);
            --exponent;
        }
    }
    const Extended v = Extended::fromBits(exponent, significand);
    return (data[3] & 1) != 0 ? -v : v;
}

}  // namespace quelmar::fuzz
