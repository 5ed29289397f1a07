#include "platform/failures.h"

namespace quelmar {

namespace {

std::u16string Quoted(std::u16string_view text, std::u16string_view after)
{
    std::u16string message;
    message.reserve(text.size() + after.size() + 1);
    message += u'\'';
    message += text;
    message += after;
    return message;
}

}  // namespace

EConvertError::EConvertError(std::u16string_view text) : Exception(Quoted(text, u"' ist kein gültiger Gleitkommawert"))
{
}

EInvalidOp::EInvalidOp() : Exception(u"Ungültige Gleitkommaoperation") {}

EZeroDivide::EZeroDivide() : Exception(u"Gleitkommadivision durch Null") {}

EOverflow::EOverflow() : Exception(u"Gleitkommaüberlauf") {}

std::u16string ReportText(std::u16string_view message)
{
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

}  // namespace quelmar
