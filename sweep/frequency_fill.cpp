#include "sweep/frequency_fill.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>

#include "calc/calc_state.h"
#include "platform/decimal_mark.h"
#include "platform/language.h"
#include "platform/texts.h"

namespace quelmar::sweep {

namespace {

// `value` with `digits` significant digits in fixed form, with "." (to_chars
// knows no locale, unlike printf under a window's setlocale).
std::string Fixed(double value, int digits)
{
    const int exponent = value > 0 ? int(std::floor(std::log10(value))) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Puts each value in place of its numbered placeholder ("%1$s" …) in one pass,
// so that a file's name or a quoted piece that holds a placeholder stays as it is.
std::u16string Place(std::u16string_view pattern, std::initializer_list<std::u16string_view> values)
{
    std::u16string placed;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 3 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9' &&
            pattern[i + 2] == u'$' && pattern[i + 3] == u's') {
            const std::size_t n = std::size_t(pattern[i + 1] - u'1');
            if (n < values.size()) {
                placed += values.begin()[n];
                i += 3;
                continue;
            }
        }
        placed += pattern[i];
    }
    return placed;
}

}  // namespace

FrequencyFill FillFrequency(double hertz, int digits, int firstButton)
{
    // The unit follows the value as it will be shown: 999.9997 kHz to four digits is 1.000 MHz.
    char buffer[64];
    const auto rounded =
        std::to_chars(buffer, buffer + sizeof buffer, hertz, std::chars_format::scientific, digits - 1);
    double shownHertz = hertz;
    ReadCNumber(std::string_view(buffer, std::size_t(rounded.ptr - buffer)), shownHertz);
    int unit = 0;
    while (unit + 1 < kUnitsPerGroup && shownHertz >= kUnitButtons[std::size_t(firstButton + unit + 1)].value)
        ++unit;
    const double factor = kUnitButtons[std::size_t(firstButton + unit)].value;
    std::u16string shown = Widen(Fixed(shownHertz / factor, digits));
    for (char16_t& c : shown) {
        if (c == u'.')
            c = DecimalMark();
    }
    return {shown, firstButton + unit};
}

std::u16string FillAnnouncement(std::u16string_view fieldName, const FrequencyFill& fill, std::u16string_view fileName,
                                std::size_t crossings)
{
    const std::u16string value = fill.text + u" " + std::u16string(kUnitButtons[std::size_t(fill.unitButton)].caption);
    std::u16string said = Place(Translate(text::kSweepFilled), {fieldName, value, fileName});
    if (crossings > 1)
        said += u", " + Substitute(Translate(text::kSweepLowestOf), u"%s", Widen(std::to_string(crossings)));
    return said;
}

namespace {

std::u16string_view ProblemText(Problem problem)
{
    switch (problem) {
    case Problem::kEmpty:
    case Problem::kNoData: return Translate(text::kSweepNoData);
    case Problem::kTooLarge:
    case Problem::kLineTooLong:
    case Problem::kTooManyPoints: return Translate(text::kSweepTooLarge);
    case Problem::kBinary:
    case Problem::kNotTouchstone: return Translate(text::kSweepNotTouchstone);
    case Problem::kMissingOptionLine: return Translate(text::kSweepMissingOptionLine);
    case Problem::kBadOption:
    case Problem::kUnsupportedParameter: return Translate(text::kSweepBadOption);
    case Problem::kBadKeyword: return Translate(text::kSweepBadKeyword);
    case Problem::kMissingKeyword: return Translate(text::kSweepMissingKeyword);
    case Problem::kBadNumber: return Translate(text::kSweepBadNumber);
    case Problem::kNotFinite: return Translate(text::kSweepNotFinite);
    case Problem::kIncompletePoint:
    case Problem::kTooManyValues: return Translate(text::kSweepValueCount);
    case Problem::kNotRising: return Translate(text::kSweepNotRising);
    case Problem::kTooManyPorts: return Translate(text::kSweepTooManyPorts);
    case Problem::kCountMismatch: return Translate(text::kSweepCountMismatch);
    case Problem::kNoResonance: return Translate(text::kSweepNoResonance);
    }
    return Translate(text::kSweepNotTouchstone);
}

}  // namespace

std::u16string RefusalMessage(const Refusal& refusal, std::u16string_view fileName)
{
    std::u16string reason = Substitute(ProblemText(refusal.problem), u"%s", Widen(refusal.quoted));
    if (refusal.line > 0)
        reason = Place(Translate(text::kSweepAtLine), {Widen(std::to_string(refusal.line)), reason});
    return Place(Translate(text::kSweepRefused), {fileName, reason});
}

}  // namespace quelmar::sweep
