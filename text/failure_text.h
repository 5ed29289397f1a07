#pragma once

// A failure put into words, in the language of the window that reports it.

#include <string>
#include <string_view>

#include "platform/failures.h"

namespace quelmar {

// The failure's message in `language` (a code of Languages()).
//   FailureMessage(EConvertError(u"1,2,3"), "de") -> u"'1,2,3' ist kein gültiger Gleitkommawert"
//   FailureMessage(EOverflow(), "en")             -> u"Floating point overflow"
std::u16string FailureMessage(const Exception& failure, std::string_view language);

// The text a failure box shows: the message as a sentence of `language`.
// Chinese and Japanese end a sentence in "。": it is appended unless the message
// is empty or already ends in "。", "！" or "？", and a last ASCII "." becomes "。"
// (never "。." nor ".。"). Every other language appends "." unless the message is
// empty or its last UTF-16 unit is at or below U+002E.
//   ReportText(u"Gleitkommaüberlauf", "de") -> u"Gleitkommaüberlauf."
//   ReportText(u"Ende)", "de")              -> u"Ende)"
//   ReportText(u"浮点溢出", "zh_CN")         -> u"浮点溢出。"
//   ReportText(u"浮点溢出。", "zh_CN")       -> u"浮点溢出。"
//   ReportText(u"浮動小数点オーバーフロー.", "ja") -> u"浮動小数点オーバーフロー。"
std::u16string ReportText(std::u16string_view message, std::string_view language);

// Both at once: what the failure box of a window in `language` shows.
std::u16string ReportText(const Exception& failure, std::string_view language);

}  // namespace quelmar
