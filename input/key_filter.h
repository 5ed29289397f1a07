#pragma once

namespace quelmar {

// The characters of a decimal number without sign or exponent: digits are
// kept; ",", "." and the decimal mark in force (DecimalMark) all become that
// mark; everything else becomes 0 and is dropped. The whole 16-bit code
// counts: U+0130 is dropped although its low byte is "0".
//   '7' -> '7'    '.' -> ',' (under a comma mark)    'e' -> 0    u'\u0130' -> 0
void FilterNumberKey(char16_t& key);

}  // namespace quelmar
