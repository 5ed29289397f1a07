#pragma once

#include <string_view>

namespace quelmar {

// The decimal mark of every number text, read, written and typed. It comes
// from the user's regional settings, which each window reads (at start and
// when they change) and hands to LoadDecimalMark; the program never chooses
// it itself.

// The mark now in force; "." until a window has loaded one.
char16_t DecimalMark();

// Takes the decimal separator of the regional settings: its one UTF-16 unit,
// or "." when it is not exactly one unit (unreadable, empty or longer).
// Texts already shown keep their mark; the next conversion uses the new one.
//   u"," -> ','    u"." -> '.'    u"" -> '.'    u"·." -> '.'
void LoadDecimalMark(std::u16string_view separator);

}  // namespace quelmar
