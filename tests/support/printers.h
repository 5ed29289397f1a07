#pragma once

// Texts for the failure reports of every test program and fuzz target: what
// a check saw, printed so that a difference shows (extended and binary64
// values by their bits, so that a last-bit difference shows). They name no
// type of the core, so that a program that links the core twice (the
// differential fuzz target) can use them too.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmar::testing {

// UTF-16 to UTF-8 for messages; a control character or a lone surrogate
// shows as "\u0000" or "\uD800".
std::string Utf8(std::u16string_view text);

// Upper-case hexadecimal, padded with "0" to `digits` digits.   Hex(0x3f, 4) -> "003F"
std::string Hex(std::uint64_t value, int digits = 1);

// "SSSS MMMMMMMMMMMMMMMM": an 80-bit pattern's sign-and-exponent word and significand.
std::string Bits(std::uint16_t signExponent, std::uint64_t significand);

// "double HHHHHHHHHHHHHHHH": a binary64 value's pattern.
std::string DoubleBits(double d);

}  // namespace quelmar::testing
