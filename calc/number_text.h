#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/extended.h"

namespace quelmar {

// Number texts: the text of an input field to an extended value, and a value
// to the text of a result field with at most 15 significant digits. Both use
// DecimalMark() (platform/decimal_mark.h); the examples below show ",".
// Every rounding step is fixed, because the digits shown depend on it.

// LIMITS

// Significant digits of a written text.
inline constexpr int kShownDigits = 15;
// Digits formed before rounding to kShownDigits.
inline constexpr int kWorkingDigits = 18;
// Reading takes exponent digits while the exponent is below this.
inline constexpr int kExponentStop = 500;
// Scaling by 10^n gives +infinity for n >= kScalingBound and +0 for n <= -kScalingBound.
inline constexpr int kScalingBound = 5120;

// SCALING

// x × 10^n in up to three steps, each rounded: 10^(m mod 32), then
// 10^(32·((m div 32) mod 16)), then 10^(512·(m div 512)), with m = |n|;
// multiplied for n > 0, divided for n < 0. Computes in the caller's mode.
//   ScaleByPowerOfTen(1, 500) -> 467B F9B2FF649B8695D7
Extended ScaleByPowerOfTen(Extended x, std::int64_t n);

// READING

// Blanks (U+0020 only), an optional sign, digits with at most one decimal mark
// (at least one digit or the mark), an optional exponent "E"/"e" with an
// optional sign and digits, blanks. The digits are accumulated as one integer,
// ×10 and +digit each rounded, then scaled by 10^(exponent − fraction digits).
//   ReadNumberText("984,3")     -> 4008 F613333333333333 (nearest to 984.3)
//   ReadNumberText(" -,5 ")     -> -0.5
//   ReadNumberText("-0")        -> negative zero
//   ReadNumberText("1,18E4932") -> 7FFE FDE7F18A68067524 (one unit below the
//                                  nearest: three scaling steps)
//   ReadNumberText("1E-4999")   -> +0
//   ReadNumberText("1,2,3"), ("1E4999"), ("1.5"), ("") -> EConvertError
// An invalid text, an overflow included, raises EConvertError with the text
// exactly as passed. Computes with every fault masked, in the program's mode
// whatever the caller's; on return the caller's mode is back and no exception
// flag is left set (QuietFloatingPointScope).
Extended ReadNumberText(std::u16string_view text);

// WRITING

// 18 digits, rounded to 15 on the 16th digit alone, trailing zeros removed;
// fixed form for 0.0001 <= |v| < 10^15 (after rounding), else exponent form.
// Never fails; computes in the caller's mode.
//   WriteNumberText(1.0/3)              -> "0,333333333333333"
//   WriteNumberText(22.462692471205873) -> "22,4626924712059"
//   WriteNumberText(148.8612628460765)  -> "148,861262846077" (18 digits end in 500)
//   WriteNumberText(0.00001)            -> "1E-5"
//   WriteNumberText(1e15)               -> "1E15"
//   WriteNumberText(-0.0)               -> "0"
//   WriteNumberText(-infinity)          -> "-INF"
std::u16string WriteNumberText(Extended value);

}  // namespace quelmar
