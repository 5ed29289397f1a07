#include "sweep/frequency_fill.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "calc/calc_state.h"
#include "platform/decimal_mark.h"
#include "text/language.h"
#include "text/texts.h"

namespace quelmar::sweep {

namespace {

// `value` in fixed or scientific form with `decimals` digits after the ".".
// printf writes the process's decimal mark (a "," under a German window), and
// emscripten's library has no to_chars for double; a stream would do, but
// links the whole of iostreams into the page's module.
std::string Written(double value, std::chars_format form, int decimals)
{
#if defined(__cpp_lib_to_chars)
    char text[400];  // the longest fixed double, with its decimals
    const auto end = std::to_chars(std::begin(text), std::end(text), value, form, decimals).ptr;
    return std::string(text, end);
#else
    char text[400];
    const int length =
        std::snprintf(text, sizeof text, form == std::chars_format::fixed ? "%.*f" : "%.*e", decimals, value);
    std::string written(text, std::size_t(std::clamp(length, 0, int(sizeof text) - 1)));
    const std::string_view mark = std::localeconv()->decimal_point;
    if (const std::size_t at = written.find(mark); !mark.empty() && mark != "." && at != std::string::npos)
        written.replace(at, mark.size(), ".");
    return written;
#endif
}

// `value` with `digits` significant digits in fixed form.
std::string Fixed(double value, int digits)
{
    const int exponent = value > 0 ? int(std::floor(std::log10(value))) : 0;
    return Written(value, std::chars_format::fixed, std::max(0, digits - 1 - exponent));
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
    double shownHertz = hertz;
    ReadCNumber(Written(hertz, std::chars_format::scientific, digits - 1), shownHertz);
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
    case Problem::kBinary: return Translate(text::kSweepNotText);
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

SweepFileOutcome TakeSweepFile(std::string_view bytes, std::u16string_view fileName, int firstButton)
{
    // The name's extension decides a 1.x file's ports; it is ASCII where it matters.
    std::string asciiName;
    for (char16_t c : fileName)
        asciiName += c < 0x80 ? char(c) : '?';
    const ResonanceResult found = ReadSelfResonance(bytes, asciiName);
    if (!found.ok)
        return {false, {}, {}, RefusalMessage(found.refusal, fileName)};
    const FrequencyFill fill = FillFrequency(found.resonance.hertz, found.resonance.digits, firstButton);
    const std::u16string_view fieldName =
        Translate(firstButton == kFreq1Units ? text::kResonanceFrequency : text::kResonanceWithCxSpoken);
    return {true, fill, FillAnnouncement(fieldName, fill, fileName, found.resonance.crossings), {}};
}

}  // namespace quelmar::sweep
