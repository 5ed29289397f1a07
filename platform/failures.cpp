#include "platform/failures.h"

#include "platform/language.h"
#include "platform/texts.h"

namespace quelmar {

// Each message is given in the language current when the failure is raised.
EConvertError::EConvertError(std::u16string_view text)
    : Exception(Substitute(Translate(text::kNotANumber), u"%s", text))
{
}

EInvalidOp::EInvalidOp() : Exception(std::u16string(Translate(text::kInvalidOperation))) {}

EZeroDivide::EZeroDivide() : Exception(std::u16string(Translate(text::kDivisionByZero))) {}

EOverflow::EOverflow() : Exception(std::u16string(Translate(text::kOverflow))) {}

std::u16string ReportText(std::u16string_view message)
{
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

}  // namespace quelmar
