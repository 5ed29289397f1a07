// The pure rules of the shell and the inputs, without a window: the text of a
// failure box, the title from the program's file name, the decimal mark, the
// key filter, the range rule and what a guarded handler reports.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_filter.h"
#include "input/range_rule.h"
#include "platform/application_title.h"
#include "platform/decimal_mark.h"
#include "platform/failures.h"
#include "platform/guarded.h"
#include "tests/core/core_testing.h"
#include "text/failure_text.h"
#include "text/language.h"
#include "text/texts.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace quelmar;
using namespace quelmar::testing;
using namespace std::string_literals;

namespace {

// A lower-case mapping as a window hands one in: here ASCII and Latin-1.
std::u16string Latin1Lower(std::u16string_view text)
{
    // The copy keeps its length and each unit is changed on its own, so the mapping works for
    // characters whose small letter is also one unit. Everything outside the two ranges, such as
    // U+0130, comes back unchanged.
    std::u16string lower(text);
    for (char16_t& c : lower) {
        // Both ranges lie exactly 32 below their small letters: Ä is U+00C4 and ä is U+00E4.
        // U+00D7, the multiplication sign, sits among the capitals but is no letter; adding 32
        // would turn it into the division sign U+00F7.
        if ((c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7'))
            c = char16_t(c + 32);
    }
    return lower;
}

// A mark that is neither comma nor full stop, so that rows using it tell "the mark in force" apart
// from a choice between the two usual ones.
constexpr char16_t kArabicMark = u'\u066B';

}  // namespace

// SetLanguage and LoadDecimalMark change state that outlives the call, so the cases here that use
// them run under the CleanSlate fixture. A new case that sets either needs the same.
TEST_SUITE("core_rules")
{
    // ReportText closes a message with a full stop unless its last character already ends it. The
    // German rows fix which endings count: U+002E gets nothing added, its neighbour U+002F does.
    // Chinese and Japanese replace an ASCII full stop by their own, and a closing parenthesis
    // there still gets one, unlike in German or French. An empty message stays empty.
    TEST_CASE_FIXTURE(CleanSlate, "the text of a failure box")
    {
        struct Row {
            std::string_view name;
            std::string_view language;
            std::u16string message;
            std::u16string shown;
        };
        // The U+0000 row builds its strings by count. A literal would be converted only up to its
        // first null and so become an empty string, the same test as the "empty" row.
        const Row rows[] = {
            {"full stop", "de", u"Ende.", u"Ende."},
            {"comma", "de", u"Ende,", u"Ende,"},
            {"hyphen", "de", u"Ende-", u"Ende-"},
            {"parenthesis", "de", u"Ende)", u"Ende)"},
            {"exclamation", "de", u"Ende!", u"Ende!"},
            {"blank", "de", u"Ende ", u"Ende "},
            {"U+002E", "de", u"x\u002E", u"x\u002E"},
            {"U+002F", "de", u"x\u002F", u"x\u002F."},
            {"U+0000", "de", std::u16string(1, u'\0'), std::u16string(1, u'\0')},
            {"digit", "de", u"Fehler 7", u"Fehler 7."},
            {"umlaut", "de", u"Fehler ä", u"Fehler ä."},
            {"quote", "de", u"'' ist kein gültiger Gleitkommawert", u"'' ist kein gültiger Gleitkommawert."},
            {"empty", "de", u"", u""},
            // Only Chinese and Japanese end a sentence in the ideographic full stop.
            {"English", "en", u"Floating point overflow", u"Floating point overflow."},
            {"French parenthesis", "fr", u"Fin)", u"Fin)"},
            {"Russian", "ru", u"Переполнение", u"Переполнение."},
            {"pseudo-language", "qps", u"[Éŕŕöŕ ··]", u"[Éŕŕöŕ ··]."},
            {"Chinese", "zh_CN", u"浮点溢出", u"浮点溢出。"},
            {"Chinese full stop", "zh_CN", u"浮点溢出。", u"浮点溢出。"},
            {"Chinese ASCII full stop", "zh_CN", u"浮点溢出.", u"浮点溢出。"},
            {"Chinese exclamation", "zh_CN", u"错误！", u"错误！"},
            {"Chinese quote", "zh_CN", u"“1,2” 不是有效的浮点值", u"“1,2” 不是有效的浮点值。"},
            {"Japanese", "ja", u"オーバーフロー", u"オーバーフロー。"},
            {"Japanese question", "ja", u"なぜ？", u"なぜ？"},
            {"Japanese parenthesis", "ja", u"エラー（C0）", u"エラー（C0）。"},
            {"Japanese ASCII parenthesis", "ja", u"エラー (C0)", u"エラー (C0)。"},
            {"Japanese empty", "ja", u"", u""},
        };
        for (const Row& row : rows) {
            // INFO holds the row's name for this pass of the loop and prints it only when a check
            // fails, so a failure names its row.
            INFO(row.name);
            CHECK(ReportText(row.message, row.language) == row.shown);
        }
    }

    // An exception carries what went wrong, not a finished sentence: one object is worded in two
    // languages below. FailureMessage gives the bare sentence; ReportText also closes it with a
    // full stop.
    TEST_CASE_FIXTURE(CleanSlate, "a failure is put into words in the language it is reported in")
    {
        const EConvertError notANumber(u"1%s,2");
        // Raised under one language, reported in another: the words follow the report.
        SetLanguage("en");
        // Built while English is set and reported after the switch to German. The English check
        // then shows that the language passed in wins over the current one, the German check that
        // the language at construction left no trace.
        const EOverflow overflow;
        SetLanguage("de");
        CHECK(ReportText(overflow, "en") == u"Floating point overflow."s);
        CHECK(ReportText(overflow, "de") == u"Gleitkommaüberlauf."s);
        // The typed text is put in as it is, a "%s" in it included.
        CHECK(FailureMessage(notANumber, "de") == u"'1%s,2' ist kein gültiger Gleitkommawert"s);
        CHECK(FailureMessage(notANumber, "en") == u"'1%s,2' is not a valid floating point value"s);
        // Goes through whatever Languages() returns, so a language added there is checked without
        // a change here.
        for (const std::string_view language : Languages()) {
            CAPTURE(language);
            const std::u16string shown = ReportText(EInvalidOp(FailureKind::kZeroSelfCapacitance), language);
            // A prefix check rather than equality, because the closing mark depends on the
            // language and on how the translation ends.
            CHECK(shown.starts_with(Translate(text::kZeroSelfCapacitance, language)));
            // Together the three checks ask for exactly one ideographic full stop at the end: one
            // is there, it is not doubled, and no ASCII full stop follows it.
            if (language == "zh_CN" || language == "ja") {
                CHECK(shown.ends_with(u"。"));
                CHECK_FALSE(shown.ends_with(u"。。"));
                CHECK(shown.find(u"。.") == std::u16string::npos);
            }
        }
    }

    // The title is what follows the last separator, cut at the first dot, with its first character
    // kept and the rest put through the lower-case mapping. "TOOL.V2.EXE" is cut to "TOOL" and
    // becomes "T" + "ool". The folder has to go first: cutting "/a.b/Calc" at its first dot would
    // leave "/a".
    TEST_CASE_FIXTURE(CleanSlate, "the title from the program's file name")
    {
        struct Row {
            std::string_view name;
            std::u16string path;
            char16_t separator;
            std::u16string title;
        };
        const Row rows[] = {
            {"exe", u"/opt/MyCalc.exe", u'/', u"Mycalc"},
            {"two dots", u"TOOL.V2.EXE", u'/', u"Tool"},
            {"dot first", u"/home/u/.hidden", u'/', u""},
            {"first keeps its case", u"/usr/bin/quelmar", u'/', u"quelmar"},
            {"capitals", u"/x/QUELMAR.bin", u'/', u"Quelmar"},
            {"umlauts", u"/x/ÄRGER-ÖL.exe", u'/', u"Ärger-öl"},
            {"dots in folder", u"/a.b/Calc", u'/', u"Calc"},
            {"Windows: exe", u"C:\\Programme\\MyCalc.exe", u'\\', u"Mycalc"},
            {"Windows: two dots", u"C:\\Tools\\TOOL.V2.EXE", u'\\', u"Tool"},
            {"Windows: dot first", u"C:\\Tools\\.hidden", u'\\', u""},
            {"Windows: dots in folder", u"C:\\a.b\\Calc.exe", u'\\', u"Calc"},
            // Only the platform's separator separates.
            {"a slash under backslash", u"C:\\x/MyCalc.exe", u'\\', u"x/mycalc"},
            {"a backslash under slash", u"/home/u/Dir\\MyCalc.exe", u'/', u"Dir\\mycalc"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            // The separator is an argument, so the Windows paths are tested on every platform the
            // tests run on.
            CHECK(TitleFromFileName(row.path, row.separator, Latin1Lower) == row.title);
        }
    }

    // The window's own mapping is what counts, whatever it makes of the text.
    TEST_CASE_FIXTURE(CleanSlate, "the title takes the lower-case mapping handed in")
    {
        // The brackets show what the mapping is given: one call with everything after the first
        // character and before the dot. The capitals left in "STANBUL" show that no other
        // lower-casing happens.
        const LowerCaseMapping marked = [](std::u16string_view rest) { return u"<" + std::u16string(rest) + u">"; };
        CHECK(TitleFromFileName(u"/usr/bin/MyCalc.exe", u'/', marked) == u"M<yCalc>"s);
        CHECK(TitleFromFileName(u"C:\\Tools\\İSTANBUL.EXE", u'\\', marked) == u"İ<STANBUL>"s);
    }

    // The one unit of the regional separator, else ".".
    TEST_CASE_FIXTURE(CleanSlate, "loading the decimal mark")
    {
        struct Row {
            std::string_view name;
            std::u16string separator;
            char16_t mark;
        };
        const Row rows[] = {
            {"comma", u",", u','},
            {"full stop", u".", u'.'},
            {"Arabic decimal separator", u"\u066B", kArabicMark},
            {"empty", u"", u'.'},
            {"two units", u",,", u'.'},
            {"a character beyond U+FFFF: two units", u"\U0001D7CE", u'.'},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            LoadDecimalMark(u"#");  // whatever was loaded before does not linger
            LoadDecimalMark(row.separator);
            // "#" is itself a single unit and so becomes the mark. A fallback that merely kept the
            // old value would leave "#" in the "empty" row, where "." is expected.
            CHECK(DecimalMark() == row.mark);
        }
    }

    // The mark a locale's conventions give, where the rules are sure; under
    // node the browser's own source of it, Intl, has to agree.
    TEST_CASE("the decimal mark of a locale by its conventions")
    {
        struct Row {
            std::string_view locale;
            std::u16string mark;
        };
        // The region decides before the language: "de" and "de-DE" give a comma, "de-CH" a full
        // stop. Case, underscores and the ".UTF-8@euro" tail make no difference. An empty mark
        // means "not sure" and is a different answer from "."; "en-ZA" gets it instead of falling
        // back on what "en" gives.
        const Row rows[] = {
            {"de-DE", u","},
            {"de", u","},
            {"DE_at.UTF-8@euro", u","},
            {"de-CH", u"."},
            {"de-LI", u"."},
            {"it-CH", u"."},
            {"fr-CH", u","},
            {"fr-CA", u","},
            {"pt-BR", u","},
            {"pt_PT", u","},
            {"ru-RU", u","},
            {"sr-Cyrl-RS", u","},
            {"sr-Latn", u","},
            {"es", u","},
            {"es-AR", u","},
            {"es-MX", u"."},
            {"es-419", u"."},
            {"en", u"."},
            {"en-US", u"."},
            {"en-GB", u"."},
            {"ja-JP", u"."},
            {"zh-CN", u"."},
            {"zh-Hant-TW", u"."},
            {"he-IL", u"."},
            {"nl-BE", u","},
            {"cs-CZ", u","},
            {"uk-UA", u","},
            {"pl", u","},
            // Not sure: a region whose convention these rules do not know, another script or
            // numbering, a language not in them, nothing.
            {"en-ZA", u""},
            {"en-DE", u""},
            {"es-PE", u""},
            {"ar-EG", u""},
            {"fa-IR", u""},
            {"de-DE-u-nu-arab", u""},
            {"sr-Arab", u""},
            {"xx", u""},
            {"", u""},
        };
        for (const Row& row : rows) {
            INFO(row.locale);
            const std::u16string mark = RegionalDecimalMark(row.locale);
            CHECK(mark == row.mark);
#ifdef __EMSCRIPTEN__
            // An empty mark makes no claim to compare, and front() on it would be undefined. Names
            // with "_", "." or "@" are POSIX forms, not language tags, and Intl.NumberFormat
            // throws on a malformed tag.
            if (!mark.empty() && row.locale.find_first_of("_.@") == std::string_view::npos) {
                // The script reads bytes until it meets a zero. A string_view does not promise
                // one, so the name is copied into a string that does.
                const std::string locale(row.locale);
                // clang-format off
                const int intl = EM_ASM_INT({
                    let tag = "";
                    for (let at = $0; HEAPU8[at] !== 0; ++at)
                        tag += String.fromCharCode(HEAPU8[at]);
                    const parts = new Intl.NumberFormat(tag).formatToParts(1.5);
                    return parts.find(function (part) { return part.type === "decimal"; }).value.charCodeAt(0);
                }, locale.c_str());
                // clang-format on
                CHECK(char16_t(intl) == mark.front());
            }
#endif
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "the key filter")
    {
        struct Row {
            std::string_view name;
            char16_t mark;
            char16_t typed;
            // 0 stands for a dropped key.
            char16_t kept;
        };
        // U+0130 has the low byte 0x30, the code of "0", so a filter that narrowed the key to
        // eight bits would let it through. U+FF11 is a digit in Unicode but not one of "0" to "9".
        // Control characters go the way of letters: backspace comes back as 0.
        const Row rows[] = {
            {"digit 0", u',', u'0', u'0'},
            {"digit 9", u',', u'9', u'9'},
            {"comma", u',', u',', u','},
            {"full stop becomes comma", u',', u'.', u','},
            {"letter", u',', u'e', 0},
            {"minus", u',', u'-', 0},
            {"blank", u',', u' ', 0},
            {"backspace", u',', u'\b', 0},
            {"U+0130, low byte '0'", u',', u'\u0130', 0},
            {"U+FF11, fullwidth 1", u',', u'\uFF11', 0},
            {"another mark is dropped", u',', kArabicMark, 0},
            // Both keys give the mark in force, whichever it is.
            {"mark .: full stop", u'.', u'.', u'.'},
            {"mark .: comma becomes full stop", u'.', u',', u'.'},
            {"mark .: digit", u'.', u'5', u'5'},
            {"mark .: letter", u'.', u'e', 0},
            {"Arabic mark: full stop", kArabicMark, u'.', kArabicMark},
            {"Arabic mark: comma", kArabicMark, u',', kArabicMark},
            {"Arabic mark: itself", kArabicMark, kArabicMark, kArabicMark},
            {"Arabic mark: digit", kArabicMark, u'7', u'7'},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            // A string of one unit is taken over as it is, so each row runs under exactly its own
            // mark.
            LoadDecimalMark(std::u16string(1, row.mark));
            char16_t key = row.typed;
            // The filter works on the key in place: it leaves it, replaces it by the mark, or sets
            // it to 0.
            FilterNumberKey(key);
            CHECK(key == row.kept);
        }
    }

    // The limit is on one side only: 1000 and above is refused, while -5000 passes.
    TEST_CASE_FIXTURE(CleanSlate, "the range rule")
    {
        struct Row {
            std::string_view name;
            char16_t mark;
            std::u16string text;
            bool refused;
        };
        // Just below 1000 neighbouring binary64 values are about 1.14e-13 apart. Thirteen nines
        // after the mark are 1e-13 short of 1000, nearest to the value one step below it, and
        // pass. Fourteen are 1e-14 short, less than half a step, so they become 1000 and are
        // refused.
        const Row rows[] = {
            {"default", u',', u"984,3", false},
            {"13 nines after the comma", u',', u"999,9999999999999", false},
            {"14 nines round to the limit when stored", u',', u"999,99999999999999", true},
            {"limit", u',', u"1000", true},
            {"above", u',', u"12345", true},
            {"negative", u',', u"-5000", false},
            {"zero", u',', u"0", false},
            {"exponent", u',', u"1E3", true},
            {"mark .: default", u'.', u"984.3", false},
            {"mark .: 13 nines", u'.', u"999.9999999999999", false},
            {"mark .: 14 nines", u'.', u"999.99999999999999", true},
            {"mark .: above", u'.', u"1000.5", true},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            LoadDecimalMark(std::u16string(1, row.mark));
            CHECK(IsRefusedInput(row.text) == row.refused);
        }
    }

    TEST_CASE_FIXTURE(CleanSlate, "the range rule's failures")
    {
        // Text that is no number is neither accepted nor refused: the rule throws, so its caller
        // has to be ready for a third outcome beside true and false.
        CHECK_THROWS_AS(IsRefusedInput(u""), EConvertError);
        CHECK_THROWS_AS(IsRefusedInput(u"1,2,3"), EConvertError);
        // Beyond binary64: fails on the store, not on reading.
        CHECK_THROWS_AS(IsRefusedInput(u"1E400"), EOverflow);
        // Under ".", a comma is no mark.
        LoadDecimalMark(u".");
        // The same text passes in the table above, where the comma is the mark. Text kept from one
        // mark can therefore stop being readable under another.
        CHECK_THROWS_AS(IsRefusedInput(u"984,3"), EConvertError);
    }

    // RunGuarded runs its first argument and hands whatever that throws to the second as an
    // Exception. Nothing leaves the call itself, or these cases would end there.
    TEST_CASE_FIXTURE(CleanSlate, "a guarded handler reports what it throws and returns")
    {
        struct Row {
            std::string_view name;
            std::function<void()> fail;
            std::u16string reported;
        };
        // Foreign exceptions get the program's own words: bad_alloc has a message to itself, and
        // the "x" of the runtime_error is not shown. The thrown 7 has no exception class at all,
        // so a handler for std::exception alone would miss it.
        const Row rows[] = {
            {"the program's failure", [] { throw EZeroDivide(); }, u"Gleitkommadivision durch Null"},
            {"a message of its own", [] { throw EInvalidOp(FailureKind::kZeroSelfCapacitance); },
             std::u16string(text::kZeroSelfCapacitance)},
            {"out of memory", [] { throw std::bad_alloc(); }, u"Zu wenig Arbeitsspeicher"},
            {"a standard exception", [] { throw std::runtime_error("x"); }, u"Unerwarteter Fehler"},
            {"anything else", [] { throw 7; }, u"Unerwarteter Fehler"},
        };
        for (const Row& row : rows) {
            INFO(row.name);
            std::vector<std::u16string> reports;
            bool after = false;
            RunGuarded(
                [&] {
                    row.fail();
                    // Reached only if the row's function returned without throwing, which would
                    // make the row worthless.
                    after = true;
                },
                [&](const Exception& failure) { reports.push_back(FailureMessage(failure, "de")); });
            CHECK_FALSE(after);
            // Comparing the whole list also checks the count: one failure, one report.
            CHECK(reports == std::vector<std::u16string>{row.reported});
        }
        // The opposite case: a body that ends normally is run and the reporter stays uncalled.
        std::vector<std::u16string> reports;
        bool ran = false;
        RunGuarded([&] { ran = true; },
                   [&](const Exception& failure) { reports.push_back(FailureMessage(failure, "de")); });
        CHECK(ran);
        CHECK(reports.empty());
    }
}
