#pragma once

// The language the program speaks. German is the source and the fallback;
// the translations of po/*.po and the pseudo-language are a table that the
// build makes (tools/language_table.py). Every window chooses one at start
// (or when its user's list changes) with WindowLanguage(), and the core gives
// each text in it: Translate() for a source text of text/texts.h.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar {

// The source language and the pseudo-language that tests longer texts with
// accented letters and brackets; neither has a .po file.
inline constexpr std::string_view kSourceLanguage = "de";
inline constexpr std::string_view kPseudoLanguage = "qps";

// What makes a user's code Traditional Chinese (language "zh"): its script
// where it names one, else its region.
inline constexpr std::string_view kTraditionalChineseScript = "hant";
inline constexpr std::array<std::string_view, 3> kTraditionalChineseRegions{"tw", "hk", "mo"};

// Every language the program speaks, in POSIX form ("pt_BR"): German first,
// then those of po/LINGUAS in its order, the pseudo-language last.
std::vector<std::string_view> Languages();

// The first of the user's languages that the program has, matched by the
// language and then, among ours of that language, by the region; German when
// none. A Traditional Chinese entry (zh-TW, zh-HK, zh-MO, zh-Hant) takes the
// Simplified Chinese only when nothing later in the list matches. Codes may
// be BCP 47 ("pt-PT") or POSIX ("pt_PT.UTF-8@euro"); case does not matter.
//   ChooseLanguage({"pt-PT", "en"})   -> "pt_BR"
//   ChooseLanguage({"zh-TW", "ja"})   -> "ja"
//   ChooseLanguage({"ko", "sv"})      -> "de"
std::string_view ChooseLanguage(std::span<const std::string> userLanguages);

// The language a window speaks: the explicit choice (a desktop program's
// "--language", the page's "?lang=") when there is one, by the rule above for
// that one code, so that an unknown code gives German; else the first of the
// user's languages that the program has.
//   WindowLanguage("fr", {"en"})        -> "fr"
//   WindowLanguage("xx", {"en"})        -> "de"
//   WindowLanguage(nullopt, {"pt-PT"})  -> "pt_BR"
std::string_view WindowLanguage(const std::optional<std::string>& choice, std::span<const std::string> userLanguages);

// The user's languages as gettext orders them on Linux: LANGUAGE (a colon
// list), then the first set of LC_ALL, LC_MESSAGES and LANG. Under the C or
// POSIX locale gettext ignores LANGUAGE, and the list is empty. A null or
// empty argument is an unset variable.
std::vector<std::string> GettextLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang);

// The explicit choice on a desktop program's command line: "--language CODE"
// or "--language=CODE". None when absent or without a code.
std::optional<std::string> LanguageArgument(std::span<const std::string> arguments);

// Sets the language every later text is given in; a code the program does not
// have is chosen by ChooseLanguage's rule (so "de" or "xx" give German).
void SetLanguage(std::string_view code);
std::string_view CurrentLanguage();
// The current language as a BCP 47 tag ("pt-BR"), for documents that say theirs.
std::string CurrentLanguageTag();

// A source text of text/texts.h in the current language; the source text
// itself where the language has no translation of it.
std::u16string_view Translate(std::u16string_view source);
std::u16string_view Translate(std::u16string_view source, std::string_view language);

// Puts `value` in place of the first `placeholder` of a translated template,
// by plain substitution: the value is never read as a format.
//   Substitute(u"'%s' ist …", u"%s", u"1,2%s") -> u"'1,2%s' ist …"
std::u16string Substitute(std::u16string_view pattern, std::u16string_view placeholder, std::u16string_view value);

}  // namespace quelmar
