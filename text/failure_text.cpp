/*
 * Turns a failure into a sentence for the user. Its kind picks a German source template,
 * Translate() puts that into the wanted language, and ReportText closes it with the full stop that
 * language uses. The language is handed down through each step, so the current language plays no
 * part.
 */
#include "text/failure_text.h"

#include "text/language.h"
#include "text/texts.h"

namespace quelmar {

namespace {

std::u16string_view Template(FailureKind kind)
{
    switch (kind) {
    case FailureKind::kNotANumber: return text::kNotANumber;
    case FailureKind::kInvalidOperation: return text::kInvalidOperation;
    case FailureKind::kDivisionByZero: return text::kDivisionByZero;
    case FailureKind::kOverflow: return text::kOverflow;
    case FailureKind::kZeroSelfCapacitance: return text::kZeroSelfCapacitance;
    case FailureKind::kOutOfMemory: return text::kOutOfMemory;
    // A value outside the enumeration leaves the switch too and gets the same general text.
    case FailureKind::kUnexpected: break;
    }
    return text::kUnexpectedFailure;
}

// Languages whose sentences end in the ideographic full stop.
bool EndsSentencesIdeographically(std::string_view language)
{
    // Without an underscore find() gives npos, so "ja" is taken whole.
    const std::string_view base = language.substr(0, language.find('_'));
    return base == "zh" || base == "ja";
}

}  // namespace

std::u16string FailureMessage(const Exception& failure, std::string_view language)
{
    const std::u16string_view pattern = Translate(Template(failure.kind()), language);
    // Of the templates above only this one holds a %s.
    if (failure.kind() == FailureKind::kNotANumber)
        return Substitute(pattern, u"%s", failure.argument());
    return std::u16string(pattern);
}

std::u16string ReportText(std::u16string_view message, std::string_view language)
{
    std::u16string text(message);
    // back() below needs at least one unit.
    if (text.empty())
        return text;
    if (EndsSentencesIdeographically(language)) {
        const char16_t last = text.back();
        if (last == u'。' || last == u'！' || last == u'？')
            return text;
        if (last == u'.')
            text.pop_back();
        return text + u'。';
    }
    if (text.back() > u'.')
        text += u'.';
    return text;
}

std::u16string ReportText(const Exception& failure, std::string_view language)
{
    return ReportText(FailureMessage(failure, language), language);
}

}  // namespace quelmar
