#pragma once

#include <QChar>

namespace quelmar {

// The characters of a decimal number without sign or exponent: digits and
// "," are kept, "." becomes ",", everything else becomes 0 and is dropped.
// The whole 16-bit code counts: U+0130 is dropped although its low byte is "0".
void FilterNumberKey(QChar& key);

}  // namespace quelmar
