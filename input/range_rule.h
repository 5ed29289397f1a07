#pragma once

#include <string_view>

namespace quelmar {

// An input of this value or more is refused, whatever its unit.
inline constexpr double kInputLimit = 1000.0;

// Whether an input text is refused: its number, stored as binary64, is
// kInputLimit or more. A text that is no number raises EConvertError, one
// beyond the binary64 range EOverflow.
//   "999,9" -> false,  "1000" -> true,  "1E400" -> EOverflow,  "" -> EConvertError
bool IsRefusedInput(std::u16string_view text);

}  // namespace quelmar
