#pragma once

#include <string>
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

// The decimal separator that the common regional conventions (CLDR) give a
// locale, from its BCP 47 tag or POSIX name alone, for a window that knows
// the locale before it can read its settings cheaply (the page: the
// browser's number format takes tens of milliseconds the first time). Empty
// where these rules are not sure: another numbering system, a region whose
// convention differs from its language's, a tag with extensions.
//   RegionalDecimalMark("de-DE") -> u","    RegionalDecimalMark("de-CH") -> u"."
//   RegionalDecimalMark("en")    -> u"."    RegionalDecimalMark("ar-EG") -> u""
std::u16string RegionalDecimalMark(std::string_view locale);

}  // namespace quelmar
